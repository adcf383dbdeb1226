// The chart widgets: what they paint, how they follow the pointer and the keyboard, how
// they animate (driven through their controllers, never by waiting).
#include "calculator/charts/chartanimation.h"
#include "calculator/charts/chartpainting.h"
#include "calculator/charts/smallgraphs.h"
#include "calculator/charts/velqchartlinesarea.h"
#include "calculator/charts/vqchartpie.h"
#include "components/vqlegend.h"
#include "tests/calculator/chart_test_support.h"
#include "tests/components/kit_test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace varnhold;
using namespace charttest;
using kittest::renderAlone;

namespace {

// The pixel `radius` from the ring's centre, `clock` degrees clockwise from twelve.
QRgb ringPixel(const QImage& image, const VqChartPie& pie, double radius, double clock)
{
    const QPointF p = pointAtAngle(pie.centre(), radius, clock - 90);
    return image.pixel(int(std::floor(p.x())), int(std::floor(p.y())));
}

// Colours compared channel by channel, alpha too, within a little anti-aliasing.
bool near(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

void send(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::NoButton)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void finish(AnimationController* a)
{
    a->setCurrentTime(ChartAnimation::durationMs());
}

} // namespace

// --- Ring ---------------------------------------------------------------------------

TEST(VqChartPie, PaintsTheDefaultsAndFollowsThePointer)
{
    VqChartPie pie(defaultPie());
    EXPECT_EQ(pie.sizeHint(), QSize(160, 160));
    finish(pie.animation());
    QImage img = renderAlone(&pie);
    EXPECT_TRUE(near(ringPixel(img, pie, 49, 60), kAmber));
    EXPECT_TRUE(near(ringPixel(img, pie, 49, 200), kLightGreen));
    EXPECT_EQ(qAlpha(ringPixel(img, pie, 64.5, 200)), 0);
    EXPECT_EQ(qAlpha(ringPixel(img, pie, 30, 200)), 0); // the hole

    // Hovering the second section widens it to 65.8; the first keeps its 63.
    send(&pie, QEvent::MouseMove, pointAtAngle(pie.centre(), 49, 200 - 90));
    EXPECT_EQ(pie.touchedIndex(), 1);
    img = renderAlone(&pie);
    EXPECT_TRUE(near(ringPixel(img, pie, 64.5, 200), kLightGreen));
    EXPECT_EQ(qAlpha(ringPixel(img, pie, 64.5, 60)), 0);

    // Leaving drops it; a press touches, the release lets go.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&pie, &leave);
    EXPECT_EQ(pie.touchedIndex(), -1);
    EXPECT_EQ(qAlpha(ringPixel(renderAlone(&pie), pie, 64.5, 200)), 0);
    send(&pie, QEvent::MouseButtonPress, pointAtAngle(pie.centre(), 49, 60 - 90), Qt::LeftButton);
    EXPECT_EQ(pie.touchedIndex(), 0);
    send(&pie, QEvent::MouseMove, pointAtAngle(pie.centre(), 20, 0)); // dragged into the hole
    EXPECT_EQ(pie.touchedIndex(), -1);
    send(&pie, QEvent::MouseMove, pointAtAngle(pie.centre(), 49, 200 - 90));
    EXPECT_EQ(pie.touchedIndex(), 1);
    send(&pie, QEvent::MouseButtonRelease, pointAtAngle(pie.centre(), 49, 200 - 90), Qt::LeftButton);
    EXPECT_EQ(pie.touchedIndex(), -1);
}

TEST(VqChartPie, TouchedIndexCountsSectionsNotItems)
{
    // Item 0 (negative deposits) has no section: the one section is item 1's.
    seriePieCharts pie;
    pie.add("Total des dépots", -1500, kAmber);
    pie.add("Intérêts cumulés", 700, kLightGreen);
    VqChartPie chart(pie);
    finish(chart.animation());
    send(&chart, QEvent::MouseMove, pointAtAngle(chart.centre(), 49, 0));
    EXPECT_EQ(chart.touchedIndex(), 0);
    const QImage img = renderAlone(&chart);
    EXPECT_TRUE(near(ringPixel(img, chart, 64.5, 90), kLightGreen));
    EXPECT_TRUE(near(ringPixel(img, chart, 49, 300), kLightGreen)); // a whole ring
}

TEST(VqChartPie, AnimatesDataChangesThroughItsController)
{
    VqChartPie pie(defaultPie());
    const auto target = pie.sections();
    // From nothing, the ring turns out from twelve o'clock.
    EXPECT_EQ(pie.animation()->fullDuration(), 550);
    EXPECT_TRUE(pie.animation()->isAnimating());
    EXPECT_EQ(pie.shownSections()[0].sweepDeg, 0);
    pie.animation()->setCurrentTime(275);
    EXPECT_NEAR(pie.shownSections()[0].sweepDeg, target[0].sweepDeg * ChartAnimation::eased(0.5), 1e-9);
    finish(pie.animation());
    EXPECT_FALSE(pie.animation()->isAnimating());

    // The same data again: nothing moves. Other data: from the old sections.
    pie.setProps(defaultPie());
    EXPECT_FALSE(pie.animation()->isAnimating());
    seriePieCharts half;
    half.add("Total des dépots", 1, kAmber);
    half.add("Intérêts cumulés", 1, kLightGreen);
    pie.setProps(half);
    EXPECT_TRUE(pie.animation()->isAnimating());
    EXPECT_NEAR(pie.shownSections()[0].sweepDeg, target[0].sweepDeg, 1e-9);
    finish(pie.animation());
    EXPECT_NEAR(pie.shownSections()[0].sweepDeg, 180, 1e-9);

    // The tests' hook: charts made while it is 0 show their data at once.
    ChartAnimation::setDurationForTests(0);
    VqChartPie still(defaultPie());
    SparklineInterestEvolutionGraph graph({});
    ChartAnimation::setDurationForTests(std::nullopt);
    EXPECT_FALSE(still.animation()->isAnimating());
    EXPECT_NEAR(still.shownSections()[0].sweepDeg, target[0].sweepDeg, 1e-9);
    graph.setProps({3000, 1500, 20, 2});
    EXPECT_FALSE(graph.animation()->isAnimating());
    EXPECT_EQ(VqChartPie(defaultPie()).animation()->fullDuration(), 550);
}

TEST(VqChartPie, EmptyStateWaitsASecondThenSaysSo)
{
    VqChartPie pie({});
    EXPECT_TRUE(pie.waiting());
    EXPECT_TRUE(pie.waitingTimer().isActive());
    EXPECT_TRUE(pie.waitingTimer().isSingleShot());
    EXPECT_EQ(pie.waitingTimer().interval(), 1000);
    EXPECT_EQ(pie.accessibleName(), "Aucune donnée");

    // Waiting: only the 20 x 20 progress circle, in black at 26 %.
    QImage img = renderAlone(&pie);
    const QRect progress(70, 70, 20, 20);
    EXPECT_GT(kittest::paintedPixels(img, progress), 20);
    EXPECT_EQ(kittest::paintedPixels(img, img.rect()), kittest::paintedPixels(img, progress));
    EXPECT_EQ(qAlpha(ringPixel(img, pie, 9, 0)), 0x42); // on the arc, at the top

    pie.endWaiting();
    EXPECT_FALSE(pie.waiting());
    EXPECT_FALSE(pie.waitingTimer().isActive());
    img = renderAlone(&pie);
    // The icon above the middle, the text below it, both faint.
    EXPECT_GT(kittest::paintedPixels(img, QRect(60, 50, 40, 40)), 100);
    EXPECT_GT(kittest::paintedPixels(img, QRect(20, 95, 120, 20)), 30);
    int strongest = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            strongest = std::max(strongest, qAlpha(img.pixel(x, y)));
    EXPECT_LE(strongest, 0x28 + 1);

    // Two zero items are empty too; a negative total is not empty, but has no section.
    seriePieCharts zeros;
    zeros.add("a", 0);
    zeros.add("b", 0);
    pie.setProps(zeros);
    EXPECT_GT(kittest::paintedPixels(renderAlone(&pie), QRect(60, 50, 40, 40)), 100);
    seriePieCharts negative;
    negative.add("a", -5);
    pie.setProps(negative);
    EXPECT_EQ(kittest::paintedPixels(renderAlone(&pie), QRect(0, 0, 160, 160)), 0);
}

TEST(VqChartPie, KeyboardAndScreenReader)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit;
    auto* pie = new VqChartPie(defaultPie());
    layout->addWidget(before);
    layout->addWidget(pie);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(pie->hasFocus());

