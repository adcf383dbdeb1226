/*
 * Picks a language from Culture::localCode, then reads two JSON tables through AssetLoader and
 * answers dotted keys from them, each table with its own cache of found texts. setNewLanguage
 * loads the application table before the shared one, so an exception from the first ends it before
 * the second is read. A generation counter, bumped when the language changes, lets a load that
 * finishes late drop its table. commontext may also start a shared-table load in the background,
 * tracked by a token, an in-flight flag and the language whose load failed.
 */
#include "core/translations.h"

#include "core/assetloader.h"
#include "core/async.h"
#include "core/culture.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <stdexcept>

namespace varnhold {

QString LocaleId::toString() const
{
    return countryCode.isEmpty() ? languageCode : languageCode + u'_' + countryCode;
}

QLocale LocaleId::toQLocale() const { return QLocale(toString()); }

GlobalTranslations::GlobalTranslations() = default;

GlobalTranslations& GlobalTranslations::instance()
{
    static GlobalTranslations translations;
    return translations;
}

QString GlobalTranslations::chooseLanguage(const QString& localeName, const QStringList& supported,
                                           const QString& defaultLanguage)
{
    const QString name = localeName.toLower();
    QString candidate;
    // Only a name whose third character is a separator yields a candidate: "fr-CA" gives "fr",
    // while a bare "en" or "french" leaves it empty and falls to the default.
    if (name.size() > 2 && (name[2] == u'-' || name[2] == u'_'))
        candidate = name.left(2);
    return supported.contains(candidate) ? candidate : defaultLanguage;
}

QString GlobalTranslations::applicationTablePath(const QString& language)
{
    return QStringLiteral("assets/i18n/") + language + QStringLiteral(".json");
}

QString GlobalTranslations::sharedTablePath(const QString& language)
{
    return QStringLiteral("packages/varnhold/assets/i18n/") + language + QStringLiteral("_lng.json");
}

QCoro::Task<> GlobalTranslations::init(QStringList supportedLanguages)
{
    m_defaultLanguage = QStringLiteral("en");
    m_supportedLanguages = std::move(supportedLanguages);
    co_await setNewLanguage();
}

QCoro::Task<> GlobalTranslations::setNewLanguage()
{
    const QString language = chooseLanguage(Culture::localCode(), m_supportedLanguages, m_defaultLanguage);
    // Only a real change bumps the generation, so a load already running for the same language
    // stays valid; the country is dropped, so the first call turns fr_FR into fr.
    if (language != m_locale.languageCode)
        ++m_languageGeneration;
    m_locale = LocaleId{language, QString()};
    co_await loadFile();
    co_await loadCommonFile();
}

QCoro::Task<QJsonObject> GlobalTranslations::readTable(QString path)
{
    const QByteArray bytes = co_await AssetLoader::loadBytes(path);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // Both a parse error and a non-object root throw with the path; callers assign their table
    // only after this returns, so it stays as it was.
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(
            (QStringLiteral("translation table \"") + path + QStringLiteral("\": ") + error.errorString()).toStdString());
    if (!doc.isObject())
        throw std::runtime_error(
            (QStringLiteral("translation table \"") + path + QStringLiteral("\": not a JSON object")).toStdString());
    co_return doc.object();
}

QCoro::Task<> GlobalTranslations::loadFile()
{
    const QString language = m_locale.languageCode;
    // Language and generation are read before the await; if setNewLanguage or resetForTests
    // changed the generation meanwhile, this table is dropped.
    const quint64 generation = m_languageGeneration;
    QJsonObject table = co_await readTable(applicationTablePath(language));
    if (generation != m_languageGeneration)
        co_return; // the language changed meanwhile: a newer load brings the right table
    m_table = std::move(table);
    // Cached texts came from the old table and must go with it.
    m_cache.clear();
}

QCoro::Task<> GlobalTranslations::loadCommonFile()
{
    const QString language = m_locale.languageCode;
    const quint64 generation = m_languageGeneration;
    QJsonObject table = co_await readTable(sharedTablePath(language));
    if (generation != m_languageGeneration)
        co_return;
    m_commonTable = std::move(table);
    m_commonCache.clear();
    // Marks the table loaded even when it is empty, which stops commontext from starting more
    // loads, and forgets an earlier failure.
    m_commonLoaded = true;
    m_commonLoadFailedFor.clear();
}

std::optional<QString> GlobalTranslations::lookup(const QJsonObject& table, const QString& key)
{
    // Each part walks one nested object: "menu.file.open" needs objects at "menu" and "file" and a
    // string at "open"; a number, array or missing part gives no text.
    const QStringList parts = key.split(u'.');
    QJsonObject node = table;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const auto it = node.constFind(parts[i]);
        if (it == node.constEnd())
            return std::nullopt;
        const QJsonValue value = it.value();
        const bool last = i == parts.size() - 1;
        if (last)
            return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
        if (!value.isObject())
            return std::nullopt;
        node = value.toObject();
    }
    return std::nullopt;
}

