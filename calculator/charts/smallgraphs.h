#pragma once
// The 40 x 20 graphs a row of the saved-calculations list shows: the sparkline of the
// desktop list and the stacked graph of the phone list. Each calculates its row's four
// amounts itself, from its own copy, each time it paints.
#include "calculator/charts/chartgeometry.h"
#include "calculator/charts/velqchartlinesarea.h"
#include "calculator/compoundinterest.h"
#include "components/animationcontroller.h"

#include <QWidget>

class QPainter;

namespace varnhold {

inline constexpr double kSmallGraphWidth = 40;
inline constexpr double kSmallGraphHeight = 20;

class SparklineInterestEvolutionGraph : public QWidget {
    Q_OBJECT
public:
    static constexpr double lineWidth = 1;
    static constexpr QRgb totalColor = 0xFF8BC34A;   // light green
    static constexpr QRgb depositColor = 0xFFFFC107; // amber
    static constexpr QRgb totalAreaColor = 0xCC8BC34A;
    static constexpr QRgb depositAreaColor = 0xCCFFC107;

    explicit SparklineInterestEvolutionGraph(const dataCompoundInterestValues& values, QWidget* parent = nullptr);

    // A rebuild of the row: other amounts animate from the curve shown to the new one.
    void setProps(const dataCompoundInterestValues& values);
    const dataCompoundInterestValues& values() const { return m_values; }

    // The spots of the values, and as they are drawn now (on their way while animating).
    SparklineSpots spots() const;
    SparklineSpots shownSpots() const;
    AnimationController* animation() const { return m_animation; }

    // Paints the graph of `values` in `box`; nothing when they give no rows.
    static void paint(QPainter& painter, const QRectF& box, const dataCompoundInterestValues& values);
    // Paints `shown` on the axes of `target`.
    static void paintSpots(QPainter& painter, const QRectF& box, const SparklineSpots& shown,
                           const SparklineSpots& target);

    // 40 x 20, or no size at all without rows.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    dataCompoundInterestValues m_values;
    SparklineSpots m_from;
    AnimationController* m_animation;
};

class CompoundInterestEvolutionGraph : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb depositLineColor = 0x1F000000;  // black at 12 %
    static constexpr QRgb interestLineColor = 0x42000000; // black at 26 %

    explicit CompoundInterestEvolutionGraph(const dataCompoundInterestValues& values, QWidget* parent = nullptr);

    void setProps(const dataCompoundInterestValues& values);
    const dataCompoundInterestValues& values() const { return m_values; }

    // The graph's chart settings (no axes, labels, legend or margins) with the series
    // "deposit" and "interest" filled from a calculation of `values`.
    static LinesAreaChartData chartData(const dataCompoundInterestValues& values);
    // Paints the graph of `values` in `box`: the two areas stacked, nothing else.
    static void paint(QPainter& painter, const QRectF& box, const dataCompoundInterestValues& values);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    dataCompoundInterestValues m_values;
};

} // namespace varnhold
