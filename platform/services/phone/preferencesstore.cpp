/*
 * Implements the JSON-file and in-memory preferences stores. The file store keeps no cache: each
 * read and each write parses the whole file through readAll. A write inserts the one key and
 * replaces the file atomically with QSaveFile. Problems are printed to standard error rather than
 * thrown.
 */
#include "platform/services/phone/preferencesstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdio>

namespace varnhold {

namespace {

void logProblem(const QString& text)
{
    std::fprintf(stderr, "preferences: %s\n", qPrintable(text));
    std::fflush(stderr);
}

// The whole object; empty for a missing file, and (logged) for one that does not read.
QJsonObject readAll(const QString& path)
{
    QFile file(path);
    // A missing file is the normal first-run case, so it is not logged.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        logProblem(QStringLiteral("%1 cannot be read (%2): taken as empty").arg(path, file.errorString()));
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // A well-formed JSON array or number is rejected too, since only an object can hold keys.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        logProblem(QStringLiteral("%1 is not a JSON object: taken as empty").arg(path));
        return {};
    }
    return document.object();
}

} // namespace

JsonFilePreferencesStore::JsonFilePreferencesStore(QString path) : m_path(std::move(path)) {}

QString JsonFilePreferencesStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.json");
}

std::optional<QVariant> JsonFilePreferencesStore::value(const QString& key)
{
    // Parsing the file on every call means changes made to it outside the process are seen at the
    // next read.
    const QJsonObject all = readAll(m_path);
    if (!all.contains(key))
        return std::nullopt;
    return all.value(key).toVariant();
}

bool JsonFilePreferencesStore::setValue(const QString& key, const QVariant& value)
{
    // Read, modify, write: every other key is kept. A file that did not read is replaced by an
    // object holding only this key.
    QJsonObject all = readAll(m_path);
    all.insert(key, QJsonValue::fromVariant(value));
    // Creates the parent folder on the first write; the result is not checked, because a failure
    // shows up when the file is opened.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    // The short-circuit stops at the first failed step. QSaveFile writes to a temporary file that
    // commit moves into place, so a failed write leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(all).toJson()) < 0 || !file.commit()) {
        logProblem(QStringLiteral("%1 cannot be written (%2)").arg(m_path, file.errorString()));
        return false;
    }
    return true;
}

std::optional<QVariant> MemoryPreferencesStore::value(const QString& key)
{
    if (!m_values.contains(key))
        return std::nullopt;
    return m_values.value(key);
}

bool MemoryPreferencesStore::setValue(const QString& key, const QVariant& value)
{
    // Overwrites any earlier value for the key, and always succeeds.
    m_values.insert(key, value);
    return true;
}

} // namespace varnhold
