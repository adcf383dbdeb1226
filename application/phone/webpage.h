#pragma once
// An HTML text on a page of its own, in the platform's web view.
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace varnhold {
class BusyIndicator;
class VqAppBar;
class WebView;
} // namespace varnhold

namespace brimvale {

// The address a text is loaded from: "data:text/html;base64," and the Base64 (standard
// alphabet, padded) of its UTF-8 bytes.
QUrl htmlDataUrl(const QString& html);

// Links to the video site are refused; every other one proceeds.
inline const QString refusedNavigationPrefix = QStringLiteral("https://www.youtube.com/");
bool allowNavigation(const QUrl& url, const QString& refusedPrefix = refusedNavigationPrefix);

class webviewpage : public QWidget {
    Q_OBJECT
public:
    webviewpage(const QString& title, const QString& html, QWidget* parent = nullptr);

    bool busy() const { return m_busy; }
    varnhold::WebView* webView() const { return m_view; }

private:
    void setBusy(bool busy);

    QString m_title;
    QString m_html;
    bool m_busy = true;
    // Parts, named for tests: appBar, webView, busy.
    varnhold::VqAppBar* m_appBar = nullptr;
    varnhold::WebView* m_view = nullptr;
    varnhold::BusyIndicator* m_busyIndicator = nullptr;
};

class webview {
public:
    webview() = delete;
    // Opens a webviewpage with the title and the text (note the order).
    static void showPage(QWidget* context, const QString& html, const QString& title);
};

} // namespace brimvale