    QTest::keyClick(pie, Qt::Key_Space);
    EXPECT_EQ(pie->touchedIndex(), 0);
    QTest::keyClick(pie, Qt::Key_Return);
    EXPECT_EQ(pie->touchedIndex(), 1);
    EXPECT_EQ(pie->accessibleDescription(), "Intérêts cumulés 62.55 %");
    QTest::keyClick(pie, Qt::Key_Right);
    EXPECT_EQ(pie->touchedIndex(), 0);
    QTest::keyClick(pie, Qt::Key_Left);
    EXPECT_EQ(pie->touchedIndex(), 1);
    QTest::keyClick(pie, Qt::Key_Escape);
    EXPECT_EQ(pie->touchedIndex(), -1);

    // Focus shows as a ring just outside the touched edge.
    finish(pie->animation());
    const QImage img = renderAlone(pie);
    EXPECT_GT(qAlpha(ringPixel(img, *pie, 68.8, 45)), 0);

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(pie);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Chart);
    EXPECT_EQ(a->text(QAccessible::Name), "Total des dépots 37.45 %, Intérêts cumulés 62.55 %");

    before->setFocus();
    QTest::keyClick(pie, Qt::Key_Space);
    EXPECT_FALSE(pie->hasFocus());
}

// --- Stacked areas ------------------------------------------------------------------

