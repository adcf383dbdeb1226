/*
 * Lays out and paints the stacked-area chart, and holds the three pieces that show it: a settings
 * object, an outer widget with the legend, and the plot inside it. The settings object turns its
 * series, explicit ticks and axis flags into a LinesAreaChartData, and widget() pushes that data,
 * with height, width, padding and legend, into one velqChartLinesAreaWidget it creates on first
 * use. The outer widget sizes the plot, refreshes the legend only when its items or visibility
 * change, and passes the data on. The plot keeps the last data and the series it animates from,
 * and each paint calls paintLinesArea with either the data's series or an interpolated frame.
 */
#include "calculator/charts/velqchartlinesarea.h"

#include "calculator/charts/chartanimation.h"
#include "calculator/charts/chartpainting.h"
#include "components/vqlegend.h"
#include "core/numberformat.h"
#include "core/ui/gfx.h"
#include "core/numbertext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace varnhold {

namespace {

const QFont& labelFont()
{
    // Function-local static: the font is built once on first use and shared by layout and
    // painting, so labels are measured and drawn with the same metrics.
    static const QFont font = fontAtPixelSize(kLinesAreaLabelFontSize);
    return font;
}

// Widgets take whole pixels: each side rounded, through the safe cut.
QMargins wholeMargins(const QMarginsF& m)
{
    // Each side is rounded, cut to int, then clamped at 0; for example 2.5 becomes 3 and -1.4
    // becomes -1, then 0.
    auto whole = [](double v) { return std::max(0, truncToInt(std::round(v))); };
    return {whole(m.left()), whole(m.top()), whole(m.right()), whole(m.bottom())};
}

// True when at least one tick has a non-empty label; ticks without labels still place guides and
// layout positions.
bool anyLabel(const std::vector<chartTick>& ticks)
{
    return std::any_of(ticks.begin(), ticks.end(), [](const chartTick& t) { return !t.label.isEmpty(); });
}

} // namespace

LinesAreaLayout linesAreaLayout(const QRectF& box, const LinesAreaChartData& data)
{
    // Bare charts (the small graphs, by the thousand) need no font metrics.
    if (!anyLabel(data.ticksX) && !anyLabel(data.ticksY))
        return layoutLinesArea(box, data.series, {data.ticksX, data.ticksY, data.margins, nullptr, 0});
    const QFontMetricsF metrics(labelFont());
    return layoutLinesArea(box, data.series,
                           {data.ticksX, data.ticksY, data.margins,
                            [&metrics](const QString& text) { return metrics.horizontalAdvance(text); },
                            metrics.height()});
}

