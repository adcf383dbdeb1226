#pragma once
// An embedded web view, as the phone pages use one: load an address, report the page
// loads, and ask before following a link.
#include <QByteArray>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QTextBrowser;

namespace varnhold {

class WebView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    enum class JavaScriptMode { disabled, unrestricted };
    // Whether a navigation to the address may proceed; none: every one does.
    using NavigationPolicy = std::function<bool(const QUrl&)>;

    virtual void loadUrl(const QUrl& url) = 0;
    virtual QUrl url() const = 0;
    virtual void setJavaScriptMode(JavaScriptMode mode) = 0;
    virtual void setMediaPlaybackRequiresUserGesture(bool required) = 0;
    void setNavigationPolicy(NavigationPolicy policy) { m_policy = std::move(policy); }
    bool allowsNavigation(const QUrl& url) const { return !m_policy || m_policy(url); }

signals:
    void pageStarted(const QUrl& url);
    void pageFinished(const QUrl& url);

private:
    NavigationPolicy m_policy;
};

// The rich-text browser of Qt Widgets as the web view: no scripts, no media, no remote
// loading. A "data:" address is decoded here (the bytes as UTF-8); a link goes through
// the navigation policy and is then shown in the view when it can be.
class TextBrowserWebView final : public WebView {
    Q_OBJECT
public:
    explicit TextBrowserWebView(QWidget* parent = nullptr);

    void loadUrl(const QUrl& url) override;
    QUrl url() const override { return m_url; }
    void setJavaScriptMode(JavaScriptMode) override {}
    void setMediaPlaybackRequiresUserGesture(bool) override {}

    // Follows a link as a tap on it does.
    void followLink(const QUrl& url);
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser = nullptr;
    QUrl m_url;
};

// The text of a "data:" address ("data:text/html;base64,..." or percent-encoded); none
// for any other address or a payload that does not decode.
std::optional<QByteArray> decodeDataUrl(const QUrl& url);

} // namespace varnhold
