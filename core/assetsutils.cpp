#include "core/assetsutils.h"

#include "core/assetloader.h"

namespace varnhold {

// Prefixes the name with the package's HTML folder and awaits loadString, so a missing file throws
// an AssetError.
QCoro::Task<QString> assetsUtils::loadHtmlFile(QString name)
{
    if (name.isEmpty())
        co_return QString();
    co_return co_await AssetLoader::loadString(QStringLiteral("packages/varnhold/") + QStringLiteral("assets/html/") + name);
}

} // namespace varnhold
