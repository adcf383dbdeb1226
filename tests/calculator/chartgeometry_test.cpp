// Where the chart painters put things: axes, stacked areas, curves, ring sections.
#include "calculator/charts/chartgeometry.h"
#include "tests/calculator/chart_test_support.h"

#include <QLineF>
#include <QPainterPath>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

using namespace varnhold;
using namespace charttest;

namespace {

// These non-finite inputs feed the degenerate cases: ranges, stacks, pie items and calculation
// values.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The evolution card's two series over the rows of a calculation.
seriesChartXY evolutionSeries(const dataCompoundInterestValues& values)
{
    seriesChartXY s;
    s.addSerie(0xCCFFC107, kAmber, "deposit", "Versements");
    s.addSerie(0xCC8BC34A, kLightGreen, "interest", "Intérêts");
    // Each row adds its year as x, with the cumulative deposits and cumulative interest as y.
    // Stacking later puts interest on deposits, so the top is the running total.
    for (const auto& r : calculateRows(values)) {
        s.series[0].add(r.year, r.sumDeposits);
        s.series[1].add(r.year, r.sumInterests);
    }
    return s;
}

// A point at `radius` from `centre`, `clock` degrees clockwise from twelve o'clock.
QPointF atClock(QPointF centre, double radius, double clock)
{
    // Subtracting 90 turns clock degrees into pointAtAngle's angles, whose zero is a quarter turn
    // clockwise of twelve. Clock 0 becomes −90 and clock 90 becomes 0.
    return pointAtAngle(centre, radius, clock - 90);
}

} // namespace

