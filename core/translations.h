#pragma once
// The translation service: two tables (the application's and the shared package's),
// chosen once from the platform locale, looked up by dotted keys.
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace varnhold {

// A language with an optional country. QLocale cannot hold a language without a
// country ("fr" becomes fr_FR), so the service keeps this and converts when formatting.
struct LocaleId {
    QString languageCode;
    QString countryCode;

    bool operator==(const LocaleId&) const = default;
    QString toString() const; // "fr", "fr_FR"
    QLocale toQLocale() const;
};

class GlobalTranslations {
public:
    // The single instance, created on first use.
    static GlobalTranslations& instance();

    GlobalTranslations(const GlobalTranslations&) = delete;
    GlobalTranslations& operator=(const GlobalTranslations&) = delete;

    QString defaultLanguage() const { return m_defaultLanguage; }
    QStringList supportedLanguages() const { return m_supportedLanguages; }
    LocaleId locale() const { return m_locale; }

    // Sets the default language to "en" and the supported languages, then chooses the
    // language and loads both tables. A missing or unreadable table fails the task and
    // leaves that table as it was.
    QCoro::Task<> init(QStringList supportedLanguages);
    QCoro::Task<> setNewLanguage();
    QCoro::Task<> loadFile();
    QCoro::Task<> loadCommonFile();

    // The application table's text of the key, or "** " + key + " not found".
    QString text(const QString& key);
    // The shared table's text of the key, or defaultString. On an empty shared table
    // it starts a load (without waiting) and answers defaultString.
    QString commontext(const QString& key, const QString& defaultString = QStringLiteral("none"));

    // One locale per supported language, in order, without a country.
    QList<LocaleId> supportedLocales() const;

    // `text` as a function value.
    std::function<QString(const QString&)> textFunction();

    // The language rule: the lower-cased locale name's first two characters when its
    // third is "-" or "_" and they are a supported language, else the default language.
    static QString chooseLanguage(const QString& localeName, const QStringList& supported,
                                  const QString& defaultLanguage);

    static QString applicationTablePath(const QString& language); // "assets/i18n/<lang>.json"
    static QString sharedTablePath(const QString& language); // "packages/varnhold/assets/i18n/<lang>_lng.json"

    // Tests only: back to the state of a fresh start (French, empty tables).
    void resetForTests();

private:
    GlobalTranslations();

    static QCoro::Task<QJsonObject> readTable(QString path);
    void startCommonLoad();
    static std::optional<QString> lookup(const QJsonObject& table, const QString& key);

    QString m_defaultLanguage = QStringLiteral("fr");
    QStringList m_supportedLanguages{QStringLiteral("fr"), QStringLiteral("en")};
    LocaleId m_locale{QStringLiteral("fr"), QStringLiteral("FR")};
    QJsonObject m_table;
    QHash<QString, QString> m_cache;
    QJsonObject m_commonTable;
    QHash<QString, QString> m_commonCache;

    // The shared table's background load (started by commontext): at most one at a time,
    // none once a table has loaded (even an empty one), and none again for a language
    // whose background load already failed.
    bool m_commonLoaded = false;
    bool m_commonLoadInFlight = false;
    quint64 m_commonLoadToken = 0;
    QString m_commonLoadFailedFor;
    // Bumped whenever the language changes, so a load started for another language is dropped.
    quint64 m_languageGeneration = 0;
};

// The library-level handle of the single instance.
inline GlobalTranslations& lingua() { return GlobalTranslations::instance(); }

} // namespace varnhold
