/*
 * Two fixed-size widgets that draw small graphs of a compound-interest calculation. The sparkline
 * recalculates its rows from the stored values on every paint and turns them into deposit and
 * total points. When its values change, it animates from the points on screen to the new ones, and
 * an AnimationController repaints on each tick. The evolution graph builds stacked-area chart data
 * from the same rows and passes it to paintLinesArea, without animation. Each paint draws the
 * values it is given into a box, apart from the widget's stored ones.
 */
#include "calculator/charts/smallgraphs.h"

#include "calculator/charts/chartanimation.h"
#include "calculator/charts/chartpainting.h"
#include "core/ui/gfx.h"
#include "core/numbertext.h"

#include <QPainter>

namespace varnhold {

namespace {

QSize smallGraphSize()
{
    // Truncates the graph constants to whole pixels for the size hints.
    return {truncToInt(kSmallGraphWidth), truncToInt(kSmallGraphHeight)};
}

void paintSpotLine(QPainter& painter, const std::vector<QPointF>& dataPoints, const PlotMapping& mapping,
                   QRgb lineColor, QRgb areaColor, double lineWidth)
{
    if (dataPoints.empty())
        return;
    // The pixel y of the value 0: both the column and the area reach from the points to this line.
    const double baseY = mapping.map(0, 0).y();
    // A single point has no line to smooth, so it is drawn as a narrow column instead.
    if (dataPoints.size() == 1) {
        paintPointColumn(painter, mapping.map(dataPoints.front()), baseY, mapping.plot.width(), areaColor, lineColor,
                         lineWidth);
        return;
    }
    std::vector<QPointF> pixels;
    pixels.reserve(dataPoints.size());
    for (const QPointF& p : dataPoints)
        pixels.push_back(mapping.map(p));
    // The area is filled before the curve is stroked, so the line stays on top of it.
    fillArea(painter, smoothArea(pixels, baseY), areaColor);
    // Without this, drawPath would also fill the curve with whatever brush the painter holds.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(lineColor), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(smoothCurve(pixels));
}

} // namespace

// --- SparklineInterestEvolutionGraph ------------------------------------------------

SparklineInterestEvolutionGraph::SparklineInterestEvolutionGraph(const dataCompoundInterestValues& values,
                                                                 QWidget* parent)
    : QWidget(parent)
    , m_values(values)
    , m_animation(new AnimationController(ChartAnimation::durationMs(), this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A tick only repaints; paintEvent works out the shown points from the animation value.
    m_animation->ticked = [this](double) { update(); };
}

void SparklineInterestEvolutionGraph::setProps(const dataCompoundInterestValues& values)
{
    // Field by field: a NaN is a difference, so such a row is looked at again.
    if (values == m_values)
        return;
    // Taken before m_values changes: during a running animation these are the interpolated points,
    // so a new change starts from what is on screen instead of jumping.
    const SparklineSpots before = shownSpots();
    m_values = values;
    // Animates only between two drawable states; appearing from no rows or vanishing to none
    // switches straight over and halts any running animation.
    const bool animate = !before.totals.empty() && !spots().totals.empty();
    if (animate) {
        m_from = before;
        // Reset before forward, so a change in mid-run starts again from 0.
        m_animation->reset();
        m_animation->forward();
    } else {
        m_animation->halt();
    }
    // sizeHint depends on whether there are any rows, so the layout has to ask again.
    updateGeometry();
    update();
}

SparklineSpots SparklineInterestEvolutionGraph::spots() const
{
    // The rows are recalculated on every call; nothing is cached.
    return sparklineSpots(calculateRows(m_values));
}

SparklineSpots SparklineInterestEvolutionGraph::shownSpots() const
{
    SparklineSpots target = spots();
    if (!m_animation->isAnimating())
        return target;
    // t is the eased progress, 0 at the old points and 1 at the target.
    const double t = ChartAnimation::eased(m_animation->value());
    return {interpolateSpots(m_from.deposits, target.deposits, t), interpolateSpots(m_from.totals, target.totals, t)};
}

void SparklineInterestEvolutionGraph::paint(QPainter& painter, const QRectF& box,
                                            const dataCompoundInterestValues& values)
{
    // No animation here: the shown and the target points are the same.
    const SparklineSpots spots = sparklineSpots(calculateRows(values));
    paintSpots(painter, box, spots, spots);
}

void SparklineInterestEvolutionGraph::paintSpots(QPainter& painter, const QRectF& box, const SparklineSpots& shown,
                                                 const SparklineSpots& target)
{
    // No totals means no rows, so nothing is drawn.
    if (target.totals.empty())
        return;
    // The mapping comes from the target, not from the shown points, so the axes stay still while
    // the lines move towards them; the clip keeps any point outside that range inside the box.
    const PlotMapping mapping = sparklineMapping(box, target, lineWidth);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(box);
    // Totals first, the deposits over them.
    paintSpotLine(painter, shown.totals, mapping, totalColor, totalAreaColor, lineWidth);
    paintSpotLine(painter, shown.deposits, mapping, depositColor, depositAreaColor, lineWidth);
    painter.restore();
}

QSize SparklineInterestEvolutionGraph::sizeHint() const
{
    // Invalid values give no rows, so the widget asks for no space at all.
    return calculateRows(m_values).empty() ? QSize(0, 0) : smallGraphSize();
}

QSize SparklineInterestEvolutionGraph::minimumSizeHint() const
{
    return sizeHint();
}

void SparklineInterestEvolutionGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const SparklineSpots target = spots();
    // The box is the fixed graph size, not the widget's rect.
    const QRectF box(QPointF(0, 0), QSizeF(kSmallGraphWidth, kSmallGraphHeight));
    // Both branches draw with the same target mapping; only the animating one interpolates.
    if (m_animation->isAnimating())
        paintSpots(painter, box, shownSpots(), target);
    else
        paintSpots(painter, box, target, target);
}

// --- CompoundInterestEvolutionGraph -------------------------------------------------

CompoundInterestEvolutionGraph::CompoundInterestEvolutionGraph(const dataCompoundInterestValues& values,
                                                               QWidget* parent)
    : QWidget(parent)
    , m_values(values)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CompoundInterestEvolutionGraph::setProps(const dataCompoundInterestValues& values)
{
    // Only a repaint is needed, since this graph's size hint never changes.
    if (values == m_values)
        return;
    m_values = values;
    update();
}

LinesAreaChartData CompoundInterestEvolutionGraph::chartData(const dataCompoundInterestValues& values)
{
    // No axes, labels, paddings or margins: the areas fill the whole box.
    velqChartLinesArea chart(false, {.defaultLayoutMargin = false,
                                     .padding = {0, 0, 0, 0},
                                     .showAxisX = false,
                                     .showAxisY = false,
                                     .showLabelAxisX = false,
                                     .showLabelAxisY = false,
                                     .innerPadding = 0,
                                     .outerPadding = 0,
                                     .titlePadding = 0});
    const QString deposit = QStringLiteral("deposit");
    const QString interest = QStringLiteral("interest");
    // Each fill is its line colour at 0.8 opacity; the series name is matched again when the rows
    // are added.
    chart.series.addSerie(gfxColor::withOpacity(depositLineColor, 0.8), depositLineColor, deposit,
                          QStringLiteral("_labDeposit"));
    chart.series.addSerie(gfxColor::withOpacity(interestLineColor, 0.8), interestLineColor, interest,
                          QStringLiteral("_labInterest"));
    chart.legend.add(QStringLiteral("_labDeposit"), depositLineColor);
    chart.legend.add(QStringLiteral("_labInterest"), interestLineColor);

    // The graph is drawn without animation: the flag holds only during the refill.
    chart.animate = true;
    chart.series.clearSeries();
    const auto rows = calculateRows(values);
    // Each series gets one point per row by its name: deposit takes sumDeposits, and interest
    // takes sumInterests on its own.
    for (serieChartXY& s : chart.series.series) {
        s.points.reserve(rows.size());
        for (const auto& r : rows) {
            if (s.name == deposit)
                s.add(r.year, r.sumDeposits);
            else if (s.name == interest)
                s.add(r.year, r.sumInterests);
        }
    }
    chart.animate = false;
    return chart.chartData();
}

void CompoundInterestEvolutionGraph::paint(QPainter& painter, const QRectF& box,
                                           const dataCompoundInterestValues& values)
{
    // The chart data is built anew from freshly calculated rows on every paint.
    paintLinesArea(painter, box, chartData(values));
}

QSize CompoundInterestEvolutionGraph::sizeHint() const
{
    return smallGraphSize();
}

QSize CompoundInterestEvolutionGraph::minimumSizeHint() const
{
    return sizeHint();
}

void CompoundInterestEvolutionGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(kSmallGraphWidth, kSmallGraphHeight)), m_values);
}

} // namespace varnhold
