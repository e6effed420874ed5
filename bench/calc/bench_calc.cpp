// One recalculation as the window runs it on every keystroke: the schedule, the six summary
// texts and every grid text. Goal: at most 0.3 ms (median) for the longest term, 600 periods.
#include "AprEquation.h"
#include "LoanViewModel.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_Recalculation(benchmark::State& state)
{
    fendrel::LoanParameters parameters = fendrel::inputs::Defaults({2026, 1, 31});
    parameters.termYears = static_cast<int>(state.range(0));
    const fendrel::RegionalSettings settings;
    for (auto _ : state) {
        const fendrel::LoanViewModel model(parameters, settings);
        benchmark::DoNotOptimize(model.cellText(model.rowCount() - 1, fendrel::kBalanceColumn).data());
    }
    state.counters["periods"] = static_cast<double>(12 * parameters.termYears);
}
BENCHMARK(BM_Recalculation)
    ->Arg(30)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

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
        benchmark::DoNotOptimize(model.cellText(model.rowCount() - 1, fendrel::kBalanceColumn).data());
    }
}
BENCHMARK(BM_RecalculationFrench)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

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
        benchmark::DoNotOptimize(model.cellText(model.rowCount() - 1, fendrel::kBalanceColumn).data());
    }
}
BENCHMARK(BM_RecalculationArabicDigits)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The same with every extra input in use: the plain schedule for the savings, the schedule
// with extras, PMI ending at the home value and the extra texts. The extras are small so
// that the loan still runs (nearly) its 600 periods. Same goal, 0.3 ms.
void BM_RecalculationWithExtras(benchmark::State& state)
{
    fendrel::LoanParameters parameters = fendrel::inputs::Defaults({2026, 1, 31});
    parameters.termYears = 50;
    parameters.extras.monthly = 100;   // 0.01
    parameters.extras.yearly = 10'000; // 1.00
    parameters.extras.oneTime = {{2030, 6, 10'000}, {2040, 1, 10'000}, {2060, 12, 10'000}};
    parameters.extras.homeValue = 3'000'000'000;
    const fendrel::RegionalSettings settings;
    int rows = 0;
    for (auto _ : state) {
        const fendrel::LoanViewModel model(parameters, settings);
        rows = model.rowCount();
        benchmark::DoNotOptimize(model.cellText(rows - 1, fendrel::kBalanceColumn).data());
        benchmark::DoNotOptimize(model.extraSummary().data());
    }
    state.counters["periods"] = rows;
}
BENCHMARK(BM_RecalculationWithExtras)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The APR of the longest loan: the actuarial equation over 600 monthly payments, the last
// ones without PMI, solved to better than 1e-10. Goal: at most 20 µs.
void BM_AprSolve600(benchmark::State& state)
{
    std::vector<fendrel::AprFlow> payments;
    for (int k = 1; k <= 600; ++k)
        payments.push_back({k <= 150 ? 158'912.0L : 154'745.0L, k, 0});
    const std::vector<fendrel::AprFlow> advance {{24'625'000.0L, 0, 0}};
    for (auto _ : state)
        benchmark::DoNotOptimize(fendrel::SolveUnitPeriodRate(advance, payments));
}
BENCHMARK(BM_AprSolve600)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A recalculation with extras, costs and a home value: the shadow schedule, the PMI rule, the
// APR and every text. Same goal as the others, 0.3 ms.
void BM_RecalculationWithExtrasAndCosts(benchmark::State& state)
{
    fendrel::LoanParameters parameters = fendrel::inputs::Defaults({2026, 1, 31});
    parameters.termYears = 50;
    parameters.extras.monthly = 100; // 0.01
    parameters.extras.oneTime = {{2030, 6, 10'000}, {2040, 1, 10'000}};
    parameters.extras.homeValue = 3'000'000'000;
    parameters.costs = {1000, 15'000'000, 25'000'000};
    const fendrel::RegionalSettings settings;
    for (auto _ : state) {
        const fendrel::LoanViewModel model(parameters, settings);
        benchmark::DoNotOptimize(model.costSummary().data());
        benchmark::DoNotOptimize(model.cellText(model.rowCount() - 1, fendrel::kBalanceColumn).data());
    }
}
BENCHMARK(BM_RecalculationWithExtrasAndCosts)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