namespace {

// The evolution card's chart: two series and the legend, filled with a calculation.
void fillEvolution(velqChartLinesArea& chart, const dataCompoundInterestValues& values)
{
    if (chart.series.series.empty()) {
        chart.series.addSerie(0xCCFFC107, kAmber, "deposit", "Versements");
        chart.series.addSerie(0xCC8BC34A, kLightGreen, "interest", "Intérêts");
        chart.legend.add("Versements", kAmber);
        chart.legend.add("Intérêts", kLightGreen);
    }
    chart.series.clearSeries();
    for (const auto& r : calculateRows(values)) {
        chart.series.series[0].add(r.year, r.sumDeposits);
        chart.series.series[1].add(r.year, r.sumInterests);
    }
}

} // namespace

TEST(VelqChartLinesArea, TicksFollowTheSettings)
{
    velqChartLinesArea chart(true);
    EXPECT_EQ(chart.padding, QMarginsF(5, 0, 0, 5));
    EXPECT_EQ(tickValues(chart.chartTickSpecX()), std::vector<double>{});
    EXPECT_EQ(tickValues(chart.chartTickSpecY()), (std::vector<double>{0, 0, 0}));

    fillEvolution(chart, {});
    EXPECT_EQ(tickValues(chart.chartTickSpecX()), (std::vector<double>{1, 20, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20}));
    EXPECT_EQ(chart.chartTickSpecX()[1].label, "20");
    EXPECT_EQ(tickValues(chart.chartTickSpecY()), (std::vector<double>{88117, 0, 0, 29372, 58744}));
    EXPECT_EQ(chart.chartTickSpecY()[0].label, "88,1K");
    fillEvolution(chart, {3000, 1500, 25, 8});
    EXPECT_EQ(tickValues(chart.chartTickSpecX()), (std::vector<double>{1, 25, 3, 6, 9, 12, 15, 18, 21, 24}));

    chart.showLabelAxisX = false;
    chart.ticksY = {10, 20};
    EXPECT_EQ(chart.chartTickSpecX()[0].label, "");
    EXPECT_EQ(chart.chartTickSpecY(), (std::vector<chartTick>{{10, ""}, {20, ""}}));
    chart.showAxisX = false;
    chart.showAxisY = false;
    EXPECT_TRUE(chart.chartTickSpecX().empty());
    EXPECT_TRUE(chart.chartTickSpecY().empty());
}

TEST(VelqChartLinesArea, WidgetIsMadeOnceAndRebuilt)
{
    velqChartLinesArea chart(true);
    fillEvolution(chart, {});
    QWidget owner;
    auto* w = chart.widget(170, std::nullopt, &owner);
    EXPECT_EQ(w->parentWidget(), &owner);
    EXPECT_EQ(w->plot()->height(), 170);
    EXPECT_EQ(w->plot()->contentsMargins(), QMargins(5, 0, 0, 5));
    EXPECT_EQ(w->legend()->columns(), 2);
    EXPECT_FALSE(w->legend()->isHidden());
    // Asked to animate: the areas rise from 0.
    EXPECT_TRUE(w->plot()->animation()->isAnimating());
    EXPECT_EQ(w->plot()->shownSeries().series[1].points.back().y, 0);
    finish(w->plot()->animation());

    chart.animate = false;
    chart.legendVisible = false;
    fillEvolution(chart, {3000, 1500, 10, 8});
    EXPECT_EQ(chart.widget(170), w);
    EXPECT_FALSE(w->plot()->animation()->isAnimating());
    EXPECT_EQ(w->plot()->shownSeries().series[0].points.size(), 10u);
    EXPECT_TRUE(w->legend()->isHidden());

    // With a width, the chart box is fixed both ways.
    velqChartLinesArea small(false);
    auto* s = small.widget(20, 40.0, &owner);
    EXPECT_EQ(s->plot()->minimumWidth(), 40);
    EXPECT_EQ(s->plot()->maximumWidth(), 40);
}

