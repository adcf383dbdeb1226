#include "application/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdio>

namespace brimvale {
namespace {
QString& overridePath()
{
    static QString path;
    return path;
}

void logProblem(const QString& text)
{
    std::fprintf(stderr, "preferences: %s\n", qPrintable(text));
}

// The whole object; empty for a missing file, and (logged) for one that does not read.
QJsonObject readAll()
{
    QFile file(PreferencesStore::filePath());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        logProblem(QStringLiteral("%1 cannot be read (%2): taken as empty").arg(file.fileName(), file.errorString()));
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        logProblem(QStringLiteral("%1 is not a JSON object: taken as empty").arg(file.fileName()));
        return {};
    }
    return document.object();
}
} // namespace

QString PreferencesStore::filePath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.json");
}

void PreferencesStore::setFilePathForTests(const QString& path) { overridePath() = path; }

std::optional<QVariant> PreferencesStore::value(const QString& key)
{
    const QJsonObject all = readAll();
    if (!all.contains(key))
        return std::nullopt;
    return all.value(key).toVariant();
}

void PreferencesStore::setValue(const QString& key, const QVariant& value)
{
    QJsonObject all = readAll();
    all.insert(key, QJsonValue::fromVariant(value));
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(all).toJson()) < 0 || !file.commit())
        logProblem(QStringLiteral("%1 cannot be written (%2)").arg(path, file.errorString()));
}

QCoro::Task<> legal::loadPrivacyConsent()
{
    const std::optional<QVariant> stored = PreferencesStore::value(QStringLiteral("privacyConsent"));
    privacyConsent = stored && stored->toBool();
    co_return;
}

} // namespace brimvale
