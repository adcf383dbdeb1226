/*
 * Shows an HTML text on a page of its own: an app bar sits above a body where the busy indicator
 * is stacked over the platform web view. The text is loaded as a data URL, navigation is filtered
 * by a refused prefix, and the view's pageStarted and pageFinished signals switch the busy state
 * on and off.
 */
#include "application/phone/webpage.h"

#include "components/busyindicator.h"
#include "components/vqappbar.h"
#include "core/ui/navigator.h"
#include "platform/services/phone/phoneservices.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace brimvale {

using namespace varnhold;

QUrl htmlDataUrl(const QString& html)
{
    // Base64 keeps characters such as # or % in the text from being read as URL syntax.
    return QUrl(QStringLiteral("data:text/html;base64,") + QString::fromLatin1(html.toUtf8().toBase64()));
}

bool allowNavigation(const QUrl& url, const QString& refusedPrefix)
{
    return refusedPrefix.isEmpty() || !url.toString().startsWith(refusedPrefix);
}

webviewpage::webviewpage(const QString& title, const QString& html, QWidget* parent)
    : QWidget(parent), m_title(title), m_html(html)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new VqAppBar(title, {}, this);
    m_appBar->setObjectName(QStringLiteral("appBar"));
    column->addWidget(m_appBar);

    auto* body = new QWidget(this);
    auto* stack = new QGridLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    m_view = PhoneServices::createWebView(body);
    m_view->setObjectName(QStringLiteral("webView"));
    m_view->setJavaScriptMode(WebView::JavaScriptMode::unrestricted);
    m_view->setMediaPlaybackRequiresUserGesture(true);
    m_view->setNavigationPolicy([](const QUrl& url) { return allowNavigation(url); });
    // The view and the indicator share cell 0,0; the indicator is added later, so it lies on top.
    stack->addWidget(m_view, 0, 0);
    m_busyIndicator = new BusyIndicator(m_busy, body);
    m_busyIndicator->setObjectName(QStringLiteral("busy"));
    stack->addWidget(m_busyIndicator, 0, 0);
    column->addWidget(body, 1);

    connect(m_view, &WebView::pageStarted, this, [this] { setBusy(true); });
    connect(m_view, &WebView::pageFinished, this, [this] { setBusy(false); });
    // The view exists as soon as it is made: the text goes in at once.
    m_view->loadUrl(htmlDataUrl(m_html));
    // The indicator was made with m_busy's initial true; this clears it once the load is
    // requested, until pageStarted sets it again.
    setBusy(false);
}

void webviewpage::setBusy(bool busy)
{
    m_busy = busy;
    m_busyIndicator->setProps(busy);
}

void webview::showPage(QWidget* context, const QString& html, const QString& title)
{
    // The arguments arrive html first and reach the page title first.
    Pages::push(context, new webviewpage(title, html));
}

} // namespace brimvale
