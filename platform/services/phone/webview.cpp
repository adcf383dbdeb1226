/*
 * Decodes data: addresses and implements the rich-text web view. loadUrl shows a data: address's
 * bytes as HTML and hands any other address to QTextBrowser, emitting pageStarted and pageFinished
 * around the load. Clicked links come back through followLink, which applies the navigation policy
 * and then either scrolls to an in-page anchor or loads the address.
 */
#include "platform/services/phone/webview.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace varnhold {

std::optional<QByteArray> decodeDataUrl(const QUrl& url)
{
    if (url.scheme() != QLatin1String("data"))
        return std::nullopt;
    // The encoded form keeps the percent-escapes, which are decoded only after the metadata and
    // payload are split.
    const QByteArray text = url.toEncoded();
    const qsizetype comma = text.indexOf(',');
    if (comma < 0)
        return std::nullopt;
    // Skips the five characters of "data:". For "data:text/plain,Hi%20there", meta is "text/plain"
    // and the payload decodes to "Hi there".
    const QByteArray meta = text.mid(5, comma - 5);
    const QByteArray payload = text.mid(comma + 1);
    if (meta.endsWith(";base64")) {
        // Percent-decoding comes first because characters such as "+" or "=" may arrive escaped.
        // The abort option turns a malformed payload into none.
        const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromPercentEncoding(payload),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return *decoded;
    }
    return QByteArray::fromPercentEncoding(payload);
}

TextBrowserWebView::TextBrowserWebView(QWidget* parent) : WebView(parent)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("browser"));
    // With both flags off, QTextBrowser never navigates by itself; every click arrives as
    // anchorClicked and goes through followLink.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setFrameShape(QFrame::NoFrame);
    box->addWidget(m_browser);
    // Focus given to the view passes to the browser inside it.
    setFocusProxy(m_browser);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &TextBrowserWebView::followLink);
}

void TextBrowserWebView::loadUrl(const QUrl& url)
{
    m_url = url;
    // Both signals are emitted synchronously within this call, even for a page that fails to load.
    emit pageStarted(url);
    if (const std::optional<QByteArray> bytes = decodeDataUrl(url))
        m_browser->setHtml(QString::fromUtf8(*bytes)); // UTF-8 whatever the address says
    else
        m_browser->setSource(url);
    emit pageFinished(url);
}

void TextBrowserWebView::followLink(const QUrl& url)
{
    // The policy is asked before the anchor check, so even an in-page jump can be refused.
    if (!allowsNavigation(url))
        return;
    // A link inside the page moves to its anchor.
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        // "#intro" is relative with an empty path, so the view scrolls; "page.html#intro" has a
        // path and is loaded instead.
        m_browser->scrollToAnchor(url.fragment());
        return;
    }
    loadUrl(url);
}

} // namespace varnhold
