// Pure geometry of the painted components: dashes, legend cells, glyph placement, corners.
#include "components/painting.h"
#include "components/vqdrawline.h"
#include "components/vqicons.h"
#include "components/vqlegend.h"

#include <QImage>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <QPainter>
#include <gtest/gtest.h>

using namespace varnhold;

TEST(DrawLineGeometry, SolidLineWithSquareCapsCoversTheBox)
{
    const LineSegment s = solidSegment(50, 4);
    EXPECT_EQ(s, (LineSegment{2, 48}));
    // The caps add t/2 at each end: 0 .. 50.
    EXPECT_DOUBLE_EQ(s.start - 2, 0);
    EXPECT_DOUBLE_EQ(s.end + 2, 50);
}

TEST(DrawLineGeometry, DashSegments)
{
    struct Case {
        double length, thickness, dash, space;
        std::vector<LineSegment> expected;
    };
    const Case cases[] = {
        // Defaults in a box 50 wide: dashes at 0, 15, 30 and 45, each 5 long.
        {50, 1, 5, 5, {{0, 5}, {15, 20}, {30, 35}, {45, 50}}},
        // Thicker than 1: e = t shifts the start by t/2 and lengthens dash and gap.
        {40, 2, 5, 5, {{1, 8}, {20, 27}, {39, 46}}},
        // The last dash may run past the end.
        {16, 1, 5, 5, {{0, 5}, {15, 20}}},
        // Nothing to draw in an empty box.
        {0, 1, 5, 5, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dashSegments(c.length, c.thickness, c.dash, c.space), c.expected)
            << "length " << c.length << " thickness " << c.thickness;
}

TEST(DrawLineGeometry, DegenerateDashesStillAdvance)
{
    // Dash and space 0 with a thin line would never advance: at least one pixel per step.
    const auto zero = dashSegments(10, 1, 0, 0);
    ASSERT_EQ(zero.size(), 10u);
    EXPECT_EQ(zero.front(), (LineSegment{0, 0}));
    EXPECT_EQ(zero.back(), (LineSegment{9, 9}));
    // Negative lengths count as 0.
    EXPECT_EQ(dashSegments(10, 1, -5, -5), zero);
}

TEST(LegendGeometry, RowsUseRealDivisionAndAtLeastOneColumn)
{
    EXPECT_EQ(legendRows(7, 3), 3);
    EXPECT_EQ(legendRows(6, 3), 2);
    EXPECT_EQ(legendRows(1, 3), 1);
    EXPECT_EQ(legendRows(0, 3), 0);
    EXPECT_EQ(legendRows(4, 0), 4);
    EXPECT_EQ(legendRows(4, -2), 4);
}

TEST(LegendGeometry, CellsFillRowByRow)
{
    const auto cells = legendCells(7, 3, 300);
    ASSERT_EQ(cells.size(), 7u);
    // Items 0-2 fill the first row, 3-5 the second, 6 starts the third.
    for (int i = 0; i < 7; ++i) {
        const double x = (i % 3) * 100.0;
        const double y = (i / 3) * 18.0;
        EXPECT_EQ(cells[i].dot, QRectF(x, y + 3, 12, 12)) << i;
        EXPECT_EQ(cells[i].label, QRectF(x + 17, y, 78, 18)) << i;
    }
}

TEST(LegendGeometry, NarrowCellsGiveNoNegativeLabelWidth)
{
    const auto cells = legendCells(2, 2, 30);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1].dot.x(), 15);
    EXPECT_EQ(cells[1].label.width(), 0);
    const auto three = legendCells(3, 0, 90);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].dot.y(), 2 * 18 + 3);
}

TEST(IconGeometry, GlyphCentredByItsRoundedUpSize)
{
    EXPECT_EQ(iconGlyphOrigin(40, QSizeF(40, 40)), QPointF(0, 0));
    EXPECT_EQ(iconGlyphOrigin(40, QSizeF(30, 40)), QPointF(5, 0));
    // 29.2 x 33.5 counts as 30 x 34.
    EXPECT_EQ(iconGlyphOrigin(40, QSizeF(29.2, 33.5)), QPointF(5, 3));
    EXPECT_EQ(iconGlyphOrigin(18, QSizeF(20.25, 18)), QPointF(-1.5, 0));
}

