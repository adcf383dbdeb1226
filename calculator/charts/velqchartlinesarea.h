#pragma once
// The stacked-area line chart: a settings object its owner keeps, the painter, and the
// widget (chart box and legend) the object hands out at each build of its owner.
#include "calculator/chartseries.h"
#include "calculator/charts/chartgeometry.h"
#include "components/animationcontroller.h"
#include "core/typedlists.h"

#include <QFont>
#include <QMarginsF>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class QPainter;

namespace varnhold {

class vqLegend;
class velqChartLinesAreaWidget;

struct velqChartLinesAreaProps {
    bool defaultLayoutMargin = true; // false: no margins round the plot
    QMarginsF padding{5, 0, 0, 5};
    bool showAxisX = true;
    bool showAxisY = true;
    bool showLabelAxisX = true;
    bool showLabelAxisY = true;
    // Accepted and kept; the drawing does not use them.
    double innerPadding = 15;
    double outerPadding = 10;
    double titlePadding = 5;
};

// What one build hands to the painted chart.
struct LinesAreaChartData {
    seriesChartXY series;
    std::vector<chartTick> ticksX;
    std::vector<chartTick> ticksY;
    bool margins = true;
};

// The axis labels' look.
inline constexpr double kLinesAreaLabelFontSize = 10;
inline constexpr QRgb kLinesAreaLabelColor = 0x8A000000;
inline constexpr QRgb kLinesAreaGridColor = 0x1F000000;
// Lines of one pixel take the raster engine's fast path; wider ones are stroked as
// shapes, several times dearer.
inline constexpr double kLinesAreaLineWidth = 1;

// Lays out and paints a chart in `box`. `animatedSeries`, when given, is drawn in place
// of the data's series on the data's own axes (the frames of an animation).
void paintLinesArea(QPainter& painter, const QRectF& box, const LinesAreaChartData& data,
                    const seriesChartXY* animatedSeries = nullptr);

// The layout paintLinesArea uses, with the label font's metrics.
LinesAreaLayout linesAreaLayout(const QRectF& box, const LinesAreaChartData& data);

class velqChartLinesArea {
public:
    explicit velqChartLinesArea(bool legendVisible, const velqChartLinesAreaProps& props = {});
    velqChartLinesArea(const velqChartLinesArea&) = delete;
    velqChartLinesArea& operator=(const velqChartLinesArea&) = delete;

    bool legendVisible;
    bool defaultLayoutMargin;
    QMarginsF padding;
    bool showAxisX;
    bool showAxisY;
    bool showLabelAxisX;
    bool showLabelAxisY;
    double innerPadding;
    double outerPadding;
    double titlePadding;

    bool animate = true; // whether the chart animates at its next build
    seriesChartXY series;
    listCoupleDynamic<QRgb> legend;
    std::vector<double> ticksY; // explicit value ticks; while empty they are computed

    // Category ticks: none without the axis, else the first, the last and every step-th
    // year, the step being a tenth of the year count rounded up.
    std::vector<chartTick> chartTickSpecX() const;
    // Value ticks: none without the axis; the explicit ones without labels; else the
    // stacked maximum, the minimum, 0 and the thirds.
    std::vector<chartTick> chartTickSpecY() const;
    // The chart's data as it stands.
    LinesAreaChartData chartData() const;

    // The chart box of that height (and width) padded by `padding`, with the legend
    // under it. The first call makes the widget, a child of `parent` (or the caller's to
    // place and own); later calls rebuild that same widget while it lives.
    velqChartLinesAreaWidget* widget(double height, std::optional<double> width = std::nullopt,
                                     QWidget* parent = nullptr);

private:
    QPointer<velqChartLinesAreaWidget> m_widget;
};

// The painted chart. New data animates from what is shown when the build asks for it.
class velqChartLinesAreaPlot : public QWidget {
    Q_OBJECT
public:
    explicit velqChartLinesAreaPlot(QWidget* parent = nullptr);

    void setData(const LinesAreaChartData& data, bool animate);
    const LinesAreaChartData& data() const { return m_data; }
    // What the chart draws now: the data, or a frame on its way there.
    seriesChartXY shownSeries() const;
    LinesAreaLayout currentLayout() const { return linesAreaLayout(contentsRect(), m_data); }
    AnimationController* animation() const { return m_animation; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LinesAreaChartData m_data;
    seriesChartXY m_from;
    AnimationController* m_animation;
};

class velqChartLinesAreaWidget : public QWidget {
    Q_OBJECT
public:
    struct Props {
        LinesAreaChartData data;
        bool animate = true;
        double height = 0;
        std::optional<double> width;
        QMarginsF padding;
        listCoupleDynamic<QRgb> legend;
        bool legendVisible = true;
    };

    explicit velqChartLinesAreaWidget(QWidget* parent = nullptr);
    void setProps(const Props& props);

    velqChartLinesAreaPlot* plot() const { return m_plot; }
    vqLegend* legend() const { return m_legend; }

private:
    velqChartLinesAreaPlot* m_plot;
    vqLegend* m_legend;
    // What the legend was last given: handing it the same again would lay the card out anew.
    std::optional<std::pair<listCoupleDynamic<QRgb>, bool>> m_legendShown;
};

} // namespace varnhold
