// Timings of the storage layer: what one worker round trip costs over a direct call on
// the same connection, and what one page-state save (six values) costs through the
// object store on a fresh and on a warm database.
#include "core/storage/dbobject.h"
#include "core/storage/pathutils.h"
#include "core/storage/sqlite.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

using namespace varnhold;

namespace {

void ensureApp()
{
    static int argc = 1;
    static char name[] = "storage_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = [] {
        auto* a = new QCoreApplication(argc, argv);
        std::atexit([] { sqlite::shutdown(); });
        return a;
    }();
    (void)app;
}


// A database of its own under a temporary root; the path line goes nowhere.
struct FreshDatabase {
    QTemporaryDir root;
    FreshDatabase()
    {
        ensureApp();
        sqlite::shutdown();
        pathUtils::setRootOverride(root.path());
        std::ostringstream sink;
        auto* old = std::cout.rdbuf(sink.rdbuf());
        testsupport::runTask(sqlite::dbInitialise());
        std::cout.rdbuf(old);
    }
    ~FreshDatabase() { sqlite::shutdown(); }
};

const QString kLookup = QStringLiteral("SELECT [Id] FROM OBJECT_CLASS WHERE [Name]='calcpagedatas'");

void BM_WorkerRoundTrip(benchmark::State& state)
{
    FreshDatabase fresh;
    auto db = sqlite::database();
    for (auto _ : state)
        benchmark::DoNotOptimize(testsupport::runTask(db->query(kLookup)));
}
BENCHMARK(BM_WorkerRoundTrip)->Unit(benchmark::kMicrosecond);

// The same statement called directly on the worker's connection, timed on the worker.
void BM_DirectCallSameConnection(benchmark::State& state)
{
    FreshDatabase fresh;
    auto db = sqlite::database();
    for (auto _ : state) {
        auto job = [](SqliteConnection& c) {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(c.query(kLookup));
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        };
        state.SetIterationTime(testsupport::runTask(db->run(std::move(job))));
    }
}
BENCHMARK(BM_DirectCallSameConnection)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What the calculator page stores on each change: the current id, the expanded state
// and the four values, one set after the other.
QCoro::Task<void> savePageState(double seed)
{
    const QString c = QStringLiteral("calcpagedatas");
    co_await dbObject::setIntValue(c, QStringLiteral("id"), -1, -1);
    co_await dbObject::setBoolValue(c, QStringLiteral("expanded"), true, -1);
    co_await dbObject::setDoubleValue(c, QStringLiteral("initialdeposit"), 3000 + seed, -1);
    co_await dbObject::setDoubleValue(c, QStringLiteral("regulardeposit"), 1500, -1);
    co_await dbObject::setDoubleValue(c, QStringLiteral("duration"), 20, -1);
    co_await dbObject::setDoubleValue(c, QStringLiteral("interestrate"), 8, -1);
}

void BM_PageStateSaveFresh(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<FreshDatabase>();
        state.ResumeTiming();
        testsupport::runTask(savePageState(1));
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageStateSaveFresh)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_PageStateSaveWarm(benchmark::State& state)
{
    FreshDatabase fresh;
    testsupport::runTask(savePageState(0));
    double seed = 0;
    for (auto _ : state)
        testsupport::runTask(savePageState(++seed));
}
BENCHMARK(BM_PageStateSaveWarm)->Unit(benchmark::kMillisecond);

} // namespace
