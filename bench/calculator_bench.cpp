// The yearly calculation runs on every input change and for every saved row's small graph.
#include "calculator/compoundinterest.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Calculation(benchmark::State& state)
{
    varnhold::dataCompoundInterestDatas datas;
    datas.values->duration = double(state.range(0)); // the other three stay at the defaults
    for (auto _ : state) {
        datas.calculation();
        benchmark::DoNotOptimize(datas.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Calculation)->Arg(30)->Arg(1000);

} // namespace
