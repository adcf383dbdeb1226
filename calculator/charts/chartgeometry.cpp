/*
 * Pure geometry for the charts. It derives axis ranges, maps data to plot pixels, stacks series
 * into bands, and interpolates data between two states for animation. It also smooths the small
 * curves and builds ring-chart sections with hit testing. Non-finite inputs are mostly replaced by
 * 0 before they reach a range or a pixel. layoutLinesArea and sparklineMapping produce the
 * PlotMapping that map and stackedAreaPolygon then use, so the shapes and the tick positions share
 * the same ranges.
 */
#include "calculator/charts/chartgeometry.h"

#include "core/stringutils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varnhold {

namespace {

double finiteOr0(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

double lerp(double from, double to, double t)
{
    // A non-finite end counts as 0, so an animation from or to NaN starts or lands at 0.
    return finiteOr0(from) + (finiteOr0(to) - finiteOr0(from)) * t;
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// A value interval that holds 0, as the areas' base does; flat at 0 it becomes 0 to 1.
AxisRange valueRangeFrom0(double lo, double hi)
{
    // Example: values 3 to 8 give 0 to 8, and -2 to -1 give -2 to 0.
    lo = std::min(0.0, finiteOr0(lo));
    hi = std::max(0.0, finiteOr0(hi));
    if (lo == hi)
        return {0, 1};
    return axisRange(lo, hi);
}

} // namespace

// --- Axes --------------------------------------------------------------------------

AxisRange axisRange(double lo, double hi)
{
    lo = finiteOr0(lo);
    hi = finiteOr0(hi);
    if (hi < lo)
        std::swap(lo, hi);
    // Example: lo = hi = 3 gives 2.5 to 3.5; lo = hi = 1e12 gives a half width of 1000.
    if (lo == hi) {
        // Relative for large values, where 0.5 would vanish in the rounding.
        const double w = std::max(0.5, std::abs(lo) * 1e-9);
        return {lo - w, hi + w};
    }
    return {lo, hi};
}

double axisPixel(const AxisRange& range, double value, double p0, double p1)
{
    const double t = (value - range.lo) / (range.hi - range.lo);
    // A range of zero or non-finite width makes t non-finite, and the value then lands on p0.
    // Example: range 0 to 10, value 5 and pixels 100 to 300 give 200.
    if (!std::isfinite(t))
        return p0;
    return p0 + (p1 - p0) * t;
}

QPointF PlotMapping::map(double dataX, double dataY) const
{
    // The y axis runs from the plot's bottom to its top, so larger values are drawn higher.
    return {axisPixel(x, dataX, plot.left(), plot.right()), axisPixel(y, dataY, plot.bottom(), plot.top())};
}

// --- Stacked areas -----------------------------------------------------------------

std::vector<StackedSeries> stackSeries(const seriesChartXY& series)
{
    // xs must be ascending for lower_bound. A point whose x is not in xs is dropped, and several
    // points at one x add up.
    const std::vector<double> xs = series.getValuesX();
    std::vector<double> base(xs.size(), 0.0);
    std::vector<StackedSeries> stacks;
    stacks.reserve(series.series.size());
    for (const serieChartXY& s : series.series) {
        StackedSeries stack;
        // An empty series yields empty edges and leaves base unchanged, but still takes its index
        // in the result.
        if (!s.points.empty()) {
            std::vector<double> y(xs.size(), 0.0);
            for (const dataChartXY& p : s.points) {
                const auto it = std::lower_bound(xs.begin(), xs.end(), double(p.x));
                if (it != xs.end() && *it == double(p.x))
                    y[size_t(it - xs.begin())] += finiteOr0(p.y);
            }
            stack.lower.reserve(xs.size());
            stack.upper.reserve(xs.size());
            for (size_t i = 0; i < xs.size(); ++i) {
                stack.lower.emplace_back(xs[i], base[i]);
                // base carries the running top of the series so far. Example: y 2 and then y 3 at
                // one x give the bands 0 to 2 and 2 to 5.
                base[i] += y[i];
                stack.upper.emplace_back(xs[i], base[i]);
            }
        }
        stacks.push_back(std::move(stack));
    }
    return stacks;
}

AxisRange stackedValueRange(const std::vector<StackedSeries>& stacks, const std::vector<chartTick>& ticks)
{
    // Starting both at 0 keeps 0 in the range, matching the base of the first band.
    double lo = 0, hi = 0;
    for (const StackedSeries& s : stacks)
        for (const auto* edge : {&s.lower, &s.upper})
            for (const QPointF& p : *edge) {
                lo = std::min(lo, p.y());
                hi = std::max(hi, p.y());
            }
    for (const chartTick& t : ticks) {
        lo = std::min(lo, finiteOr0(t.value));
        hi = std::max(hi, finiteOr0(t.value));
    }
    return valueRangeFrom0(lo, hi);
}

AxisRange stackedCategoryRange(const std::vector<StackedSeries>& stacks, const std::vector<chartTick>& ticks)
{
    bool any = false;
    double lo = 0, hi = 0;
    auto take = [&](double v) {
        if (!std::isfinite(v))
            return;
        // The first finite value seeds both ends; with no finite values, axisRange(0, 0) gives
        // -0.5 to 0.5.
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    };
    for (const StackedSeries& s : stacks)
        for (const QPointF& p : s.upper)
            take(p.x());
    for (const chartTick& t : ticks)
        take(t.value);
    return axisRange(lo, hi);
}

seriesChartXY interpolateSeries(const seriesChartXY& from, const seriesChartXY& to, double t)
{
    // The result takes its series, points and styling from `to`; only the y values move.
    seriesChartXY result = to;
    for (size_t i = 0; i < result.series.size(); ++i) {
        // Series are matched by index, and one with no counterpart in `from` grows from 0.
        const std::vector<dataChartXY>* old = i < from.series.size() ? &from.series[i].points : nullptr;
        for (dataChartXY& p : result.series[i].points) {
            // A point absent from the old series starts at 0; when several old points share its x,
            // the last one wins.
            double before = 0;
            if (old)
                for (const dataChartXY& q : *old)
                    if (q.x == p.x)
                        before = q.y;
            p.y = lerp(before, p.y, t);
        }
    }
    return result;
}

bool sameSeries(const seriesChartXY& a, const seriesChartXY& b)
{
    if (a.series.size() != b.series.size())
        return false;
    for (size_t i = 0; i < a.series.size(); ++i) {
        const serieChartXY& s = a.series[i];
        const serieChartXY& r = b.series[i];
        if (s.name != r.name || s.label != r.label || s.lineColor != r.lineColor || s.areaColor != r.areaColor
            || s.points.size() != r.points.size())
            return false;
        for (size_t k = 0; k < s.points.size(); ++k)
            if (s.points[k].x != r.points[k].x || !(s.points[k].y == r.points[k].y))
                return false;
    }
    return true;
}

// --- Stacked-area chart layout ------------------------------------------------------

std::vector<chartTick> distinctTicks(const std::vector<chartTick>& ticks)
{
    std::vector<chartTick> out;
    for (const chartTick& t : ticks)
        if (std::none_of(out.begin(), out.end(), [&](const chartTick& o) { return o.value == t.value; }))
            out.push_back(t);
    return out;
}

LinesAreaLayout layoutLinesArea(const QRectF& box, const seriesChartXY& series, const LinesAreaLayoutInput& input)
{
    LinesAreaLayout layout;
    const std::vector<chartTick> ticksX = distinctTicks(input.ticksX);
    const std::vector<chartTick> ticksY = distinctTicks(input.ticksY);
    layout.stacks = stackSeries(series);

    double labelsLeft = 0;
    for (const chartTick& t : ticksY)
        if (!t.label.isEmpty() && input.textWidth)
            labelsLeft = std::max(labelsLeft, input.textWidth(t.label) + kLinesAreaLabelGap);
    const bool labelsX = std::any_of(ticksX.begin(), ticksX.end(), [](const chartTick& t) { return !t.label.isEmpty(); });
    const double labelsBottom = labelsX ? input.textHeight + kLinesAreaLabelGap : 0;
    const double top = input.margins ? kLinesAreaMarginTop : 0;
    const double right = input.margins ? kLinesAreaMarginRight : 0;

    QRectF plot = box.adjusted(labelsLeft, top, -right, -labelsBottom);
    // Width and height clamp to 0 when labels and margins exceed the box.
    plot.setWidth(std::max(0.0, plot.width()));
    plot.setHeight(std::max(0.0, plot.height()));
    layout.plot = plot;
    layout.mapping = {plot, stackedCategoryRange(layout.stacks, ticksX), stackedValueRange(layout.stacks, ticksY)};
    for (const chartTick& t : ticksX)
        layout.ticksX.push_back({t.value, t.label, layout.mapping.map(t.value, 0).x()});
    for (const chartTick& t : ticksY)
        layout.ticksY.push_back({t.value, t.label, layout.mapping.map(0, t.value).y()});
    return layout;
}

QPolygonF stackedAreaPolygon(const StackedSeries& stack, const PlotMapping& mapping)
{
    QPolygonF polygon;
    polygon.reserve(qsizetype(stack.upper.size() + stack.lower.size()));
    // The upper edge runs left to right and the lower edge right to left, closing one band as a
    // single polygon.
    for (const QPointF& p : stack.upper)
        polygon << mapping.map(p);
    for (auto it = stack.lower.rbegin(); it != stack.lower.rend(); ++it)
        polygon << mapping.map(*it);
    return polygon;
}

// --- Small graphs --------------------------------------------------------------------

QPainterPath smoothCurve(const std::vector<QPointF>& points)
{
    QPainterPath path;
    // An empty list gives an empty path, and a single point gives only a moveTo.
    if (points.empty())
        return path;
    path.moveTo(points.front());
    const size_t n = points.size();
    // Each piece from p1 to p2 is a cubic Bezier with Catmull-Rom tangents divided by 6; at the
    // ends the missing neighbour repeats the end point.
    for (size_t i = 0; i + 1 < n; ++i) {
        const QPointF& p0 = points[i == 0 ? 0 : i - 1];
        const QPointF& p1 = points[i];
        const QPointF& p2 = points[i + 1];
        const QPointF& p3 = points[i + 2 < n ? i + 2 : n - 1];
        QPointF c1 = p1 + (p2 - p0) / 6.0;
        QPointF c2 = p2 - (p3 - p1) / 6.0;
        // Control points kept within the piece's own heights: the curve never swings
        // above its higher end or below its lower one (no bulge past the box or base).
        const double lo = std::min(p1.y(), p2.y());
        const double hi = std::max(p1.y(), p2.y());
        // Example: p1.y 10, p2.y 20 and c1.y 25 give c1.y 20.
        c1.setY(std::clamp(c1.y(), lo, hi));
        c2.setY(std::clamp(c2.y(), lo, hi));
        path.cubicTo(c1, c2, p2);
    }
    return path;
}

QPainterPath smoothArea(const std::vector<QPointF>& points, double baseY)
{
    QPainterPath path = smoothCurve(points);
    if (points.empty())
        return path;
    // The curve is closed down to baseY at both ends, making the filled area under the line.
    path.lineTo(points.back().x(), baseY);
    path.lineTo(points.front().x(), baseY);
    path.closeSubpath();
    return path;
}

SparklineSpots sparklineSpots(const std::vector<dataCompoundInterestTableRow>& rows)
{
    SparklineSpots spots;
    spots.deposits.reserve(rows.size());
    spots.totals.reserve(rows.size());
    for (const auto& r : rows) {
        spots.deposits.emplace_back(r.year, r.sumDeposits);
        // The totals are the deposits plus the interest of the same year.
        spots.totals.emplace_back(r.year, r.sumDeposits + r.sumInterests);
    }
    return spots;
}

std::vector<dataCompoundInterestTableRow> calculateRows(const dataCompoundInterestValues& values)
{
    dataCompoundInterestDatas datas;
    // Runs the compound-interest calculation on a new data object and moves its rows out.
    datas.values->update(values);
    datas.calculation();
    return std::move(datas.rows);
}

PlotMapping sparklineMapping(const QRectF& box, const SparklineSpots& spots, double lineWidth)
{
    bool any = false;
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    for (const auto* list : {&spots.deposits, &spots.totals})
        for (const QPointF& p : *list) {
            // The x range is seeded by the first point, while the y range always keeps 0 so the
            // areas have a base.
            xlo = any ? std::min(xlo, p.x()) : p.x();
            xhi = any ? std::max(xhi, p.x()) : p.x();
            ylo = std::min(ylo, finiteOr0(p.y()));
            yhi = std::max(yhi, finiteOr0(p.y()));
            any = true;
        }
    // Top and bottom move in by half the line width, so a thick line at the extremes is not cut
    // off. Example: a width of 4 insets 2 on each side.
    const double inset = std::max(0.0, lineWidth / 2);
    QRectF plot = box.adjusted(0, inset, 0, -inset);
    plot.setHeight(std::max(0.0, plot.height()));
    return {plot, axisRange(xlo, xhi), valueRangeFrom0(ylo, yhi)};
}

std::vector<QPointF> interpolateSpots(const std::vector<QPointF>& from, const std::vector<QPointF>& to, double t)
{
    std::vector<QPointF> out;
    out.reserve(to.size());
    for (const QPointF& p : to) {
        double before = 0;
        for (const QPointF& q : from)
            if (q.x() == p.x())
                before = q.y();
        out.emplace_back(p.x(), lerp(before, p.y(), t));
    }
    return out;
}

// --- Ring chart ----------------------------------------------------------------------

PieRadii pieRadii(double size, double centerSpaceRatio, double touchedRatio)
{
    PieRadii r;
    // Example: size 160 gives base 70, and a centre ratio of 0.5 gives hole 35. A touched ratio of
    // 1.1 takes base * (1.1 - 1) = 7 off the ring, leaving 28, and gives touchedRing 30.8.
    r.base = std::max(0.0, finiteOr0(size)) * 7.0 / 16.0;
    r.hole = std::max(0.0, r.base * finiteOr0(centerSpaceRatio));
    r.ring = std::max(0.0, r.base - r.hole - (r.base * finiteOr0(touchedRatio) - r.base));
    r.touchedRing = r.ring * std::max(0.0, finiteOr0(touchedRatio));
    return r;
}

std::vector<PieSection> pieSections(const seriePieCharts& pie, double startDegreeOffset)
{
    double total = 0;
    for (const dataPieCharts& item : pie.items)
        if (item.value > 0)
            total += item.value;
    std::vector<PieSection> sections;
    double start = startDegreeOffset;
    for (size_t i = 0; i < pie.items.size(); ++i) {
        const dataPieCharts& item = pie.items[i];
        if (!(item.value > 0))
            continue;
        // Example: values 1 and 3 with offset -90 give a section from -90 sweeping 90 and one from
        // 0 sweeping 270.
        const double sweep = finiteOr0(item.value / total * 360.0);
        // The index keeps the item's position in pie.items, so it stays right when earlier items
        // are skipped.
        sections.push_back({int(i), item.value, item.color, Strings::formatRateToString(item.rate), start, sweep});
        start += sweep;
    }
    return sections;
}

std::vector<PieSection> interpolateSections(const std::vector<PieSection>& from, const std::vector<PieSection>& to,
                                            double t, double startDegreeOffset)
{
    std::vector<PieSection> out = to;
    double start = startDegreeOffset;
    for (size_t i = 0; i < out.size(); ++i) {
        // Sections are matched by position, and one new in `to` sweeps out from 0. Starts are
        // recomputed from the running sum, so no gaps open during the change.
        const double before = i < from.size() ? from[i].sweepDeg : 0.0;
        out[i].startDeg = start;
        out[i].sweepDeg = std::max(0.0, lerp(before, to[i].sweepDeg, t));
        start += out[i].sweepDeg;
    }
    return out;
}

QPointF pointAtAngle(const QPointF& centre, double radius, double deg)
{
    const double a = radians(deg);
    // With screen y pointing down, increasing degrees turn clockwise, and 0 points right.
    return {centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a)};
}

int pieSectionAt(const std::vector<PieSection>& sections, const PieRadii& radii, const QPointF& centre,
                 const QPointF& point, int touchedIndex)
{
    const QPointF d = point - centre;
    const double distance = std::hypot(d.x(), d.y());
    // Written negated so a NaN distance also misses; points inside the hole hit nothing.
    if (!(distance >= radii.hole))
        return -1;
    const double angle = degrees(std::atan2(d.y(), d.x()));
    for (size_t i = 0; i < sections.size(); ++i) {
        const PieSection& s = sections[i];
        // The touched section is tested against its larger outer radius, so it stays hittable
        // where it sticks out.
        const double outer = int(i) == touchedIndex ? radii.touchedOuter() : radii.outer();
        if (distance > outer)
            continue;
        double rel = std::fmod(angle - s.startDeg, 360.0);
        if (rel < 0)
            rel += 360.0;
        if (rel < s.sweepDeg)
            return int(i);
    }
    return -1;
}

QPainterPath pieSectionPath(const QPointF& centre, double inner, double outer, double startDeg, double sweepDeg,
                            double gap)
{
    QPainterPath path;
    if (!(sweepDeg > 0) || !(outer > inner))
        return path;
    auto square = [&](double r) { return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r); };
    // A full sweep draws a ring with odd-even fill, so the inner circle cuts the hole; no gap is
    // applied.
    if (sweepDeg >= 360.0 - 1e-9) {
        path.setFillRule(Qt::OddEvenFill);
        path.addEllipse(square(outer));
        if (inner > 0)
            path.addEllipse(square(inner));
        return path;
    }
    // Each straight edge moves in by half the gap, parallel to its ray: at radius r that
    // is asin(half / r) degrees.
    const double half = std::max(0.0, gap / 2);
    // Example: a gap of 4 at radius 100 moves each edge by asin(2 / 100), about 1.15 degrees. A
    // radius no larger than half gives 90.
    auto inset = [&](double r) { return r > half ? degrees(std::asin(half / r)) : 90.0; };
    const double a0o = startDeg + inset(outer);
    const double a1o = startDeg + sweepDeg - inset(outer);
    if (!(a1o > a0o))
        return path; // thinner than the gap
    // Qt's arcs turn counter-clockwise for positive angles; screen degrees turn clockwise.
    path.arcMoveTo(square(outer), -a0o);
    path.arcTo(square(outer), -a0o, -(a1o - a0o));
    const double a0i = startDeg + inset(inner);
    const double a1i = startDeg + sweepDeg - inset(inner);
    if (inner > 0 && a1i > a0i) {
        path.lineTo(pointAtAngle(centre, inner, a1i));
        path.arcTo(square(inner), -a1i, a1i - a0i);
    } else {
        // The two moved edges meet before the hole: the section ends in a point on its
        // middle ray.
        const double apex = half / std::sin(radians(sweepDeg / 2));
        // Example: half 2 and sweep 60 give an apex at radius 4.
        path.lineTo(pointAtAngle(centre, std::max(0.0, apex), startDeg + sweepDeg / 2));
    }
    path.closeSubpath();
    return path;
}

QPointF pieTitleCentre(const QPointF& centre, double inner, double ringWidth, double startDeg, double sweepDeg)
{
    // The title sits halfway across the ring, at the middle of the section's sweep.
    return pointAtAngle(centre, inner + ringWidth / 2, startDeg + sweepDeg / 2);
}

} // namespace varnhold