// Every case must give lo < hi after the swap, substitution and widening, so that axisPixel never
// divides by zero.
TEST(ChartAxes, RangesAreNeverEmptyAndPixelsNeverNaN)
{
    struct Case {
        const char* name;
        double lo, hi;
        AxisRange expected;
    };
    // "infinite ends count 0" turns both ends to 0, and that flat range is then widened by 0.5
    // each way, like the single year.
    const Case cases[] = {
        {"plain", 0, 10, {0, 10}},
        {"reversed", 3, 1, {1, 3}},
        {"single year", 1, 1, {0.5, 1.5}},
        {"NaN end counts 0", kNaN, 3, {0, 3}},
        {"infinite ends count 0", kInf, -kInf, {-0.5, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisRange r = axisRange(c.lo, c.hi);
        EXPECT_EQ(r, c.expected);
        EXPECT_TRUE(std::isfinite(axisPixel(r, c.lo, 0, 100)));
    }
    // A flat range of a huge value still widens: 0.5 alone would round away.
    const AxisRange huge = axisRange(9.4e15, 9.4e15);
    EXPECT_LT(huge.lo, huge.hi);
    // The widening is symmetric, so the flat value maps to the middle of 0..100.
    EXPECT_DOUBLE_EQ(axisPixel(huge, 9.4e15, 0, 100), 50);
    // A NaN value lands on the first pixel bound passed, here 7.
    EXPECT_EQ(axisPixel({0, 10}, kNaN, 7, 100), 7);
}

// The empty middle series has no points, so the third series is stacked on the first. At x = 1, 10
// + 5 = 15. At x = 2 it has no point, so 20 + 0 = 20. At x = 3, NaN counts 0, so 0 + (−4) = −4.
TEST(ChartStacks, EachSeriesSitsOnTheOnesBefore)
{
    seriesChartXY s;
    s.addSerie(0, 0, "a", "");
    s.addSerie(0, 0, "empty", "");
    s.addSerie(0, 0, "b", "");
    s.series[0].add(1, 10);
    s.series[0].add(2, 20);
    s.series[0].add(3, kNaN); // adds 0
    s.series[2].add(1, 5);
    s.series[2].add(3, -4); // no point at 2: adds 0 there
    const auto stacks = stackSeries(s);
    ASSERT_EQ(stacks.size(), 3u);
    EXPECT_EQ(stacks[0].lower, (std::vector<QPointF>{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(stacks[0].upper, (std::vector<QPointF>{{1, 10}, {2, 20}, {3, 0}}));
    EXPECT_TRUE(stacks[1].upper.empty());
    EXPECT_EQ(stacks[2].lower, stacks[0].upper);
    EXPECT_EQ(stacks[2].upper, (std::vector<QPointF>{{1, 15}, {2, 20}, {3, -4}}));
    // The value range holds the lowest stack, 0 and the highest.
    EXPECT_EQ(stackedValueRange(stacks, {}), (AxisRange{-4, 20}));
}

TEST(ChartStacks, DefaultsStackToTheTotals)
{
    // The default calculation gives 20 yearly points per series, with interest stacked on the
    // 33000 deposited.
    const auto stacks = stackSeries(evolutionSeries({}));
    ASSERT_EQ(stacks.size(), 2u);
    ASSERT_EQ(stacks[1].upper.size(), 20u);
    EXPECT_EQ(stacks[0].upper.back(), QPointF(20, 33000));
    EXPECT_NEAR(stacks[1].upper.back().y(), 88117.25, 0.01);
    // The interest band's lower edge is the deposits' upper edge, so the two areas meet with no
    // gap.
    EXPECT_EQ(stacks[1].lower.back(), QPointF(20, 33000));
}

TEST(ChartLayout, TwentyYearsTicksAndPlot)
{
    const seriesChartXY s = evolutionSeries({});
    LinesAreaLayoutInput in;
    in.ticksX = chartsTicks::getNumListTickSpec(true, 2, s.getValuesX());
    in.ticksY = chartsTicks::getNumTickSpec(s.getSumMaxY(), s.getSumMinY(), true);
    // At 6 pixels per character, the widest value label "88,1K" is 30 wide. The plot's left edge
    // of 34 leaves 4 for the gap.
    in.textWidth = [](const QString& t) { return 6.0 * t.size(); };
    in.textHeight = 12;
    const LinesAreaLayout l = layoutLinesArea(QRectF(0, 0, 300, 170), s, in);

    // Left: the widest value label ("88,1K") and the gap; bottom: a label line and the gap.
    EXPECT_EQ(l.plot, QRectF(34, kLinesAreaMarginTop, 300 - 34 - kLinesAreaMarginRight, 170 - 8 - 16));
    // The ends 1 and 20 come first, then every second year. 20 appears only once.
    EXPECT_EQ(tickValues(l.ticksX), (std::vector<double>{1, 20, 2, 4, 6, 8, 10, 12, 14, 16, 18}));
    EXPECT_DOUBLE_EQ(l.ticksX[0].pixel, l.plot.left());
    EXPECT_DOUBLE_EQ(l.ticksX[1].pixel, l.plot.right());
    // ticksX[6] is year 10, which lies (10 − 1) / 19 of the way from year 1 to year 20.
    EXPECT_DOUBLE_EQ(l.ticksX[6].pixel, l.plot.left() + l.plot.width() * 9 / 19);
    EXPECT_EQ(l.ticksX[1].label, "20");

    // After the top tick 88117 and the base 0 come multiples of 29372, a third of 88117 rounded
    // down.
    EXPECT_EQ(tickValues(l.ticksY), (std::vector<double>{88117, 0, 29372, 58744}));
    EXPECT_EQ(l.ticksY[0].label, "88,1K");
    EXPECT_DOUBLE_EQ(l.ticksY[1].pixel, l.plot.bottom());
    // The range ends at the stacked total, just above the truncated top tick.
    EXPECT_NEAR(l.mapping.y.hi, 88117.25, 0.01);
    // The top tick, 88117, sits just below the range's end, the unrounded stacked total
    // 88117.2536.
    EXPECT_NEAR(l.ticksY[0].pixel, l.plot.bottom() - l.plot.height() * 88117 / 88117.2536, 1e-6);
}

TEST(ChartLayout, BareChartFillsItsBox)
{
    const seriesChartXY s = evolutionSeries({});
    // With no ticks, no labels, no text measure and a text height of 0, no margin is taken and the
    // plot is the whole box.
    const LinesAreaLayout l = layoutLinesArea(QRectF(0, 0, 40, 20), s, {{}, {}, false, nullptr, 0});
    EXPECT_EQ(l.plot, QRectF(0, 0, 40, 20));
    EXPECT_TRUE(l.ticksX.empty());
    EXPECT_TRUE(l.ticksY.empty());
    EXPECT_EQ(l.mapping.map(1, 0), QPointF(0, 20));
    // The last year's total reaches the very top, pixel y 0.
    EXPECT_NEAR(l.mapping.map(20, 88117.2536).y(), 0, 1e-6);
}

TEST(ChartLayout, DegenerateChartsWidenTheirAxes)
{
    // No points: the value ticks are 0, 0, 0 and nothing divides by a zero range.
    const seriesChartXY none;
    const LinesAreaLayout empty =
        layoutLinesArea(QRectF(0, 0, 100, 50), none, {{}, chartsTicks::getNumTickSpec(0, 0, false), false, nullptr, 0});
    // Without points, the three zero ticks collapse to one.
    EXPECT_EQ(tickValues(empty.ticksY), (std::vector<double>{0}));
    // Without points, the value range 0..0 becomes 0..1. It is not widened around 0 as axisRange
    // alone would do, so the base stays on the bottom edge.
    EXPECT_EQ(empty.mapping.y, (AxisRange{0, 1}));
    EXPECT_DOUBLE_EQ(empty.ticksY[0].pixel, 50);

    // One year: the category axis is widened round it and the point sits in the middle.
    const seriesChartXY one = evolutionSeries({3000, 1500, 1, 8});
    const LinesAreaLayout l = layoutLinesArea(QRectF(0, 0, 100, 50), one,
                                              {chartsTicks::getNumListTickSpec(false, 1, one.getValuesX()), {}, false,
                                               nullptr, 0});
    EXPECT_EQ(l.mapping.x, (AxisRange{0.5, 1.5}));
    EXPECT_DOUBLE_EQ(l.mapping.map(1, 0).x(), 50);

    // All zero (a rate of 0 and no deposits): the base stays at the bottom.
    const seriesChartXY zero = evolutionSeries({0, 0, 5, 0});
    const auto zl = layoutLinesArea(QRectF(0, 0, 100, 50), zero, {{}, {}, false, nullptr, 0});
    EXPECT_EQ(zl.mapping.y, (AxisRange{0, 1}));
    EXPECT_DOUBLE_EQ(zl.mapping.map(3, 0).y(), 50);
}

// Points are matched by x. x = 2 moves from 20 to 40. x = 3 is new and grows from 0 to 30. x = 1
// is not in the target and is dropped.
TEST(ChartAnimationFrames, SeriesAndSpotsMoveByX)
{
    seriesChartXY from;
    from.addSerie(0, 0, "a", "");
    from.series[0].add(1, 10);
    from.series[0].add(2, 20);
    seriesChartXY to = from;
    to.series[0].points = {{2, 40}, {3, 30}};
    const seriesChartXY half = interpolateSeries(from, to, 0.5);
    ASSERT_EQ(half.series[0].points.size(), 2u);
    EXPECT_EQ(half.series[0].points[0].y, 30); // 20 -> 40
    EXPECT_EQ(half.series[0].points[1].y, 15); // new: 0 -> 30
    EXPECT_TRUE(sameSeries(interpolateSeries(from, to, 1), to));
    EXPECT_FALSE(sameSeries(from, to));

    // At t = 0.25, x = 1 goes 10 → 30, which gives 15. The new x = 2 goes 0 → 8, which gives 2.
    const auto spots = interpolateSpots({{1, 10}}, {{1, 30}, {2, 8}}, 0.25);
    EXPECT_EQ(spots, (std::vector<QPointF>{{1, 15}, {2, 2}}));
}

TEST(SmallGraphCurve, PassesThroughThePointsWithoutOvershoot)
{
    // A step: an unclamped spline would swing below 0 before it and above 10 after it.
    const std::vector<QPointF> pts{{0, 0}, {1, 0}, {2, 10}, {3, 10}};
    // Each cubic segment adds three path elements, so elements 3, 6 and 9 are the segments' end
    // points. Those must be the data points themselves.
    const QPainterPath curve = smoothCurve(pts);
    EXPECT_EQ(curve.elementAt(0), pts[0]);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(QPointF(curve.elementAt(i * 3)), pts[size_t(i)]);
    // All control points stay within the data's own box of 0..3 by 0..10, so the curve cannot
    // overshoot the step.
    EXPECT_EQ(curve.controlPointRect(), QRectF(0, 0, 3, 10));

    // The area is closed down to the base line at y = 12, so its bounds reach from the top of the
    // curve to 12.
    const QPainterPath area = smoothArea(pts, 12);
    EXPECT_EQ(area.boundingRect(), QRectF(0, 0, 3, 12));
    // A single point gives only the move to it, with no segment.
    EXPECT_EQ(smoothCurve({{5, 5}}).elementCount(), 1);
}

TEST(SmallGraphData, SpotsComeFromACopyAndOnlyFromValidValues)
{
    const SparklineSpots d = sparklineSpots(calculateRows({}));
    ASSERT_EQ(d.totals.size(), 20u);
    EXPECT_EQ(d.deposits.back(), QPointF(20, 33000));
    EXPECT_NEAR(d.totals.back().y(), 88117.25, 0.01);

    struct Case {
        const char* name;
        dataCompoundInterestValues values;
        size_t rows;
    };
    // Only whole, finite, positive durations up to kMaxYears give rows. Half a year gives none,
    // and anything past the cap gives none rather than being clamped.
    const Case cases[] = {
        {"duration 1", {3000, 1500, 1, 8}, 1},
        {"duration 0", {3000, 1500, 0, 8}, 0},
        {"duration under a year", {3000, 1500, 0.5, 8}, 0},
        {"negative rate", {3000, 1500, 20, -1}, 0},
        {"NaN deposit", {kNaN, 1500, 20, 8}, 0},
        {"infinite duration", {3000, 1500, kInf, 8}, 0},
        {"beyond the year cap", {3000, 1500, 1e9, 8}, 0},
        {"at the year cap", {3000, 1500, dataCompoundInterestDatas::kMaxYears, 8},
         size_t(dataCompoundInterestDatas::kMaxYears)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(calculateRows(c.values).size(), c.rows);
    }
}

TEST(SmallGraphData, SparklineMapping)
{
    const QRectF box(0, 0, 40, 20);
    const SparklineSpots d = sparklineSpots(calculateRows({}));
    // The first year sits on the left edge, with value 0 half a pixel above the bottom. The last
    // total sits half a pixel below the top.
    const PlotMapping m = sparklineMapping(box, d, 1);
    EXPECT_EQ(m.map(1, 0), QPointF(0, 19.5));
    EXPECT_NEAR(m.map(d.totals.back()).y(), 0.5, 1e-9);
    EXPECT_EQ(m.map(20, 0).x(), 40);
    // One year: in the middle of the box.
    const PlotMapping one = sparklineMapping(box, sparklineSpots(calculateRows({3000, 1500, 1, 8})), 1);
    // A one-year graph puts its single x in the middle of the 40-pixel box.
    EXPECT_EQ(one.map(1, 0).x(), 20);
}

TEST(PieGeometry, RadiiOfThe160Box)
{
    // The hole is half of base, 35. The outer edge is hole + ring, 35 + 28 = 63. The touched ring
    // is 1.1 × 28 = 30.8, which gives a touched outer edge of 65.8.
    const PieRadii r = pieRadii(160, 0.5, 1.1);
    EXPECT_DOUBLE_EQ(r.base, 70);
    EXPECT_DOUBLE_EQ(r.hole, 35);
    EXPECT_NEAR(r.ring, 28, 1e-9);
    EXPECT_NEAR(r.touchedRing, 30.8, 1e-9);
    EXPECT_NEAR(r.outer(), 63, 1e-9);
    EXPECT_NEAR(r.touchedOuter(), 65.8, 1e-9);
    // NaN inputs must give an outer radius of 0, not NaN.
    const PieRadii bad = pieRadii(kNaN, kNaN, kNaN);
    EXPECT_EQ(bad.outer(), 0);
}

TEST(PieGeometry, SectionsOnlyForPositiveItems)
{
    const auto s = pieSections(defaultPie(), -90);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].title, "37.45 %");
    EXPECT_EQ(s[1].title, "62.55 %");
    EXPECT_DOUBLE_EQ(s[0].startDeg, -90);
    // The deposits take 360 × 33000 / 88117.25 ≈ 134.8 degrees, starting at −90, which is twelve
    // o'clock.
    EXPECT_NEAR(s[0].sweepDeg, 360 * 33000 / 88117.25, 1e-9);
    EXPECT_DOUBLE_EQ(s[1].startDeg, s[0].startDeg + s[0].sweepDeg);
    EXPECT_NEAR(s[0].sweepDeg + s[1].sweepDeg, 360, 1e-9);

    // Negative deposits (a negative yearly deposit), a zero and a NaN item get no section:
    // the one section left is item 3, and it takes the whole ring.
    seriePieCharts pie;
    pie.add("deposits", -1500, kAmber);
    pie.add("zero", 0);
    pie.add("nan", kNaN);
    pie.add("interest", 700, kLightGreen);
    const auto only = pieSections(pie, -90);
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only[0].item, 3);
    EXPECT_DOUBLE_EQ(only[0].sweepDeg, 360);

    seriePieCharts negative;
    negative.add("a", -5);
    EXPECT_TRUE(pieSections(negative, -90).empty());
}

TEST(PieGeometry, SectionUnderThePointer)
{
    const auto sections = pieSections(defaultPie(), -90);
    const PieRadii r = pieRadii(160, 0.5, 1.1);
    const QPointF c(80, 80);
    struct Case {
        const char* name;
        double radius, clock;
        int touched;
        int expected;
    };
    // Radius 49 is mid-ring, between 35 and 63, and deposits span clock 0 to about 134.8. 64.5 is
    // past the outer edge of 63 but within 65.8, so it counts only for the touched section.
    const Case cases[] = {
        {"deposits at 60 degrees", 49, 60, -1, 0},
        {"interest at 200 degrees", 49, 200, -1, 1},
        {"start of the first section", 49, 0.01, -1, 0},
        {"end of the ring, last section", 62.9, 359.9, -1, 1},
        {"in the hole", 30, 60, -1, -1},
        {"centre", 0, 0, -1, -1},
        {"outside the normal ring", 64.5, 200, -1, -1},
        {"inside the touched ring", 64.5, 200, 1, 1},
        {"touched ring is only the touched one's", 64.5, 60, 1, -1},
        {"beyond the touched ring", 66, 200, 1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(pieSectionAt(sections, r, c, atClock(c, k.radius, k.clock), k.touched), k.expected);
    }
}

TEST(PieGeometry, SectionShapesKeepTheGap)
{
    const QPointF c(80, 80);
    const auto s = pieSections(defaultPie(), -90);
    // Both shapes use the ring of 35 to 63 and pass 2 as the gap between neighbours.
    const QPainterPath first = pieSectionPath(c, 35, 63, s[0].startDeg, s[0].sweepDeg, 2);
    const QPainterPath second = pieSectionPath(c, 35, 63, s[1].startDeg, s[1].sweepDeg, 2);
    const double boundary = s[1].startDeg + 90; // clock degrees of the shared edge
    // On the shared edge: in neither; a pixel and a half to either side: in one.
    for (double radius : {36.0, 49.0, 62.0}) {
        SCOPED_TRACE(radius);
        const QPointF edge = atClock(c, radius, boundary);
        EXPECT_FALSE(first.contains(edge));
        EXPECT_FALSE(second.contains(edge));
        // 1.5 pixels of arc at this radius, in degrees: at 36 that is about 2.39, at 62 about
        // 1.39.
        const double side = 1.5 / radius * 180 / std::numbers::pi;
        EXPECT_TRUE(first.contains(atClock(c, radius, boundary - side)));
        EXPECT_TRUE(second.contains(atClock(c, radius, boundary + side)));
    }
    // 64 lies past the outer radius of 63, and 34 lies inside the hole of 35.
    EXPECT_FALSE(first.contains(atClock(c, 64, 60)));
    EXPECT_FALSE(first.contains(atClock(c, 34, 60)));

    // One section: the whole ring, no gap; the hole stays empty.
    const QPainterPath ring = pieSectionPath(c, 35, 63, -90, 360, 0);
    EXPECT_TRUE(ring.contains(atClock(c, 49, 0)));
    EXPECT_FALSE(ring.contains(c));
    // Narrower than the gap at its outer edge: nothing; a thin one ends in a point.
    EXPECT_TRUE(pieSectionPath(c, 35, 63, 0, 1.5, 2).isEmpty());
    const QPainterPath thin = pieSectionPath(c, 35, 63, 0, 3, 2);
    EXPECT_FALSE(thin.isEmpty());
    EXPECT_FALSE(thin.contains(pointAtAngle(c, 36, 1.5)));
    EXPECT_TRUE(thin.contains(pointAtAngle(c, 60, 1.5)));
}

TEST(PieGeometry, AnimatedSweepsAndTitles)
{
    const auto to = pieSections(defaultPie(), -90);
    // From no sections, each sweep grows linearly from 0 and each start follows the previous end.
    // Titles are the target's from the start.
    const auto grow = interpolateSections({}, to, 0.5, -90);
    EXPECT_NEAR(grow[0].sweepDeg, to[0].sweepDeg / 2, 1e-9);
    EXPECT_DOUBLE_EQ(grow[1].startDeg, -90 + grow[0].sweepDeg);
    EXPECT_EQ(grow[1].title, "62.55 %");

    seriePieCharts other;
    other.add("a", 1, kAmber);
    other.add("b", 1, kLightGreen);
    const auto swap = interpolateSections(pieSections(other, -90), to, 0.5, -90);
    // The old first sweep of 180 (two equal items) moves halfway to about 134.8.
    EXPECT_NEAR(swap[0].sweepDeg, (180 + to[0].sweepDeg) / 2, 1e-9);

    // Titles sit half way across the ring, at the middle of their section.
    const QPointF c(80, 80);
    const QPointF t = pieTitleCentre(c, 35, 28, to[0].startDeg, to[0].sweepDeg);
    // The title sits at hole + ring / 2, so 35 + 14 = 49, and with the touched ring 35 + 15.4 =
    // 50.4. Its angle is the middle of its section's sweep.
    EXPECT_NEAR(QLineF(c, t).length(), 49, 1e-9);
    EXPECT_NEAR(QLineF(c, pieTitleCentre(c, 35, 30.8, 0, 90)).length(), 50.4, 1e-9);
    EXPECT_NEAR(t.x(), atClock(c, 49, to[0].sweepDeg / 2).x(), 1e-9);
}
