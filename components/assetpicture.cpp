/*
 * Builds a label showing an asset picture scaled smoothly to a given height, or to a width when
 * the height is 0, and fixes the label to the scaled size.
 */
#include "components/assetpicture.h"

#include "core/assetloader.h"

#include <QPixmap>

namespace varnhold {

QLabel* assetPicture(const QString& relativePath, AssetPictureSize size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("picture"));
    QPixmap pixmap;
    try {
        // Bytes that cannot be decoded leave the pixmap null, just as a missing file does.
        pixmap.loadFromData(AssetLoader::readFile(relativePath));
    } catch (const AssetError&) {
        // Missing from this bundle: the room stays, empty.
    }
    if (pixmap.isNull()) {
        // The empty square takes the height if one is given, else the width. Both 0 give a 0×0
        // label.
        const int side = size.height > 0 ? size.height : size.width;
        label->setFixedSize(side, side);
        return label;
    }
    // When both sides are given, the height wins and the width is ignored.
    const QPixmap scaled = size.height > 0 ? pixmap.scaledToHeight(size.height, Qt::SmoothTransformation)
                                           : pixmap.scaledToWidth(size.width, Qt::SmoothTransformation);
    label->setPixmap(scaled);
    label->setFixedSize(scaled.size());
    return label;
}

} // namespace varnhold
