#pragma once
// A picture of the asset bundle shown at a fixed height or width, the other side following
// its proportions. A picture that cannot be read keeps its room (a square) and shows nothing.
#include <QLabel>
#include <QString>

namespace varnhold {

struct AssetPictureSize {
    int height = 0; // 0: from the width
    int width = 0;  // 0: from the height
};

QLabel* assetPicture(const QString& relativePath, AssetPictureSize size, QWidget* parent = nullptr);

} // namespace varnhold
