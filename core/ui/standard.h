#pragma once
// The look of a row card in the saved-calculations lists, by layout (desktop or phone,
// read from Device on every call).
#include "core/enums.h"

#include <QMarginsF>
#include <QRgb>

namespace varnhold {

class Standard {
public:
    Standard() = delete;
    static QMarginsF getListRowCardMargin();
    static QRgb getListRowCardColor();         // row 0
    static QRgb getListRowCardOddColor();      // odd rows
    static QRgb getListRowCardEvenColor();     // even rows from 2
    static QRgb getListRowCardSelectedColor(); // the selected row
    static vqContainerStyle getListRowCardStyle();
    static double getListRowCardBorderRadius();
    static bool getListRowCardShadowVisible();
    // Row 0's colour below 1, then the odd and even colours.
    static QRgb getListRowCardIndexColor(int index);
};

} // namespace varnhold
