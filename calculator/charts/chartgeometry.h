#pragma once
// Where the chart painters put things, as pure functions of the data and a box: axis
// ranges and pixel positions, stacked areas, smooth curves, and the ring's sections,
// radii and hit test. The widgets only paint what these return.
#include "calculator/chartseries.h"
#include "calculator/compoundinterest.h"

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <functional>
#include <vector>

namespace varnhold {

// --- Axes --------------------------------------------------------------------------

// A value interval an axis maps onto pixels; never empty, never reversed.
struct AxisRange {
    double lo = 0;
    double hi = 1;

    bool operator==(const AxisRange&) const = default;
};

// The interval from lo to hi. Non-finite ends count as 0; an interval of one value is
// widened by 0.5 on each side, so a single year or a flat series still has a width.
AxisRange axisRange(double lo, double hi);

// Where `value` falls between the pixels p0 (at range.lo) and p1 (at range.hi). A
// non-finite value lands on p0.
double axisPixel(const AxisRange& range, double value, double p0, double p1);

// Data coordinates to pixels: x grows to the right, y upwards.
struct PlotMapping {
    QRectF plot;
    AxisRange x;
    AxisRange y;

    QPointF map(double dataX, double dataY) const;
    QPointF map(const QPointF& data) const { return map(data.x(), data.y()); }
};

// One axis tick as the painter draws it: value, label and pixel position along its axis.
struct PlacedTick {
    double value = 0;
    QString label;
    double pixel = 0;

    bool operator==(const PlacedTick&) const = default;
};

// --- Stacked areas -----------------------------------------------------------------

// One series laid on the ones before it, in data coordinates: at each x of the chart
// the area runs from lower to upper. A series without points has neither.
struct StackedSeries {
    std::vector<QPointF> lower;
    std::vector<QPointF> upper;
};

// Stacks the series in order over the distinct x of all of them. A series that has no
// point at some x adds 0 there; NaN and infinite y add 0 as well.
std::vector<StackedSeries> stackSeries(const seriesChartXY& series);

// The y interval the stacks and the ticks cover, always holding 0 (the areas' base). An
// all-zero chart gets 0 to 1, so its base stays at the bottom.
AxisRange stackedValueRange(const std::vector<StackedSeries>& stacks, const std::vector<chartTick>& ticks);

// The x interval of the stacks and ticks (widened when it is one value).
AxisRange stackedCategoryRange(const std::vector<StackedSeries>& stacks, const std::vector<chartTick>& ticks);

// Each series moved from `from` towards `to` by t (0: from, 1: to), with the series and
// x of `to`. A point finds its old value by series position and x; a new one rises from 0.
seriesChartXY interpolateSeries(const seriesChartXY& from, const seriesChartXY& to, double t);

// True when both hold the same series with the same points and colours.
bool sameSeries(const seriesChartXY& a, const seriesChartXY& b);

// --- Stacked-area chart layout ------------------------------------------------------

struct LinesAreaLayoutInput {
    std::vector<chartTick> ticksX;
    std::vector<chartTick> ticksY;
    // The chart's own margins round the plot; false: none.
    bool margins = true;
    // Label metrics of the axis font (a function, so tests need no fonts).
    std::function<double(const QString&)> textWidth;
    double textHeight = 0;
};

struct LinesAreaLayout {
    QRectF plot;
    PlotMapping mapping;
    std::vector<PlacedTick> ticksX; // pixel = x of the tick; duplicates dropped
    std::vector<PlacedTick> ticksY; // pixel = y of the tick; duplicates dropped
    std::vector<StackedSeries> stacks;
};

// The chart's own margins when it keeps them: room for the last category label on the
// right and for the top value label above the plot.
inline constexpr double kLinesAreaMarginTop = 8;
inline constexpr double kLinesAreaMarginRight = 12;
// Between a label and the plot.
inline constexpr double kLinesAreaLabelGap = 4;

// Lays out the plot in `box`: the value labels take the left, the category labels the
// bottom, then the margins; the ranges hold every stack and tick.
LinesAreaLayout layoutLinesArea(const QRectF& box, const seriesChartXY& series, const LinesAreaLayoutInput& input);

// Ticks with one entry per value, in first-seen order (the tick lists repeat values).
std::vector<chartTick> distinctTicks(const std::vector<chartTick>& ticks);

// The closed outline of a stacked area: along the upper edge, back along the lower.
QPolygonF stackedAreaPolygon(const StackedSeries& stack, const PlotMapping& mapping);

// --- Small graphs --------------------------------------------------------------------

// A smooth curve through the pixel points (cubic pieces, tangents from the neighbours);
// one point gives a path of one point.
QPainterPath smoothCurve(const std::vector<QPointF>& points);

// The curve closed down to the pixel line baseY, so the fill follows the drawn curve.
QPainterPath smoothArea(const std::vector<QPointF>& points, double baseY);

// The sparkline's two lists, in data coordinates: (year, sumDeposits) and
// (year, sumDeposits + sumInterests).
struct SparklineSpots {
    std::vector<QPointF> deposits;
    std::vector<QPointF> totals;
};
SparklineSpots sparklineSpots(const std::vector<dataCompoundInterestTableRow>& rows);

// The rows of a calculation of a copy of `values`: empty when they are invalid (at most
// the engine's capped year count otherwise). Nothing outside the call is kept.
std::vector<dataCompoundInterestTableRow> calculateRows(const dataCompoundInterestValues& values);

// The sparkline's mapping in `box`: x over the years, y from 0 (or the lowest value) to
// the highest; half a line width kept free at the top and bottom.
PlotMapping sparklineMapping(const QRectF& box, const SparklineSpots& spots, double lineWidth);

// `to` with each y moved from the `from` point of the same x by t; new x rise from 0.
std::vector<QPointF> interpolateSpots(const std::vector<QPointF>& from, const std::vector<QPointF>& to, double t);

// --- Ring chart ----------------------------------------------------------------------

struct PieRadii {
    double base = 0;
    double hole = 0;        // the centre's empty disc
    double ring = 0;        // a section's width
    double touchedRing = 0; // the touched section's width