TEST(VelqChartLinesArea, PaintsStackedAreas)
{
    velqChartLinesArea chart(true);
    fillEvolution(chart, {});
    chart.animate = false;
    QWidget owner;
    auto* w = chart.widget(170, 300.0, &owner);
    ASSERT_EQ(w->plot()->size(), QSize(300, 170));
    const QImage img = renderAlone(w->plot());
    const LinesAreaLayout l = w->plot()->currentLayout();
    // Just above the base at year 20: deposits (amber at 0.8); just under the top: interest.
    const QPointF deposits = l.mapping.map(19.5, 10000);
    const QPointF interest = l.mapping.map(19.5, 70000);
    EXPECT_TRUE(near(img.pixel(deposits.toPoint()), 0xCCFFC107, 8));
    EXPECT_TRUE(near(img.pixel(interest.toPoint()), 0xCC8BC34A, 8));
    // Above the stacks, nothing but the faint guides.
    const QPointF above = l.mapping.map(2, 80000);
    EXPECT_EQ(qAlpha(img.pixel(above.toPoint())), 0);
    // The labels sit left of the plot and under it.
    EXPECT_GT(kittest::paintedPixels(img, QRect(0, 0, int(l.plot.left()), 170)), 20);
    EXPECT_GT(kittest::paintedPixels(img, QRect(0, int(l.plot.bottom()) + 2, 300, 12)), 20);
}

TEST(VelqChartLinesArea, OneYearDrawsAColumn)
{
    velqChartLinesArea chart(false, {.defaultLayoutMargin = false, .padding = {}, .showAxisX = false,
                                     .showAxisY = false});
    fillEvolution(chart, {3000, 1500, 1, 8});
    chart.animate = false;
    QWidget owner;
    auto* w = chart.widget(50, 100.0, &owner);
    const QImage img = renderAlone(w->plot());
    EXPECT_TRUE(near(img.pixel(50, 45), 0xCCFFC107, 8));
    EXPECT_EQ(qAlpha(img.pixel(20, 45)), 0);
    EXPECT_EQ(qAlpha(img.pixel(80, 45)), 0);
}

// --- Small graphs -------------------------------------------------------------------

