/*
 * Turns bundle-relative asset paths into files under a settable root and reads them, through a
 * replaceable reader or synchronously from disk. The root and the reader are process-wide statics
 * behind accessor functions. loadBytes asks the reader first, and loadString decodes what
 * loadBytes gives as UTF-8. The default read goes through resolve, so a refused path throws before
 * any file is opened.
 */
#include "core/assetloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace varnhold {
namespace {

QString& rootRef()
{
    static QString root;
    return root;
}

AssetLoader::Reader& readerRef()
{
    static AssetLoader::Reader reader;
    return reader;
}

} // namespace

AssetError::AssetError(const QString& path, const QString& reason)
    : std::runtime_error((QStringLiteral("asset \"") + path + QStringLiteral("\": ") + reason).toStdString()), m_path(path)
{
}

QString AssetLoader::root()
{
    // An empty root counts as unset, so setRoot("") brings back the folder beside the program.
    if (rootRef().isEmpty())
        return QCoreApplication::applicationDirPath() + QStringLiteral("/data/app_assets");
    return rootRef();
}

void AssetLoader::setRoot(const QString& root) { rootRef() = root; }

QString AssetLoader::resolve(const QString& relativePath)
{
    if (relativePath.isEmpty())
        throw AssetError(relativePath, QStringLiteral("empty path"));
    if (relativePath.startsWith(u'/') || relativePath.startsWith(u'\\') || relativePath.startsWith(u':')
        || QDir::isAbsolutePath(relativePath))
        throw AssetError(relativePath, QStringLiteral("not a relative path"));
    // The bundle is addressed with "/"; a ".." part could reach files outside it.
    const QStringList parts = QString(relativePath).replace(u'\\', u'/').split(u'/');
    for (const QString& part : parts) {
        if (part == QStringLiteral(".."))
            throw AssetError(relativePath, QStringLiteral("path leaves the asset bundle"));
    }
    QString base = root();
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + parts.join(u'/');
}

QByteArray AssetLoader::readFile(const QString& relativePath)
{
    const QString file = resolve(relativePath);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw AssetError(relativePath, f.errorString());
    return f.readAll();
}

QCoro::Task<QByteArray> AssetLoader::loadBytes(QString relativePath)
{
    // The reader is copied before the await, so a setReader call while this read is pending does
    // not change it.
    const Reader reader = readerRef();
    if (reader)
        co_return co_await reader(relativePath);
    co_return readFile(relativePath);
}

QCoro::Task<QString> AssetLoader::loadString(QString relativePath)
{
    const QByteArray bytes = co_await loadBytes(relativePath);
    co_return QString::fromUtf8(bytes);
}

AssetLoader::Reader AssetLoader::setReader(Reader reader)
{
    std::swap(readerRef(), reader);
    return reader;
}

} // namespace varnhold
