/*
 * Derives the locale from a platform locale name that tests can replace. The name is split on "_"
 * into language and country, and any code set or modifier is dropped.
 */
#include "core/culture.h"

#include <QStringList>

namespace varnhold {
namespace {

Culture::LocaleNameProvider& localeNameProvider()
{
    static Culture::LocaleNameProvider provider;
    return provider;
}

QString defaultLocaleName()
{
    // The POSIX order of precedence for the language of messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString v = qEnvironmentVariable(name);
        if (!v.isEmpty())
            return v;
    }
    return QLocale::system().name();
}

// "FR.UTF-8" or "FR@euro" -> "FR": the code set and modifier are no part of a locale.
QString withoutCodeset(const QString& part)
{
    qsizetype end = part.size();
    for (qsizetype i = 0; i < part.size(); ++i)
        if (part[i] == u'.' || part[i] == u'@') {
            end = i;
            break;
        }
    return part.left(end);
}

} // namespace

void Culture::setLocaleNameProvider(LocaleNameProvider provider) { localeNameProvider() = std::move(provider); }

QString Culture::platformLocaleName()
{
    const auto& provider = localeNameProvider();
    return provider ? provider() : defaultLocaleName();
}

QString Culture::localCode() { return platformLocaleName(); }

QString Culture::languageCode()
{
    const QString code = localCode();
    const qsizetype i = code.indexOf(u'_');
    return i < 0 ? code : code.left(i);
}

QString Culture::coutryCode()
{
    const QStringList parts = localCode().split(u'_');
    // For "fr_FR.UTF-8", the second part "FR.UTF-8" becomes "FR". A name without "_" gives "".
    return parts.size() >= 2 ? withoutCodeset(parts[1]) : QString();
}

QLocale Culture::locale()
{
    // The language part also loses its code set, so "fr.UTF-8" with no country yields
    // QLocale("fr"), and "fr_FR.UTF-8" yields "fr_FR".
    const QString language = withoutCodeset(languageCode());
    const QString country = coutryCode();
    return QLocale(country.isEmpty() ? language : language + u'_' + country);
}

} // namespace varnhold
