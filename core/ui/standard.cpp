/*
 * Each getter picks the row card look from Device::isDesktop() on every call: desktop rows are
 * flat (no margin, no container style, no shadow) with translucent colours, while phone rows are
 * opaque kCard cards with margins, a rounded style and a shadow.
 */
#include "core/ui/standard.h"

#include "core/device.h"
#include "core/ui/gfx.h"

namespace varnhold {

namespace {
constexpr QRgb kCard = 0xFFFAFAFA;
constexpr QRgb kOddDesktop = 0xFFDCDCFA;
constexpr QRgb kBlueAccent = 0xFF448AFF;
} // namespace

QMarginsF Standard::getListRowCardMargin()
{
    return Device::isDesktop() ? QMarginsF(0, 0, 0, 0) : QMarginsF(10, 5, 10, 5);
}

QRgb Standard::getListRowCardColor() { return Device::isDesktop() ? gfxColor::withOpacity(kCard, 0.1) : kCard; }

QRgb Standard::getListRowCardOddColor() { return Device::isDesktop() ? gfxColor::withOpacity(kOddDesktop, 0.5) : kCard; }

QRgb Standard::getListRowCardEvenColor() { return Device::isDesktop() ? gfxColor::withOpacity(kCard, 0.5) : kCard; }

QRgb Standard::getListRowCardSelectedColor()
{
    return Device::isDesktop() ? gfxColor::withOpacity(kBlueAccent, 0.4) : kCard;
}

vqContainerStyle Standard::getListRowCardStyle()
{
    return Device::isDesktop() ? vqContainerStyle::none : vqContainerStyle::radius6offset2;
}

double Standard::getListRowCardBorderRadius() { return Device::isDesktop() ? 0.1 : 6; }

bool Standard::getListRowCardShadowVisible() { return !Device::isDesktop(); }

// On phones every colour getter returns kCard, so rows alternate only on the desktop. For example,
// index 0 or -2 gives the row-0 colour, 3 the odd colour and 4 the even colour.
QRgb Standard::getListRowCardIndexColor(int index)
{
    if (index < 1)
        return getListRowCardColor();
    return index % 2 == 1 ? getListRowCardOddColor() : getListRowCardEvenColor();
}

} // namespace varnhold