void paintLinesArea(QPainter& painter, const QRectF& box, const LinesAreaChartData& data,
                    const seriesChartXY* animatedSeries)
{
    // The layout is always computed from the target series, so the axes and mapping stay those of
    // the data; with a frame, only the stacks are rebuilt from it and drawn on that fixed mapping.
    LinesAreaLayout layout = linesAreaLayout(box, data);
    const seriesChartXY& drawn = animatedSeries ? *animatedSeries : data.series;
    if (animatedSeries)
        layout.stacks = stackSeries(drawn);
    const PlotMapping& mapping = layout.mapping;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Faint guides at the value ticks; the axes themselves draw no line.
    painter.setPen(QPen(QColor::fromRgba(kLinesAreaGridColor), 1));
    for (const PlacedTick& t : layout.ticksY)
        painter.drawLine(QPointF(layout.plot.left(), t.pixel), QPointF(layout.plot.right(), t.pixel));

    {
        painter.save();
        // A frame of the bounce may reach past the axes for a moment.
        const double w = kLinesAreaLineWidth;
        // The clip is the plot widened by one line width on every side, so a line on the plot's
        // edge is drawn whole while overshoot further out is cut.
        painter.setClipRect(layout.plot.adjusted(-w, -w, w, w));
        // The areas first, then every line over them: each band's edges lie under a line.
        const size_t n = std::min(layout.stacks.size(), drawn.series.size());
        for (size_t i = 0; i < n; ++i) {
            const StackedSeries& stack = layout.stacks[i];
            const serieChartXY& serie = drawn.series[i];
            // A single point cannot make a polygon, so it is drawn as a column as wide as the
            // plot, from its lower to its upper value, with its own line.
            if (stack.upper.size() == 1) {
                paintPointColumn(painter, mapping.map(stack.upper.front()), mapping.map(stack.lower.front()).y(),
                                 mapping.plot.width(), serie.areaColor, serie.lineColor, kLinesAreaLineWidth);
            } else if (!stack.upper.empty()) {
                QPainterPath area;
                area.addPolygon(stackedAreaPolygon(stack, mapping));
                area.closeSubpath();
                fillArea(painter, area, serie.areaColor);
            }
        }
        // Cleared so the polylines below are stroked only, not filled.
        painter.setBrush(Qt::NoBrush);
        for (size_t i = 0; i < n; ++i) {
            const StackedSeries& stack = layout.stacks[i];
            // Stacks of fewer than two points get no polyline: the single-point ones already drew
            // their line as a column.
            if (stack.upper.size() < 2)
                continue;
            QPolygonF line;
            line.reserve(qsizetype(stack.upper.size()));
            for (const QPointF& p : stack.upper)
                line << mapping.map(p);
            painter.setPen(QPen(QColor::fromRgba(drawn.series[i].lineColor), kLinesAreaLineWidth, Qt::SolidLine,
                                Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(line);
        }
        painter.restore();
    }

    // Nothing else to draw without labels; the restore here keeps the outer save balanced on this
    // early return.
    if (!anyLabel(data.ticksX) && !anyLabel(data.ticksY)) {
        painter.restore();
        return;
    }
    painter.setFont(labelFont());
    painter.setPen(QColor::fromRgba(kLinesAreaLabelColor));
    const QFontMetricsF metrics(labelFont());
    const double h = metrics.height();
    for (const PlacedTick& t : layout.ticksY) {
        if (t.label.isEmpty())
            continue;
        // Value labels are right-aligned in the strip between the box's left edge and the plot,
        // minus the gap, centred on the tick's pixel.
        const QRectF r(box.left(), t.pixel - h / 2, layout.plot.left() - box.left() - kLinesAreaLabelGap, h);
        painter.drawText(r, Qt::AlignRight | Qt::AlignVCenter, t.label);
    }
    for (const PlacedTick& t : layout.ticksX) {
        if (t.label.isEmpty())
            continue;
        const double w = metrics.horizontalAdvance(t.label);
        // Category labels are centred on the tick's pixel, one gap below the plot.
        const QRectF r(t.pixel - w / 2, layout.plot.bottom() + kLinesAreaLabelGap, w, h);
        painter.drawText(r, Qt::AlignCenter, t.label);
    }
    painter.restore();
}

// --- velqChartLinesArea -------------------------------------------------------------

velqChartLinesArea::velqChartLinesArea(bool legendVisible, const velqChartLinesAreaProps& props)
    : legendVisible(legendVisible)
    , defaultLayoutMargin(props.defaultLayoutMargin)
    , padding(props.padding)
    , showAxisX(props.showAxisX)
    , showAxisY(props.showAxisY)
    , showLabelAxisX(props.showLabelAxisX)
    , showLabelAxisY(props.showLabelAxisY)
    , innerPadding(props.innerPadding)
    , outerPadding(props.outerPadding)
    , titlePadding(props.titlePadding)
{
}

std::vector<chartTick> velqChartLinesArea::chartTickSpecX() const
{
    if (!showAxisX)
        return {};
    const std::vector<double> values = series.getValuesX();
    // For example 25 years give 2.5, rounded up to a step of 3.
    const int step = truncToInt(double(Numeric::roundUpToInt(double(values.size()) / 10)));
    return chartsTicks::getNumListTickSpec(showLabelAxisX, step, values);
}

std::vector<chartTick> velqChartLinesArea::chartTickSpecY() const
{
    if (!showAxisY)
        return {};
    // Without explicit ticks, the values come from the stacked sums' maximum and minimum.
    if (ticksY.empty())
        return chartsTicks::getNumTickSpec(0 + series.getSumMaxY(), 0 + series.getSumMinY(), showLabelAxisY);
    std::vector<chartTick> ticks;
    // Explicit ticks carry empty labels, so a chart with only these and no labelled category ticks
    // draws no text at all.
    for (double v : ticksY)
        ticks.push_back({v, QString()});
    return ticks;
}

LinesAreaChartData velqChartLinesArea::chartData() const
{
    return {series, chartTickSpecX(), chartTickSpecY(), defaultLayoutMargin};
}

velqChartLinesAreaWidget* velqChartLinesArea::widget(double height, std::optional<double> width, QWidget* parent)
{
    // m_widget is a QPointer, so once the widget is destroyed it reads null and the next call
    // creates a new one; `parent` matters only on that creating call.
    if (!m_widget)
        m_widget = new velqChartLinesAreaWidget(parent);
    m_widget->setProps({chartData(), animate, height, width, padding, legend, legendVisible});
    return m_widget;
}

// --- velqChartLinesAreaPlot ---------------------------------------------------------

velqChartLinesAreaPlot::velqChartLinesAreaPlot(QWidget* parent)
    : QWidget(parent)
    , m_animation(new AnimationController(ChartAnimation::durationMs(), this))
{
    // Each tick only schedules a repaint; the frame is read from the controller again when
    // painting.
    m_animation->ticked = [this](double) { update(); };
}

seriesChartXY velqChartLinesAreaPlot::shownSeries() const
{
    if (!m_animation->isAnimating())
        return m_data.series;
    return interpolateSeries(m_from, m_data.series, ChartAnimation::eased(m_animation->value()));
}

void velqChartLinesAreaPlot::setData(const LinesAreaChartData& data, bool animate)
{
    // Identical series neither restart nor halt an animation, so a rebuild with the same data does
    // not replay it.
    const bool changed = !sameSeries(data.series, m_data.series);
    if (changed && animate) {
        // Taken before m_data is replaced and from what is on screen, so a change during an
        // animation starts from the current frame instead of jumping.
        m_from = shownSeries();
        m_data = data;
        m_animation->reset();
        m_animation->forward();
    } else {
        // A change without animation stops any running one so the next paint shows the new data
        // directly.
        if (changed)
            m_animation->halt();
        m_data = data;
    }
    update();
}

void velqChartLinesAreaPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A frame is built only while animating; otherwise the data's own series is painted with no
    // copy.
    if (m_animation->isAnimating()) {
        const seriesChartXY frame = shownSeries();
        paintLinesArea(painter, contentsRect(), m_data, &frame);
    } else {
        paintLinesArea(painter, contentsRect(), m_data);
    }
}

// --- velqChartLinesAreaWidget -------------------------------------------------------

velqChartLinesAreaWidget::velqChartLinesAreaWidget(QWidget* parent)
    : QWidget(parent)
    , m_plot(new velqChartLinesAreaPlot(this))
    , m_legend(new vqLegend({}, 1, true, this))
{
    auto* column = new QVBoxLayout(this);
    // No margins or spacing: the plot and legend sit flush, sized only by what setProps sets.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_plot);
    column->addWidget(m_legend);
}

void velqChartLinesAreaWidget::setProps(const Props& props)
{
    m_plot->setContentsMargins(wholeMargins(props.padding));
    // Height is rounded up to whole pixels and clamped at 0; for example 120.2 gives 121.
    m_plot->setFixedHeight(std::max(0, truncToInt(std::ceil(props.height))));
    if (props.width) {
        m_plot->setFixedWidth(std::max(0, truncToInt(std::ceil(*props.width))));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        // Without a width, any fixed width from an earlier call is undone by resetting both
        // bounds.
        m_plot->setMinimumWidth(0);
        m_plot->setMaximumWidth(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The four-iterator std::equal also requires equal lengths; items match on both of their
    // values.
    const auto sameLegend = [&props](const std::pair<listCoupleDynamic<QRgb>, bool>& shown) {
        return shown.second == props.legendVisible &&
               std::equal(shown.first.items.begin(), shown.first.items.end(), props.legend.items.begin(),
                          props.legend.items.end(), [](const auto& a, const auto& b) {
                              return a.value1 == b.value1 && a.value2 == b.value2;
                          });
    };
    // The first call always sets the legend; later calls only when it differs from what it was
    // last given.
    if (!m_legendShown || !sameLegend(*m_legendShown)) {
        // One column per item, at least one so an empty legend still gets a valid count.
        m_legend->setProps(props.legend, std::max(1, int(props.legend.items.size())), props.legendVisible);
        m_legendShown.emplace(props.legend, props.legendVisible);
    }
    // The data goes to the plot last, after its margins and size are set.
    m_plot->setData(props.data, props.animate);
}

} // namespace varnhold
