#pragma once
// The preferences store of this program: the registry's (a JSON object in a file of the
// application-support folder on the desktop). A missing, unreadable or corrupt file reads
// as "no value stored" (and is logged): it never stops the start-up.
#include <QString>
#include <QVariant>
#include <optional>

namespace brimvale {

class PreferencesStore {
public:
    // "<application-support folder>/preferences.json" unless a test named another file.
    static QString filePath();
    // Puts the file store of that path in the registry; "" goes back to the default.
    static void setFilePathForTests(const QString& path);

    // The stored value of the key; nothing when absent or when the store cannot be read.
    static std::optional<QVariant> value(const QString& key);
    static void setValue(const QString& key, const QVariant& value);
};

} // namespace brimvale
