#pragma once
// The ring chart of a seriePieCharts: one section per positive item, the section under
// the pointer drawn wider, an animated change of data, and an empty state.
#include "calculator/chartseries.h"
#include "calculator/charts/chartgeometry.h"
#include "components/animationcontroller.h"

#include <QMarginsF>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace varnhold {

struct VqChartPieProps {
    QMarginsF padding{};
    double size = 160;
    double centerSpaceRatio = 0.5;
    double touchedRatio = 1.1;
    double startDegreeOffset = -90;
};

class VqChartPie : public QWidget {
    Q_OBJECT
public:
    using Props = VqChartPieProps;

    static constexpr int waitingMs = 1000;
    static constexpr double sectionsSpace = 2;
    static constexpr QRgb titleColor = 0x80000000;
    static constexpr double titleFontSize = 10;
    static constexpr double touchedTitleFontSize = 12;
    static constexpr double progressSize = 20;
    static constexpr double progressStroke = 2;
    static constexpr QRgb progressColor = 0x42000000; // black at 26 %
    static constexpr double emptyIconSize = 40;
    static constexpr char32_t emptyIconCode = 0xF05E; // a crossed-out circle
    static constexpr double emptyFontSize = 10;
    static constexpr QRgb emptyColor = 0x28000000;
    static const QString emptyText;

    explicit VqChartPie(const seriePieCharts& pieDatas, const Props& props = {}, QWidget* parent = nullptr);

    // A rebuild: new data animates from what is shown; the touched section stays while
    // it still exists.
    void setProps(const seriePieCharts& pieDatas, const Props& props = {});
    const seriePieCharts& pieDatas() const { return m_pie; }
    const Props& props() const { return m_props; }

    // The item titles a screen reader hears, in the interface's language, in the items'
    // order (missing ones: the item's own title, which the ring does not show).
    void setSpokenTitles(const QStringList& titles);

    int touchedIndex() const { return m_touchedIndex; }
    // True for the first second of the chart's life.
    bool waiting() const { return m_waiting; }

    PieRadii radii() const;
    QPointF centre() const;
    // The sections of the data, and as they are drawn now (on the way there while animating).
    const std::vector<PieSection>& sections() const { return m_sections; }
    std::vector<PieSection> shownSections() const;

    AnimationController* animation() const { return m_animation; }
    const QTimer& waitingTimer() const { return m_waitingTimer; }
    // What the one-second timer does when it fires; tests call it rather than wait.
    void endWaiting();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setTouched(int index);
    int sectionAt(const QPointF& point) const;
    void syncProgress();
    void updateAccessibleTexts();
    QStringList m_spokenTitles;
    void paintEmpty(QPainter& painter, const QRectF& box) const;

    seriePieCharts m_pie;
    Props m_props;
    std::vector<PieSection> m_sections;
    std::vector<PieSection> m_from;
    int m_touchedIndex = -1;
    bool m_waiting = true;
    bool m_pressed = false;
    QTimer m_waitingTimer;
    AnimationController* m_animation;
    AnimationController* m_progress; // the turning arc while waiting
};

} // namespace varnhold
