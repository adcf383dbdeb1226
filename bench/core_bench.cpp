// Amount and axis-label writing: every table cell, total and tick goes through it.
#include "core/formatting.h"

#include <benchmark/benchmark.h>

namespace {

const double kAmounts[] = {999.99, 1234.5, 25000, 1050000, 2999999, -48590.0496, 9424001395074568.0, 0.004};

void BM_CurrencyReduced(benchmark::State& state)
{
    for (auto _ : state)
        for (double v : kAmounts)
            benchmark::DoNotOptimize(varnhold::Currency::formatToString(v, false, std::nullopt, std::nullopt, true));
    state.SetItemsProcessed(state.iterations() * int64_t(std::size(kAmounts)));
}
BENCHMARK(BM_CurrencyReduced);

void BM_NumericAxisLabel(benchmark::State& state)
{
    for (auto _ : state)
        for (double v : kAmounts)
            benchmark::DoNotOptimize(varnhold::Numeric::formatToString(v));
    state.SetItemsProcessed(state.iterations() * int64_t(std::size(kAmounts)));
}
BENCHMARK(BM_NumericAxisLabel);

} // namespace
