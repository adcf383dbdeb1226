#pragma once
// The platform's key-value preferences store.
#include <QString>
#include <QVariant>
#include <optional>

namespace varnhold {

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    // The stored value; nothing when the key is absent or the store cannot be read (the
    // latter is logged).
    virtual std::optional<QVariant> value(const QString& key) = 0;
    // Whether the value was written.
    virtual bool setValue(const QString& key, const QVariant& value) = 0;
};

// One JSON object in a file, replaced whole at each write. A missing file is an empty
// store; an unreadable or corrupt one reads as empty and is logged, so it never stops
// the start-up, and the next write replaces it.
class JsonFilePreferencesStore final : public PreferencesStore {
public:
    explicit JsonFilePreferencesStore(QString path);
    // "<application-support folder>/preferences.json".
    static QString defaultPath();
    const QString& path() const { return m_path; }

    std::optional<QVariant> value(const QString& key) override;
    bool setValue(const QString& key, const QVariant& value) override;

private:
    QString m_path;
};

// A store that lives as long as the process.
class MemoryPreferencesStore : public PreferencesStore {
public:
    std::optional<QVariant> value(const QString& key) override;
    bool setValue(const QString& key, const QVariant& value) override;

protected:
    QVariantMap m_values;
};

} // namespace varnhold