    double outer() const { return hole + ring; }
    double touchedOuter() const { return hole + touchedRing; }
};

// From the box side: the base radius is 7/16 of the side (70 in a 160 box); the hole is
// base x centerSpaceRatio; the ring leaves room for the touched growth,
// base - hole - (base x touchedRatio - base), and grows by touchedRatio when touched.
PieRadii pieRadii(double size, double centerSpaceRatio, double touchedRatio);

struct PieSection {
    int item = 0; // position of the item in the pie data
    double value = 0;
    QRgb color = 0;
    QString title; // the item's rate as a text, "37.45 %"
    double startDeg = 0; // screen degrees: 0 at three o'clock, growing clockwise
    double sweepDeg = 0;
};

// One section per item whose value is above 0 (0, negative and NaN get none), in item
// order, each sweeping its share of the positive values, the first from startDegreeOffset.
std::vector<PieSection> pieSections(const seriePieCharts& pie, double startDegreeOffset);

// `to` with each sweep moved from the sweep of the section at the same position in
// `from` (0 for a new one) by t, the starts following one another from startDegreeOffset.
std::vector<PieSection> interpolateSections(const std::vector<PieSection>& from, const std::vector<PieSection>& to,
                                            double t, double startDegreeOffset);

// The section under `point` (its position in `sections`), or -1: between the hole and
// the section's outer edge (the touched one's is further out), within its angles.
int pieSectionAt(const std::vector<PieSection>& sections, const PieRadii& radii, const QPointF& centre,
                 const QPointF& point, int touchedIndex);

// A ring section between the two radii, its straight edges moved in so that neighbours
// stay `gap` pixels apart. A full turn is a whole ring without a gap.
QPainterPath pieSectionPath(const QPointF& centre, double inner, double outer, double startDeg, double sweepDeg,
                            double gap);

// Where a section's title is centred: half way across its ring, at its middle angle.
QPointF pieTitleCentre(const QPointF& centre, double inner, double ringWidth, double startDeg, double sweepDeg);

// A point at `radius` from `centre` at screen degrees.
QPointF pointAtAngle(const QPointF& centre, double radius, double degrees);

} // namespace varnhold
