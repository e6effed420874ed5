// One recalculation as the window runs it on every keystroke: the schedule, the six summary
// texts and every grid text. Goal: at most 0.3 ms (median) for the longest term, 600 periods.
#include "LoanViewModel.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_Recalculation(benchmark::State& state)
{
    fendrel::LoanParameters parameters = fendrel::inputs::Defaults({2026, 1, 31});
    parameters.termYears = static_cast<int>(state.range(0));
    const fendrel::RegionalSettings settings;
    for (auto _ : state) {
        const fendrel::LoanViewModel model(parameters, settings);
        benchmark::DoNotOptimize(model.cellText(model.rowCount() - 1, 6).data());
    }
    state.counters["periods"] = static_cast<double>(12 * parameters.termYears);
}
BENCHMARK(BM_Recalculation)->Arg(30)->Arg(50)->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)->ReportAggregatesOnly(true);

// The same with a locale whose symbol and separators are longer than the short-string buffer.
void BM_RecalculationFrench(benchmark::State& state)
{
    fendrel::LoanParameters parameters = fendrel::inputs::Defaults({2026, 1, 31});
    parameters.termYears = 50;
    fendrel::RegionalSettings settings;
    settings.positiveCurrencyPattern = "#\u00a0¤";
    settings.negativeCurrencyPattern = "-#\u00a0¤";
    settings.currencySymbol = "€";
    settings.thousandSeparator = "\u202f";
    settings.decimalSeparator = ",";
    for (auto _ : state) {
        const fendrel::LoanViewModel model(parameters, settings);
        benchmark::DoNotOptimize(model.cellText(model.rowCount() - 1, 6).data());
    }
}
BENCHMARK(BM_RecalculationFrench)->Unit(benchmark::kMicrosecond)->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Egyptian Arabic: two-byte digits and separators, a symbol with a direction mark.
void BM_RecalculationArabicDigits(benchmark::State& state)
{
    fendrel::LoanParameters parameters = fendrel::inputs::Defaults({2026, 1, 31});
    parameters.termYears = 50;
    fendrel::RegionalSettings settings;
    settings.positiveCurrencyPattern = "#\u00a0¤";
    settings.negativeCurrencyPattern = "\u061c-#\u00a0¤";
    settings.currencySymbol = "\u062c.\u0645.\u200f";
    settings.thousandSeparator = "\u066c";
    settings.decimalSeparator = "\u066b";
    for (int i = 0; i < 10; ++i)
        settings.digits[static_cast<std::size_t>(i)] = std::string("\xd9") + static_cast<char>(0xa0 + i);
    for (auto _ : state) {
        const fendrel::LoanViewModel model(parameters, settings);
        benchmark::DoNotOptimize(model.cellText(model.rowCount() - 1, 6).data());
    }
}
BENCHMARK(BM_RecalculationArabicDigits)->Unit(benchmark::kMicrosecond)->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
