/*
 * Resolves the preferences file path: a test override, or else the registry's default.
 * setFilePathForTests also swaps the store in the registry, and value and setValue only forward to
 * whatever store the registry holds.
 */
#include "application/preferences.h"

#include "platform/services/phone/phoneservices.h"

namespace brimvale {
namespace {
QString& overridePath()
{
    static QString path;
    return path;
}
} // namespace

QString PreferencesStore::filePath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return varnhold::JsonFilePreferencesStore::defaultPath();
}

void PreferencesStore::setFilePathForTests(const QString& path)
{
    // An empty path clears the override, so filePath gives the default again.
    overridePath() = path;
    varnhold::PhoneServices::setPreferences(
        path.isEmpty() ? nullptr : std::make_unique<varnhold::JsonFilePreferencesStore>(path));
}

std::optional<QVariant> PreferencesStore::value(const QString& key)
{
    return varnhold::PhoneServices::preferences().value(key);
}

void PreferencesStore::setValue(const QString& key, const QVariant& value)
{
    varnhold::PhoneServices::preferences().setValue(key, value);
}

} // namespace brimvale
