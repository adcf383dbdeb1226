// From a changed input value to the three result cards repainted: the field's report,
// the view's deferred rebuild (its own calculation and the three cards'), then the
// three cards painted. Offscreen, 30 years, the other values the defaults.
#include "calculator/charts/chartanimation.h"
#include "calculator/view/chartcards.h"
#include "calculator/view/compoundinterestview.h"
#include "components/kit.h"
#include "components/vqinputnumber.h"

#include "bench/bench_app.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace varnhold;

namespace {

void ensureApp()
{
    benchsupport::ensureOffscreenApp([] { initKit(); });
}

void paintInto(QWidget* widget, QImage& image)
{
    QPainter painter(&image);
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

void BM_InputChangeToCardsRepainted(benchmark::State& state)
{
    ensureApp();
    // The frame the change brings is what is timed, not the frames of its animation.
    ChartAnimation::setDurationForTests(0);
    auto values = std::make_shared<dataCompoundInterestValues>(3000, 1500, 30, 8);
    CompoundInterest view(values, true, [](dataCompoundInterestValues&) {}, [](bool) {}, [](bool) {}, false);
    view.resize(1024, 768);
    view.show();
    QCoreApplication::processEvents();
    auto* field = view.findChild<VqInputCurrency*>(QStringLiteral("initialdeposit"));
    if (!field) {
        state.SkipWithError("no initial deposit field");
        return;
    }
    const std::array<QWidget*, 3> cards{view.distributionChart(), view.evolutionChart(), view.dataTable()};
    std::array<QImage, 3> images;
    for (size_t i = 0; i < cards.size(); ++i)
        images[i] = QImage(cards[i]->size(), QImage::Format_ARGB32_Premultiplied);

    double amount = 3000;
    for (auto _ : state) {
        amount = amount == 3000 ? 3001 : 3000;
        field->props().onChanged(amount);
        QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall); // the deferred rebuild
        for (size_t i = 0; i < cards.size(); ++i)
            paintInto(cards[i], images[i]);
        benchmark::DoNotOptimize(images[0].constBits());
    }
    if (view.dataTable()->calculation().datas().totalDeposit() != amount + 30 * 1500)
        state.SkipWithError("the cards did not follow the change");
    ChartAnimation::setDurationForTests(std::nullopt);
}
BENCHMARK(BM_InputChangeToCardsRepainted)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace
