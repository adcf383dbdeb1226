#pragma once
// The shared package's HTML assets.
#include <QString>
#include <qcoro/qcorotask.h>

namespace varnhold {

class assetsUtils {
public:
    assetsUtils() = delete;
    // "" for an empty name, else the UTF-8 text of "packages/varnhold/assets/html/" + name.
    static QCoro::Task<QString> loadHtmlFile(QString name);
};

} // namespace varnhold
