// Amount, axis-label and date writing: every table cell, total, tick and saved-list row
// goes through it.
#include "core/culture.h"
#include "core/numberformat.h"
#include "core/dateformat.h"

#include <benchmark/benchmark.h>

namespace {

// Sub-cent, thousands, millions, negative and very large amounts, so each iteration formats all
// eight kinds.
const double kAmounts[] = {999.99, 1234.5, 25000, 1050000, 2999999, -48590.0496, 9424001395074568.0, 0.004};

void BM_CurrencyReduced(benchmark::State& state)
{
    for (auto _ : state)
        for (double v : kAmounts)
            benchmark::DoNotOptimize(varnhold::Currency::formatToString(v, false, std::nullopt, std::nullopt, true));
    // Items count each formatted amount, so the rate is per value rather than per loop.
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

// One saved-list row's date, in the locale the program runs in.
void localDate(benchmark::State& state, bool withTime)
{
    // A fixed French locale keeps results independent of the machine's own locale.
    varnhold::Culture::setLocaleNameProvider([] { return QStringLiteral("fr_FR.UTF-8"); });
    const varnhold::LocalDateTime date{2024, 3, 5, 9, 7, 2, 45, 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(varnhold::Date::getLocalString(date, withTime));
    // Reset so later benches see the default locale again.
    varnhold::Culture::setLocaleNameProvider({});
}

// The same date is written without its time here and with it below.
void BM_LocalDate(benchmark::State& state) { localDate(state, false); }
BENCHMARK(BM_LocalDate);

void BM_LocalDateTime(benchmark::State& state) { localDate(state, true); }
BENCHMARK(BM_LocalDateTime);

} // namespace