TEST(CornerGeometry, RoundedCornersByPosition)
{
    using C = RoundedCorners;
    const std::pair<cornersPositions, C> table[] = {
        {cornersPositions::all, {true, true, true, true}},
        {cornersPositions::left, {true, false, true, false}},
        {cornersPositions::allleft, {true, false, true, false}},
        {cornersPositions::top, {true, true, false, false}},
        {cornersPositions::alltop, {true, true, false, false}},
        {cornersPositions::right, {false, true, false, true}},
        {cornersPositions::allright, {false, true, false, true}},
        {cornersPositions::bottom, {false, false, true, true}},
        {cornersPositions::allbottom, {false, false, true, true}},
        {cornersPositions::topleft, {true, false, false, false}},
        {cornersPositions::topright, {false, true, false, false}},
        {cornersPositions::bottomleft, {false, false, true, false}},
        {cornersPositions::bottomright, {false, false, false, true}},
        {cornersPositions::none, {false, false, false, false}},
    };
    for (const auto& [position, corners] : table)
        EXPECT_EQ(roundedCornersFor(position), corners) << enumText(position).toStdString();
}

TEST(CornerGeometry, PathRoundsOnlyTheChosenCorners)
{
    const QRectF r(0, 0, 100, 40);
    // A point just inside each corner lies outside a rounded corner and inside a square one.
    const QPointF tl(1, 1), tr(99, 1), bl(1, 39), br(99, 39);
    const QPainterPath left = cornerPath(r, 10, roundedCornersFor(cornersPositions::left));
    EXPECT_FALSE(left.contains(tl));
    EXPECT_FALSE(left.contains(bl));
    EXPECT_TRUE(left.contains(tr));
    EXPECT_TRUE(left.contains(br));
    const QPainterPath none = cornerPath(r, 10, {});
    for (const QPointF& p : {tl, tr, bl, br})
        EXPECT_TRUE(none.contains(p));
    // A radius beyond half the height gives a pill, not a broken shape.
    const QPainterPath pill = cornerPath(r, 28, RoundedCorners::all());
    EXPECT_TRUE(pill.contains(QPointF(50, 20)));
    EXPECT_FALSE(pill.contains(QPointF(3, 3)));
    EXPECT_TRUE(pill.contains(QPointF(20, 2)));
    EXPECT_EQ(pill.boundingRect(), r);
}

TEST(Shadows, BlurRadiusToSigma)
{
    EXPECT_DOUBLE_EQ(blurSigma(0), 0);
    EXPECT_DOUBLE_EQ(blurSigma(-1), 0);
    EXPECT_NEAR(blurSigma(10), 6.2735, 1e-9);
}

TEST(Shadows, BoxShadowsDrawInOrderAndBlurOutward)
{
    QImage image(100, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        paintBoxShadows(p, QRectF(20, 20, 20, 20), 0,
                        {BoxShadow{0xFFFF0000, {5, 0}, 0, 0}, BoxShadow{0xFF0000FF, {10, 0}, 0, 0}});
    }
    EXPECT_EQ(image.pixel(27, 30), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(35, 30), 0xFF0000FFu); // the later shadow lies over the earlier
    EXPECT_EQ(image.pixel(15, 30), 0u);

    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        paintBoxShadows(p, QRectF(40, 20, 20, 20), 4, {BoxShadow{0xFF000000, {0, 0}, 10, 0}});
    }
    EXPECT_GT(qAlpha(image.pixel(36, 30)), 0);   // blurred past the edge
    EXPECT_LT(qAlpha(image.pixel(36, 30)), 255);
    EXPECT_EQ(qAlpha(image.pixel(10, 30)), 0);   // but not far
    EXPECT_GT(qAlpha(image.pixel(50, 30)), 150); // dense inside
}

// The plain two-pass Gaussian, every tap summed: what the fast blur must give exactly.
QImage referenceBlur(QImage image, double sigma)
{
    const int radius = std::max(1, int(std::ceil(sigma * 3)));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[i + radius] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
    for (float& k : kernel)
        k /= sum;
    for (bool horizontal : {true, false}) {
        const QImage in = image;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                float acc = 0;
                for (int k = -radius; k <= radius; ++k) {
                    const int xx = horizontal ? x + k : x, yy = horizontal ? y : y + k;
                    if (xx >= 0 && yy >= 0 && xx < image.width() && yy < image.height())
                        acc += kernel[k + radius] * in.constScanLine(yy)[xx];
                }
                image.scanLine(y)[x] = uchar(std::clamp(std::lround(acc), 0L, 255L));
            }
    }
    return image;
}