TEST(ChartPainting, BandedFillsPaintTheSamePixels)
{
    // A small graph's shape is filled in bands (to keep Qt's fill threads asleep): no
    // seam, no doubled row, at fractional band edges too.
    const SparklineSpots spots = sparklineSpots(calculateRows({3000, 1500, 30, 99}));
    const PlotMapping m = sparklineMapping(QRectF(0.3, 0.7, 40, 20), spots, 1);
    std::vector<QPointF> px;
    for (const QPointF& p : spots.totals)
        px.push_back(m.map(p));
    const QPainterPath shape = smoothArea(px, m.map(0, 0).y());
    auto draw = [&](bool banded) {
        QImage img(42, 22, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        if (banded)
            fillArea(p, shape, 0xCC8BC34A);
        else
            p.fillPath(shape, QColor::fromRgba(0xCC8BC34A));
        return img;
    };
    EXPECT_EQ(draw(true), draw(false));
}

TEST(ChartPainting, AChartSizedAreaInBandsPaintsTheSamePixelsAtEveryScale)
{
    // Large enough for the raster engine to split one fill; at a scale of 1.5 a band's
    // logical edges are fractional, and must still fall on whole device rows.
    QPainterPath shape;
    shape.moveTo(0, 300);
    for (int x = 0; x <= 600; x += 20)
        shape.lineTo(x, 300 - 0.4 * x - 30 * std::sin(x / 40.0));
    shape.lineTo(600, 300);
    shape.closeSubpath();
    for (const double dpr : {1.0, 1.5, 2.0}) {
        auto draw = [&](bool banded) {
            QImage img(int(602 * dpr), int(302 * dpr), QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(dpr);
            img.fill(Qt::white);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setClipRect(QRectF(0.5, 0.7, 590, 290));
            if (banded)
                fillArea(p, shape, 0xCC8BC34A);
            else
                p.fillPath(shape, QColor::fromRgba(0xCC8BC34A));
            return img;
        };
        EXPECT_EQ(draw(true), draw(false)) << "at a scale of " << dpr;
    }
}

TEST(SparklineInterestEvolutionGraph, DrawsTotalsUnderDeposits)
{
    SparklineInterestEvolutionGraph g({});
    EXPECT_EQ(g.sizeHint(), QSize(40, 20));
    g.resize(g.sizeHint());
    const QImage img = renderAlone(&g);
    // Near the right end: deposits at the bottom, the total's green above them.
    // Both areas reach down to the base: near the bottom the amber (0.8) covers the
    // total's green (0.8); above the deposits only the green shows.
    EXPECT_TRUE(near(img.pixel(38, 18), 0xF5EBC113, 8));
    EXPECT_TRUE(near(img.pixel(38, 5), 0xCC8BC34A, 8));
    EXPECT_EQ(qAlpha(img.pixel(2, 3)), 0);
    const SparklineSpots s = g.spots();
    EXPECT_EQ(s.deposits.back(), QPointF(20, 33000));
    EXPECT_NEAR(s.totals.back().y(), 88117.25, 0.01);
}

TEST(SparklineInterestEvolutionGraph, FollowsItsRowValuesOnly)
{
    SparklineInterestEvolutionGraph g({});
    g.resize(40, 20);
    g.setProps({});
    EXPECT_FALSE(g.animation()->isAnimating());
    dataCompoundInterestValues other;
    other.interestrate = 2;
    g.setProps(other);
    EXPECT_TRUE(g.animation()->isAnimating());
    EXPECT_NEAR(g.shownSpots().totals.back().y(), 88117.25, 0.01);
    finish(g.animation());
    EXPECT_LT(g.shownSpots().totals.back().y(), 50000);

    // Invalid amounts: the old row's curve is not kept; an empty box of no size.
    g.setProps({3000, 1500, 0, 8});
    EXPECT_EQ(g.sizeHint(), QSize(0, 0));
    EXPECT_FALSE(g.animation()->isAnimating());
    EXPECT_EQ(kittest::paintedPixels(renderAlone(&g), QRect(0, 0, 40, 20)), 0);
    // One year: one point per line, drawn as a column in the middle.
    g.setProps({3000, 1500, 1, 8});
    EXPECT_EQ(g.spots().totals.size(), 1u);
    EXPECT_GT(kittest::paintedPixels(renderAlone(&g), QRect(17, 0, 6, 20)), 20);
}

TEST(CompoundInterestEvolutionGraph, StacksBothSeriesWithoutAxes)
{
    const LinesAreaChartData d = CompoundInterestEvolutionGraph::chartData({});
    ASSERT_EQ(d.series.series.size(), 2u);
    const serieChartXY& deposit = d.series.series[0];
    const serieChartXY& interest = d.series.series[1];
    EXPECT_EQ(deposit.name, "deposit");
    EXPECT_EQ(deposit.label, "_labDeposit");
    EXPECT_EQ(deposit.lineColor, 0x1F000000u);
    EXPECT_EQ(deposit.areaColor, 0xCC000000u);
    EXPECT_EQ(interest.lineColor, 0x42000000u);
    EXPECT_EQ(interest.areaColor, 0xCC000000u);
    EXPECT_EQ(deposit.points.back().y, 33000);
    EXPECT_NEAR(interest.points.back().y, 55117.25, 0.01);
    EXPECT_TRUE(d.ticksX.empty());
    EXPECT_TRUE(d.ticksY.empty());
    EXPECT_FALSE(d.margins);

    CompoundInterestEvolutionGraph g({});
    g.resize(g.sizeHint());
    EXPECT_EQ(g.sizeHint(), QSize(40, 20));
    QImage img = renderAlone(&g);
    EXPECT_GE(qAlpha(img.pixel(38, 18)), 0xCC);
    EXPECT_EQ(qAlpha(img.pixel(2, 2)), 0);

    // Duration 0: drawn empty, the box stays.
    g.setProps({3000, 1500, 0, 8});
    EXPECT_TRUE(CompoundInterestEvolutionGraph::chartData(g.values()).series.series[0].points.empty());
    EXPECT_EQ(g.sizeHint(), QSize(40, 20));
    EXPECT_EQ(kittest::paintedPixels(renderAlone(&g), QRect(0, 0, 40, 20)), 0);
}
