// Painting costs of the charts. A saved-calculations list paints one small graph per
// visible row while it scrolls, each calculating its row on the spot; the calculator's
// cards repaint the stacked chart and the ring after every input change.
#include "calculator/charts/chartanimation.h"
#include "calculator/charts/smallgraphs.h"
#include "calculator/charts/velqchartlinesarea.h"
#include "calculator/charts/vqchartpie.h"
#include "components/kit.h"

#include "bench/bench_app.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace varnhold;

namespace {

void ensureApp()
{
    benchsupport::ensureOffscreenApp([] { initKit(benchsupport::dataDir()); });
}

// Years and rate from the arguments; the default amounts.
dataCompoundInterestValues rowValues(benchmark::State& state)
{
    return {3000, 1500, double(state.range(0)), double(state.range(1))};
}

// One row's graph into a 40 x 20 image, as a list paints it: clear, calculate, draw.
template <typename Graph>
void BM_SmallGraph(benchmark::State& state)
{
    ensureApp();
    const dataCompoundInterestValues values = rowValues(state);
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const QRectF box(0, 0, kSmallGraphWidth, kSmallGraphHeight);
    for (auto _ : state) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(box, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Graph::paint(painter, box, values);
        benchmark::ClobberMemory();
    }
}
// The defaults, the longest duration, and a steep curve (99 %) that flattens the early years.
BENCHMARK_TEMPLATE(BM_SmallGraph, SparklineInterestEvolutionGraph)
    ->Args({20, 8})->Args({30, 8})->Args({30, 99})->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SmallGraph, CompoundInterestEvolutionGraph)
    ->Args({20, 8})->Args({30, 8})->Args({30, 99})->Unit(benchmark::kMicrosecond);

// The evolution card's chart (480 x 170 with labels) after a change of the values.
void BM_EvolutionChartPaint(benchmark::State& state)
{
    ensureApp();
    velqChartLinesArea chart(true);
    chart.series.addSerie(0xCCFFC107, 0xFFFFC107, "deposit", "deposit");
    chart.series.addSerie(0xCC8BC34A, 0xFF8BC34A, "interest", "interest");
    for (const auto& r : calculateRows(rowValues(state))) {
        chart.series.series[0].add(r.year, r.sumDeposits);
        chart.series.series[1].add(r.year, r.sumInterests);
    }
    QImage image(480, 170, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        paintLinesArea(painter, QRectF(0, 0, 480, 170), chart.chartData());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EvolutionChartPaint)->Args({30, 8})->Unit(benchmark::kMicrosecond);

// The ring with the defaults, painted whole.
void BM_PiePaint(benchmark::State& state)
{
    ensureApp();
    ChartAnimation::setDurationForTests(0);
    seriePieCharts pie;
    pie.add("Total des dépots", 33000, 0xFFFFC107);
    pie.add("Intérêts cumulés", 55117.25, 0xFF8BC34A);
    VqChartPie chart(pie);
    chart.resize(chart.sizeHint());
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        chart.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::ClobberMemory();
    }
    ChartAnimation::setDurationForTests(std::nullopt);
}
BENCHMARK(BM_PiePaint)->Unit(benchmark::kMicrosecond);

} // namespace