QString GlobalTranslations::text(const QString& key)
{
    const QString notFound = QStringLiteral("** ") + key + QStringLiteral(" not found");
    // Before a table has loaded every key is reported missing; misses are never cached, only found
    // texts.
    if (m_table.isEmpty())
        return notFound;
    if (const auto it = m_cache.constFind(key); it != m_cache.constEnd())
        return it.value();
    const auto found = lookup(m_table, key);
    if (!found)
        return notFound;
    m_cache.insert(key, *found);
    return *found;
}

void GlobalTranslations::startCommonLoad()
{
    m_commonLoadInFlight = true;
    // The token marks the newest background load; only that load may clear the in-flight flag, so
    // an older one finishing late cannot let a second load start alongside it.
    const quint64 token = ++m_commonLoadToken;
    const QString language = m_locale.languageCode;
    const quint64 generation = m_languageGeneration;
    // State as parameters, not captures: the lambda dies with this statement (README, Coroutine rules).
    startDetached(
        [](GlobalTranslations* self, quint64 token, QString language, quint64 generation) -> QCoro::Task<> {
            try {
                co_await self->loadCommonFile();
            } catch (...) {
                if (token == self->m_commonLoadToken) {
                    self->m_commonLoadInFlight = false;
                    // A failure is remembered only for the language the load was started for, and
                    // the rethrow below hands the error on to startDetached.
                    if (generation == self->m_languageGeneration)
                        self->m_commonLoadFailedFor = language;
                }
                throw;
            }
            if (token == self->m_commonLoadToken)
                self->m_commonLoadInFlight = false;
        }(this, token, language, generation),
        QStringLiteral("loading the shared translation table"));
}

QString GlobalTranslations::commontext(const QString& key, const QString& defaultString)
{
    if (m_commonTable.isEmpty()) {
        // One background load at a time, and no retry on every call for a table that is
        // missing or broken: each failure would be another read and another error report.
        if (!m_commonLoaded && !m_commonLoadInFlight && m_commonLoadFailedFor != m_locale.languageCode)
            startCommonLoad();
        return defaultString;
    }
    if (const auto it = m_commonCache.constFind(key); it != m_commonCache.constEnd())
        return it.value();
    const auto found = lookup(m_commonTable, key);
    if (!found)
        return defaultString;
    m_commonCache.insert(key, *found);
    return *found;
}

QList<LocaleId> GlobalTranslations::supportedLocales() const
{
    QList<LocaleId> locales;
    for (const QString& language : m_supportedLanguages)
        locales.append(LocaleId{language, QString()});
    return locales;
}

std::function<QString(const QString&)> GlobalTranslations::textFunction()
{
    // Captures this instance, so each call reads the current table rather than the one at
    // creation.
    return [this](const QString& key) { return text(key); };
}

void GlobalTranslations::resetForTests()
{
    m_defaultLanguage = QStringLiteral("fr");
    m_supportedLanguages = QStringList{QStringLiteral("fr"), QStringLiteral("en")};
    m_locale = LocaleId{QStringLiteral("fr"), QStringLiteral("FR")};
    m_table = QJsonObject();
    m_cache.clear();
    m_commonTable = QJsonObject();
    m_commonCache.clear();
    m_commonLoaded = false;
    m_commonLoadInFlight = false;
    // Bumping the token and the generation makes any load still running drop its table and leave
    // the flags alone.
    ++m_commonLoadToken;
    m_commonLoadFailedFor.clear();
    ++m_languageGeneration;
}

} // namespace varnhold
