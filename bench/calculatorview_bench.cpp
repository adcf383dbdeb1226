// From a changed input value to the three result cards rendered into pictures: the field's
// report, the view's deferred rebuild (its own calculation and the three cards'), then the
// three cards rendered. Offscreen, animations off, 30 years, the other values the defaults:
// the work of the view alone, not the frame on the screen (bench/window.sh times that).
#include "calculator/charts/chartanimation.h"
#include "calculator/view/chartcards.h"
#include "calculator/view/compoundinterestview.h"
#include "calculator/view/yeartable.h"
#include "components/kit.h"
#include "components/vqinputnumber.h"
#include "components/vqinputnumericcombobox.h"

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

void paintInto(QWidget* widget, QImage& image)
{
    QPainter painter(&image);
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

// The view shown at 1024 x 768 with 30 years, its cards and a picture for each.
struct ShownView {
    std::shared_ptr<dataCompoundInterestValues> values = std::make_shared<dataCompoundInterestValues>(3000, 1500, 30, 8);
    CompoundInterest view{values, true, [](dataCompoundInterestValues&) {}, [](bool) {}, [](bool) {}, false};
    std::array<QWidget*, 3> cards{};
    std::array<QImage, 3> images;

    ShownView()
    {
        view.resize(1024, 768);
        view.show();
        QCoreApplication::processEvents();
        cards = {view.findChild<QWidget*>("distributionChart"), view.findChild<QWidget*>("evolutionChart"), table()};
    }
    DataTable* table() const { return view.findChild<DataTable*>("dataTable"); }
    // The deferred rebuild, the layout it asks for, then the three cards painted.
    void follow()
    {
        QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (size_t i = 0; i < cards.size(); ++i) {
            if (images[i].size() != cards[i]->size())
                images[i] = QImage(cards[i]->size(), QImage::Format_ARGB32_Premultiplied);
            paintInto(cards[i], images[i]);
        }
        benchmark::DoNotOptimize(images[0].constBits());
    }
};

void BM_InputChangeToCardsRenderedOffscreen(benchmark::State& state)
{
    ensureApp();
    // The frame the change brings is what is timed, not the frames of its animation.
    ChartAnimation::setDurationForTests(0);
    ShownView shown;
    auto* field = shown.view.findChild<VqInputCurrency*>(QStringLiteral("initialdeposit"));
    if (!field) {
        state.SkipWithError("no initial deposit field");
        return;
    }
    double amount = 3000;
    for (auto _ : state) {
        amount = amount == 3000 ? 3001 : 3000;
        field->props().onChanged(amount);
        shown.follow();
    }
    if (shown.table()->calculation().datas().totalDeposit() != amount + 30 * 1500)
        state.SkipWithError("the cards did not follow the change");
    ChartAnimation::setDurationForTests(std::nullopt);
}
BENCHMARK(BM_InputChangeToCardsRenderedOffscreen)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// A change of the duration also changes the table's height: the list lays out again.
void BM_DurationChangeToCardsRenderedOffscreen(benchmark::State& state)
{
    ensureApp();
    ChartAnimation::setDurationForTests(0);
    ShownView shown;
    auto* field = shown.view.findChild<VqInputNumericComboBox*>(QStringLiteral("duration"));
    if (!field) {
        state.SkipWithError("no duration field");
        return;
    }
    int years = 30;
    for (auto _ : state) {
        years = years == 30 ? 29 : 30;
        field->props().onChanged(years);
        shown.follow();
    }
    if (shown.table()->table()->rows().size() != size_t(years))
        state.SkipWithError("the table did not follow the change");
    ChartAnimation::setDurationForTests(std::nullopt);
}
BENCHMARK(BM_DurationChangeToCardsRenderedOffscreen)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace
