#pragma once
// Reads files of the asset bundle by their path relative to the bundle root
// ("assets/i18n/fr.json", "packages/varnhold/assets/html/...").
#include <QByteArray>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace varnhold {

class AssetError : public std::runtime_error {
public:
    AssetError(const QString& path, const QString& reason);
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

class AssetLoader {
public:
    // The bundle root: a folder or a Qt resource prefix (":/..."). Until it is set it is
    // the "data" folder beside the program.
    static QString root();
    static void setRoot(const QString& root);

    // The file the relative path names under the root. Absolute paths and paths that
    // climb out of the root ("..") are refused with an AssetError.
    static QString resolve(const QString& relativePath);

    // The bytes of an asset; a missing or unreadable file is an AssetError.
    static QCoro::Task<QByteArray> loadBytes(QString relativePath);
    // The asset read as UTF-8 text.
    static QCoro::Task<QString> loadString(QString relativePath);

    // Where the bytes come from: by default the file under the root. Tests replace it
    // (for instance with a reader that finishes later). Returns the previous reader; an
    // empty reader restores the default.
    using Reader = std::function<QCoro::Task<QByteArray>(const QString& relativePath)>;
    static Reader setReader(Reader reader);

    // The default reader, synchronous.
    static QByteArray readFile(const QString& relativePath);
};

} // namespace varnhold