TEST(Shadows, BlurMatchesThePlainGaussianOnShapesAndNoise)
{
    QImage mask(90, 70, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(10.5, 8.25, 60, 40), 6, 6); // a run of 255 inside, 0 outside
        p.drawEllipse(QRectF(0, 50, 30, 25));                // touching the edges
    }
    for (int x = 40; x < 90; ++x) // noise: no runs at all
        mask.scanLine(60)[x] = uchar((x * 37) % 251);
    for (double sigma : {0.8, 1.65, 4.0}) {
        QImage fast = mask.copy();
        blurImage(fast, sigma);
        EXPECT_EQ(fast, referenceBlur(mask, sigma)) << "sigma " << sigma;
    }
}

// A large card's shadow is drawn from a small one stretched: the picture is the same.
TEST(Shadows, StretchedCardShadowIsTheSameAsTheWholeOne)
{
    const BoxShadow shadow{0x42000000, {0, 2}, 2, 0};
    // The tall one is drawn in bands (TallShadowsBandsMeetWithoutASeam).
    for (const QRectF& card : {QRectF(10, 10, 300, 200), QRectF(10.5, 9.5, 260.5, 30), QRectF(10, 10, 120, 700)}) {
        QImage whole(int(card.right()) + 30, int(card.bottom()) + 30, QImage::Format_ARGB32_Premultiplied),
            stretched = whole;
        whole.fill(Qt::transparent);
        stretched.fill(Qt::transparent);
        {
            QPainterPath path;
            path.addRoundedRect(card, 6, 6);
            QPainter p(&whole);
            paintBoxShadows(p, path, {shadow}); // the general path: one blur of the whole shape
        }
        {
            QPainter p(&stretched);
            paintBoxShadows(p, card, 6, {shadow});
        }
        int worst = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                worst = std::max(worst, std::abs(qAlpha(whole.pixel(x, y)) - qAlpha(stretched.pixel(x, y))));
        EXPECT_LE(worst, 1) << card.width() << "x" << card.height();
    }
}

// A tall card's shadow goes in bands; at every scale they meet without a seam: along the
// straight sides each row of the shadow is the one above it.
TEST(Shadows, TallShadowsBandsMeetWithoutASeam)
{
    const BoxShadow shadow{0x42000000, {0, 2}, 2, 0};
    const QRectF card(10, 10, 120, 700);
    for (double dpr : {1.0, 1.5, 2.0}) {
        QImage image(int(160 * dpr), int(740 * dpr), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            paintBoxShadows(p, card, 6, {shadow});
        }
        // Rows well inside the straight part, beyond the corners and their blur.
        const int first = int(40 * dpr), last = int(680 * dpr);
        int differing = 0;
        for (int y = first + 1; y <= last; ++y)
            for (int x = 0; x < image.width(); ++x)
                differing += image.pixel(x, y) != image.pixel(x, first);
        EXPECT_EQ(differing, 0) << "scale " << dpr;
    }
}

TEST(Shadows, RepeatedShadowsMatchAndOthersAreNotTakenForThem)
{
    // Shadows are kept once blurred: the same shape again must look the same wherever it
    // lies, and another colour or size must not come back as the kept one.
    const auto shadow = [](const QRectF& rect, QRgb color) {
        QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        paintBoxShadows(p, rect, 4, {BoxShadow{color, {0, 1}, 4, 0}});
        return image;
    };
    const QImage first = shadow(QRectF(20, 20, 40, 30), 0xFF000000);
    EXPECT_EQ(shadow(QRectF(20, 20, 40, 30), 0xFF000000), first);
    EXPECT_EQ(shadow(QRectF(30, 25, 40, 30), 0xFF000000).copy(10, 5, 100, 70), first.copy(0, 0, 100, 70));
    EXPECT_EQ(shadow(QRectF(20, 20, 40, 30), 0xFFFF0000).pixel(40, 35), 0xFFFF0000u);
    const QImage wider = shadow(QRectF(20, 20, 60, 30), 0xFF000000);
    EXPECT_GT(qAlpha(wider.pixel(70, 35)), 150);
    EXPECT_EQ(qAlpha(first.pixel(70, 35)), 0);
}
