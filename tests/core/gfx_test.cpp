/*
 * Tests colour arithmetic on packed QRgb values (alpha in the top byte), the vqRectangle helper,
 * the text names of enums, and the list row card styling chosen per device kind. It also paints
 * circles, arcs and text onto an in-memory white image, then uses inkBox to find the box of
 * changed pixels. Last, it checks text measurement against QFontMetricsF.
 */
#include "core/enums.h"
#include "core/device.h"
#include "core/ui/gfx.h"
#include "core/ui/standard.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace varnhold;

TEST(GfxColor, GrayAlphaAndFromString)
{
    // getGray repeats one level in red, green and blue, with alpha 255 unless given: 230 becomes
    // E6 three times. changeAlpha replaces only the top byte.
    EXPECT_EQ(gfxColor::getGray(0), 0xFF000000u);
    EXPECT_EQ(gfxColor::getGray(255, 128), 0x80FFFFFFu);
    EXPECT_EQ(gfxColor::getGray(230), 0xFFE6E6E6u);
    EXPECT_EQ(gfxColor::changeAlpha(0xFF123456u, 0x40), 0x40123456u);
    EXPECT_EQ(gfxColor::changeAlpha(0x00ABCDEFu, 255), 0xFFABCDEFu);

    // Empty text gives opaque black. In this table "AAAA" shares the colour of "A", and "ABAB"
    // that of "AB".
    const struct {
        const char* text;
        QRgb color;
    } cases[] = {{"", 0xFF000000u}, {"A", 0xFF40881Eu}, {"AAAA", 0xFF40881Eu}, {"AB", 0xFF028C1Eu},
                 {"ABAB", 0xFF028C1Eu}, {"PE", 0xFFAA6A25u}};
    for (const auto& c : cases)
        EXPECT_EQ(gfxColor::fromString(QString::fromLatin1(c.text)), c.color) << c.text;
    // Long texts wrap the 64-bit hash instead of failing.
    EXPECT_EQ(qAlpha(gfxColor::fromString(QString(500, QChar(0x00E9)))), 255);

    // Alpha becomes opacity times 255, rounded half up, and red, green and blue stay the same: 0.1
    // gives 25.5, rounded to 26 (0x1A). 0.5 gives 127.5, rounded to 128 (0x80). 0.4 gives exactly
    // 102 (0x66).
    EXPECT_EQ(gfxColor::withOpacity(0xFFFAFAFAu, 0.1), 0x1AFAFAFAu);
    EXPECT_EQ(gfxColor::withOpacity(0xFFDCDCFAu, 0.5), 0x80DCDCFAu);
    EXPECT_EQ(gfxColor::withOpacity(0xFF448AFFu, 0.4), 0x66448AFFu);
}

TEST(GfxColor, LightnessMoves)
{
    // White cannot get lighter nor black darker, whatever the amount.
    for (double amount : {0.0, 0.1, 0.5, 1.0}) {
        EXPECT_EQ(gfxColor::lighten(0xFFFFFFFFu, amount), 0xFFFFFFFFu) << amount;
        EXPECT_EQ(gfxColor::darken(0xFF000000u, amount), 0xFF000000u) << amount;
    }
    // Pure red darkened by 0.2 keeps 0x99 = 153 (60% of 255) in red. Lightened by 0.2, it gains
    // 0x66 = 102 (40%) in green and blue. A move of 1.0 on mid gray reaches white.
    EXPECT_EQ(gfxColor::darken(0xFFFF0000u, 0.2), 0xFF990000u);
    EXPECT_EQ(gfxColor::lighten(0xFFFF0000u, 0.2), 0xFFFF6666u);
    EXPECT_EQ(gfxColor::lighten(0xFF808080u, 1.0), 0xFFFFFFFFu);
    EXPECT_EQ(gfxColor::darken(0x80FF0000u, 0.2), 0x80990000u); // alpha kept
    // A zero move gives the colour back, to the bit.
    for (QRgb c : {0xFF448AFFu, 0xFF2196F3u, 0xFFE040FBu, 0xFFF44336u, 0xFFFF5722u, 0xFF4CAF50u, 0xFF8BC34Au,
                   0xFFFFC107u, 0xFF9E9E9Eu, 0x42000000u, 0xFF3C3C3Cu})
        EXPECT_EQ(gfxColor::lighten(c, 0), c) << std::hex << c;
}

