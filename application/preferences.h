#pragma once
// The preferences store: one JSON object in a file of the application-support folder.
// On the desktop a missing, unreadable or corrupt file reads as "no value stored" (and is
// logged): it never stops the start-up.
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brimvale {

class PreferencesStore {
public:
    // "<application-support folder>/preferences.json" unless a test named another file.
    static QString filePath();
    static void setFilePathForTests(const QString& path); // "" goes back to the default

    // The stored value of the key; nothing when absent or when the file cannot be read.
    static std::optional<QVariant> value(const QString& key);
    static void setValue(const QString& key, const QVariant& value);
};

class legal {
public:
    legal() = delete;
    static inline bool privacyConsent = false;
    // Reads the consent from the preferences store (false when none is stored).
    static QCoro::Task<> loadPrivacyConsent();
};

} // namespace brimvale
