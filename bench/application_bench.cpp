// Timings of the saved calculations over a database of 10 000 of them: loading the list's
// rows, one save round trip of a calculation and of the page state, and the peak memory.
#include "application/itemlistview.h"
#include "application/itemlistwidget.h"
#include "application/items.h"
#include "application/pagestate.h"
#include "application/schema.h"
#include "components/kit.h"
#include "core/storage/pathutils.h"
#include "core/storage/sqlite.h"
#include "tests/support/test_support.h"

#include "bench/bench_app.h"
#include "bench/sample_items.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <iostream>
#include <memory>
#include <sstream>
#include <sys/resource.h>

using namespace brimvale;
using namespace varnhold;

namespace {

constexpr int kRows = 10000;

void ensureApp()
{
    benchsupport::ensureOffscreenApp([] {
        initKit(benchsupport::dataDir());
        std::atexit([] { sqlite::shutdown(); });
    });
}

// A database of its own with the application's tables and `rows` saved calculations.
struct FilledDatabase {
    QTemporaryDir root;
    explicit FilledDatabase(int rows)
    {
        ensureApp();
        sqlite::shutdown();
        pathUtils::setRootOverride(root.path());
        benchsupport::addSampleItems(rows, true);
    }
    ~FilledDatabase() { sqlite::shutdown(); }
};

// Waits in an event loop that sleeps until the task is done, as the program's own loop
// does (the tests' helper polls, which on a busy machine takes the worker's time).
template <typename T>
T await(QCoro::Task<T>&& task)
{
    QEventLoop loop;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr error;
    [](QCoro::Task<T> t, QEventLoop* l, auto* r, std::exception_ptr* e) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(t);
                r->emplace(true);
            } else {
                r->emplace(co_await std::move(t));
            }
        } catch (...) {
            *e = std::current_exception();
        }
        l->quit();
    }(std::move(task), &loop, &result, &error);
    if (!result && !error)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

void reportPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

// What the list does when it loads: what its rows show of every stored row.
void BM_ListRowsLoad10k(benchmark::State& state)
{
    FilledDatabase db(kRows);
    for (auto _ : state)
        benchmark::DoNotOptimize(await(itemDB::getListEntriesAsync()));
    reportPeakMemory(state);
}
BENCHMARK(BM_ListRowsLoad10k)->Unit(benchmark::kMillisecond);

// The same rows as whole models (what the edit form and the phone list read), for comparison.
void BM_ItemModelsFill10k(benchmark::State& state)
{
    FilledDatabase db(kRows);
    for (auto _ : state) {
        itemDataSet set;
        benchmark::DoNotOptimize(await(set.fill()));
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_ItemModelsFill10k)->Unit(benchmark::kMillisecond);

// The list as the main window shows it: made, loaded and painted once. The counters split
// an iteration: widgets made, rows loaded and bound, first paint done (from the start).
constexpr QSize kListSize{427, 760}; // a third of a 1280 x 800 window

void paint(QWidget& w, QPixmap& into)
{
    w.render(&into);
}

void BM_ListLoadAndFirstPaint10k(benchmark::State& state)
{
    FilledDatabase db(kRows);
    QPixmap canvas(kListSize);
    double made = 0, load = 0, painted = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        bool loaded = false;
        ItemListWidget list({.id = -1, .reload = true, .onCount = [&](int) { loaded = true; }});
        list.resize(kListSize);
        list.show();
        made += double(clock.nsecsElapsed());
        while (!loaded)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        load += double(clock.nsecsElapsed());
        paint(list, canvas);
        painted += double(clock.nsecsElapsed());
    }
    const double n = double(state.iterations()) * 1e6;
    state.counters["made_ms"] = made / n;
    state.counters["loaded_ms"] = load / n;
    state.counters["painted_ms"] = painted / n;
    reportPeakMemory(state);
}
BENCHMARK(BM_ListLoadAndFirstPaint10k)->Unit(benchmark::kMillisecond);

// One scroll of the loaded list and its rows rendered into a picture offscreen (not the
// frame on the screen: bench/window.sh times that): a wheel step (three lines), or a page.
void BM_ListScrollRenderedOffscreen10k(benchmark::State& state)
{
    FilledDatabase db(kRows);
    bool loaded = false;
    ItemListWidget list({.id = -1, .reload = true, .onCount = [&](int) { loaded = true; }});
    list.resize(kListSize);
    list.show();
    while (!loaded)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    QScrollBar* bar = list.findChild<ItemListView*>("list")->verticalScrollBar();
    const int step = state.range(0) == 0 ? 3 * bar->singleStep() : bar->pageStep();
    QPixmap canvas(kListSize);
    // What a scroll repaints: the rows' area (the bar and the add button stay).
    QWidget* rows = list.findChild<ItemListView*>("list")->viewport();
    for (auto _ : state) {
        int next = bar->value() + step;
        if (next > bar->maximum())
            next = 0;
        bar->setValue(next);
        paint(*rows, canvas);
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_ListScrollRenderedOffscreen10k)->Arg(0)->Arg(1)->ArgName("page")->Unit(benchmark::kMillisecond);

// The edit form's "Ok" on an existing calculation: the update of the current row.
void BM_ItemSaveRoundTrip(benchmark::State& state)
{
    FilledDatabase db(kRows);
    itemDataSet set;
    await(set.fill(kRows / 2));
    int n = 0;
    for (auto _ : state) {
        set.datarow()->Title = QStringLiteral("titre %1").arg(++n);
        benchmark::DoNotOptimize(await(set.sqlUpdateCurrent()));
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_ItemSaveRoundTrip)->Unit(benchmark::kMillisecond);

// The edit form's "Ok" on a new calculation: an insert.
void BM_ItemInsertRoundTrip(benchmark::State& state)
{
    FilledDatabase db(kRows);
    for (auto _ : state) {
        itemDataSet set;
        set.addRow(itemHelper::New());
        benchmark::DoNotOptimize(await(set.sqlUpdateCurrent()));
    }
}
BENCHMARK(BM_ItemInsertRoundTrip)->Unit(benchmark::kMillisecond);

// The calculator page's save of its six values, on a warm database.
void BM_PageStateSave(benchmark::State& state)
{
    FilledDatabase db(0);
    calcpagePersistentData page;
    std::ostringstream sink;
    auto* old = std::cout.rdbuf(sink.rdbuf());
    await(page.load());
    double v = 0;
    for (auto _ : state) {
        page.setInitialdeposit(++v);
        await(page.save());
        sink.str(std::string());
    }
    std::cout.rdbuf(old);
}
BENCHMARK(BM_PageStateSave)->Unit(benchmark::kMillisecond);

} // namespace