TEST(VqRectangle, MarginLtrbAndText)
{
    // margin(left, top, right, bottom) moves the origin in and shrinks the size, without clamping:
    // 60 on each side of a width of 100 leaves -20.
    const vqRectangle r{0, 0, 100, 50};
    EXPECT_EQ(r.margin(10, 5, 10, 5), (vqRectangle{10, 5, 80, 40}));
    EXPECT_EQ(r.margin(60, 30, 60, 30), (vqRectangle{60, 30, -20, -10}));
    // Width and height are added to the origin, so the right edge is 10 + 80 = 90.
    EXPECT_EQ((vqRectangle{10, 5, 80, 40}).toRectfromLTRB(), QRectF(QPointF(10, 5), QPointF(90, 45)));
    EXPECT_EQ((vqRectangle{10, 5.5, 80, 40}).toString(), "vqRectangle {x=10.0; y=5.5; width=80.0; height=40.0}");
}

TEST(Enums, TextForm)
{
    // The text form is "Type.value". The numeric value of middlecenter is pinned at 11 as well.
    EXPECT_EQ(enumText(cornersPositions::all), "cornersPositions.all");
    EXPECT_EQ(enumText(cornersPositions::allbottom), "cornersPositions.allbottom");
    EXPECT_EQ(int(vqAlignment::middlecenter), 11);
    EXPECT_EQ(enumText(vqAlignment::middlecenter), "vqAlignment.middlecenter");
    EXPECT_EQ(enumText(tapGestures::down), "tapGestures.down");
    EXPECT_EQ(enumText(pageTransitions::slidetop), "pageTransitions.slidetop");
    EXPECT_EQ(enumText(vqContainerStyle::radius6offset2), "vqContainerStyle.radius6offset2");
    EXPECT_TRUE(enumText(vqContainerStyle::neumorphicnegative).contains("neumorphic"));
}

TEST(Standard, RowCardsByLayout)
{
    // On a real device the row colours are the withOpacity results above. Index 0 and -4 get the
    // faint 0x1A alpha, 1 and 3 a blue-tinted 0x80, and 2 a plain 0x80. There is no card style, no
    // margin and no shadow.
    Device::setOverride(Device::Kind::real);
    EXPECT_EQ(Standard::getListRowCardIndexColor(0), 0x1AFAFAFAu);
    EXPECT_EQ(Standard::getListRowCardIndexColor(1), 0x80DCDCFAu);
    EXPECT_EQ(Standard::getListRowCardIndexColor(2), 0x80FAFAFAu);
    EXPECT_EQ(Standard::getListRowCardIndexColor(3), 0x80DCDCFAu);
    EXPECT_EQ(Standard::getListRowCardIndexColor(-4), 0x1AFAFAFAu);
    EXPECT_EQ(Standard::getListRowCardSelectedColor(), 0x66448AFFu);
    EXPECT_EQ(Standard::getListRowCardStyle(), vqContainerStyle::none);
    EXPECT_EQ(Standard::getListRowCardMargin(), QMarginsF(0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(Standard::getListRowCardBorderRadius(), 0.1);
    EXPECT_FALSE(Standard::getListRowCardShadowVisible());

    // On Android every index shares one opaque colour, and cards get radius-6 style, margins and a
    // shadow.
    Device::setOverride(Device::Kind::android);
    for (int i : {0, 1, 2, 3})
        EXPECT_EQ(Standard::getListRowCardIndexColor(i), 0xFFFAFAFAu) << i;
    EXPECT_EQ(Standard::getListRowCardSelectedColor(), 0xFFFAFAFAu);
    EXPECT_EQ(Standard::getListRowCardStyle(), vqContainerStyle::radius6offset2);
    EXPECT_EQ(Standard::getListRowCardMargin(), QMarginsF(10, 5, 10, 5));
    EXPECT_DOUBLE_EQ(Standard::getListRowCardBorderRadius(), 6);
    EXPECT_TRUE(Standard::getListRowCardShadowVisible());
    // Clearing the override lets later tests see the detected device.
    Device::setOverride(std::nullopt);
}

namespace {

QImage whiteCanvas(int w, int h)
{
    // Opaque white, so any drawn pixel, even a faint one, changes the pixel value.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(0xFFFFFFFFu);
    return image;
}

// The box holding every pixel that is no longer white; empty when none changed.
QRect inkBox(const QImage& image)
{
    // A default QRect is null, and uniting it with a 1x1 box gives that box, so the first changed
    // pixel starts the result.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0xFFFFFFFFu)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(SkiaDraw, TransparentDrawsNothing)
{
    QImage image = whiteCanvas(120, 60);
    {
        // A fully transparent colour must leave every pixel white for arcs, circles and text
        // alike.
        QPainter p(&image);
        skiaDraw::arc(p, {10, 10, 40, 40}, 0x00000000u);
        skiaDraw::circle(p, {80, 30}, 20, 0x00000000u);
        skiaDraw::textRect(p, {0, 0, 120, 60}, "Total", 0x00000000u, 14);
    }
    EXPECT_TRUE(inkBox(image).isEmpty());
}

TEST(SkiaDraw, ArcFillsTheInscribedEllipse)
{
    QImage image = whiteCanvas(60, 40);
    {
        QPainter p(&image);
        // The ellipse inscribed in 10,10 40x20 has its centre at 30,20. The corner pixel 11,11
        // lies outside the curve.
        skiaDraw::arc(p, {10, 10, 40, 20}, 0xFFFF0000u);
        skiaDraw::circle(p, {5, 35}, 3, 0xFF0000FFu);
    }
    EXPECT_EQ(image.pixel(30, 20), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(11, 11), 0xFFFFFFFFu); // the rectangle's corner stays outside
    EXPECT_EQ(image.pixel(5, 35), 0xFF0000FFu);
    const QRect ink = inkBox(image);
    // One pixel of slack above the top edge allows for antialiasing.
    EXPECT_GE(ink.top(), 10 - 1);
    EXPECT_LE(ink.right(), 50);
}

TEST(SkiaDraw, TextRectElidesWithADotAndStaysInside)
{
    const QFont font = skiaDraw::textRectFont(11);
    const QString longText = "Intérêts cumulés sur toute la durée du placement";
    const double width = 80;
    // Elision ends with a plain "." rather than the ellipsis character. The result fits the width
    // and is a prefix of the text.
    const QString shown = skiaDraw::elideWithDot(longText, font, width);
    EXPECT_TRUE(shown.endsWith('.')) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QChar(0x2026)));
    EXPECT_LT(shown.size(), longText.size());
    EXPECT_LE(QFontMetricsF(font).horizontalAdvance(shown), width);
    EXPECT_TRUE(longText.startsWith(shown.chopped(1)));
    EXPECT_EQ(skiaDraw::elideWithDot("Total", font, 200), "Total");
    // Only the first line is kept, followed by the dot. A zero width leaves nothing.
    EXPECT_EQ(skiaDraw::elideWithDot("Ligne une\nLigne deux", font, 200), "Ligne une.");
    EXPECT_EQ(skiaDraw::elideWithDot("Total", font, 0), "");

    QImage image = whiteCanvas(200, 60);
    const vqRectangle rect{20, 10, width, 30};
    {
        QPainter p(&image);
        skiaDraw::textRect(p, rect, longText, 0xFF000000u, 11);
    }
    const QRect ink = inkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    // The ink may spill one pixel left or right of the rectangle, but not above or below it.
    EXPECT_TRUE(QRectF(rect.x - 1, rect.y, rect.width + 2, rect.height).contains(QRectF(ink))) << ink.x() << "," << ink.y()
                                                                                                << " " << ink.width() << "x"
                                                                                                << ink.height();
    // Centred vertically: the line box's top is y + h/2 - ceil(line height)/2.
    const double lineTop = rect.y + rect.height / 2 - std::ceil(QFontMetricsF(font).height()) / 2;
    EXPECT_GE(ink.top(), lineTop);
    EXPECT_LE(ink.bottom(), lineTop + QFontMetricsF(font).height());
}

TEST(GfxUtils, TextSizeWithoutWidthLimit)
{
    const QFont font = fontAtPixelSize(12);
    const QFontMetricsF fm(font);
    // Without a line count only the first line is measured, and its height is one font line. With
    // a count of 2 the height doubles and the width is that of the wider line. Empty text still
    // takes one line height.
    const QSizeF one = gfxUtils::textSize("Dépôts", font);
    EXPECT_DOUBLE_EQ(one.height(), fm.height());
    EXPECT_DOUBLE_EQ(one.width(), fm.horizontalAdvance("Dépôts"));
    const QString wide(300, 'x');
    EXPECT_DOUBLE_EQ(gfxUtils::textSize(wide, font).width(), fm.horizontalAdvance(wide));
    EXPECT_DOUBLE_EQ(gfxUtils::textSize("a\nlonger line", font).height(), fm.height());
    EXPECT_DOUBLE_EQ(gfxUtils::textSize("a\nlonger line", font).width(), fm.horizontalAdvance("a"));
    EXPECT_DOUBLE_EQ(gfxUtils::textSize("a\nlonger line", font, 2).height(), 2 * fm.height());
    EXPECT_DOUBLE_EQ(gfxUtils::textSize("a\nlonger line", font, 2).width(), fm.horizontalAdvance("longer line"));
    EXPECT_DOUBLE_EQ(gfxUtils::textSize("", font).height(), fm.height());
}
