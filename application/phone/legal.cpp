/*
 * Reads and stores the privacy consent in the phone preferences and opens the legal texts in the
 * current language. A text's file name is a prefix plus the translation's language code; showing
 * it loads the HTML asset asynchronously, then opens a web page on the navigator found from the
 * context, provided that navigator still exists once the text is in.
 */
#include "application/phone/legal.h"

#include "application/phone/webpage.h"
#include "core/assetsutils.h"
#include "core/translations.h"
#include "core/ui/navigator.h"
#include "platform/services/phone/phoneservices.h"

#include <QMetaType>
#include <QPointer>
#include <cstdio>

namespace brimvale {

using varnhold::lingua;

namespace {

QString legalFileName(const QString& prefix)
{
    // For example, prefix "termsofuse-" with language code "fr" gives "termsofuse-fr.htm".
    return prefix + lingua().locale().languageCode + QStringLiteral(".htm");
}

// Parameters by value: the context may be gone once the text is in.
QCoro::Task<> showLegalText(QPointer<QWidget> context, QString fileName, QString title)
{
    // The navigator, not the context: a tap from the side menu may have closed it meanwhile.
    QPointer<varnhold::Navigator> navigator = varnhold::Navigator::of(context);
    // An exception from the load leaves the coroutine here, so the task fails and no page opens.
    const QString html = co_await varnhold::assetsUtils::loadHtmlFile(fileName);
    // The navigator closed while the text loaded: the text is dropped.
    if (!navigator)
        co_return;
    webview::showPage(navigator, html, title);
}

} // namespace

QCoro::Task<bool> legal::loadPrivacyConsent()
{
    // An empty optional is how the store answers when nothing can be given back under the key.
    const std::optional<QVariant> stored = varnhold::PhoneServices::preferences().value(consentKey);
    if (!stored)
        co_return false;
    if (stored->typeId() != QMetaType::Bool) {
        std::fprintf(stderr, "preferences: \"%s\" holds no boolean: taken as not stored\n", qPrintable(consentKey));
        std::fflush(stderr);
        co_return false;
    }
    // Only a stored boolean reaches the flag; every other path leaves it as it was.
    privacyConsent = stored->toBool();
    co_return privacyConsent;
}

QCoro::Task<bool> legal::savePrivacyConsent()
{
    // The flag is set before the write, so the rest of the run sees consent even if the store
    // answers false.
    privacyConsent = true;
    co_return varnhold::PhoneServices::preferences().setValue(consentKey, true);
}

QString legal::privacyPolicyFileName() { return legalFileName(QStringLiteral("privacypolicy-")); }
QString legal::termsOfUseFileName() { return legalFileName(QStringLiteral("termsofuse-")); }

QCoro::Task<> legal::showPrivacyPolicyPage(QWidget* context)
{
    return showLegalText(context, privacyPolicyFileName(),
                         lingua().commontext(QStringLiteral("mainmenu.privacypolicy"), QStringLiteral("Privacy policy")));
}

QCoro::Task<> legal::showTermsOfUsePage(QWidget* context)
{
    return showLegalText(context, termsOfUseFileName(),
                         lingua().commontext(QStringLiteral("mainmenu.termsofuse"), QStringLiteral("Terms of use")));
}

} // namespace brimvale
