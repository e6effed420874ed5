// One recalculation as the window runs it on every keystroke: the schedule, the six summary
// texts and every grid text, built while the window still shows the model before it.
// Goals for the longest term, 600 periods (median): 0.25 ms, 0.3 ms for the French,
// Arabic-digit and extras variants; less than one page fault per recalculation. The
// counters are per recalculation, from getrusage around the measured loop, after the
// window's first two recalculations have sized the storage.
#include "AprEquation.h"
#include "LoanViewModel.h"
#include "LoanViewModelPool.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Usage {
    long pageFaults = 0;
    long contextSwitches = 0;

    static Usage Now()
    {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return {usage.ru_minflt + usage.ru_majflt, usage.ru_nvcsw + usage.ru_nivcsw};
    }
};

void CountPerRecalculation(benchmark::State& state, const Usage& before)
{
    const Usage after = Usage::Now();
    const auto perRecalculation = [&](long count) {
        return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
    };
    state.counters["pageFaults"] = perRecalculation(after.pageFaults - before.pageFaults);
    state.counters["contextSwitches"] = perRecalculation(after.contextSwitches - before.contextSwitches);
}

// The window's pattern: the shown model stays alive while the next one is built, then
// gives way to it.
void Recalculate(benchmark::State& state, const fendrel::LoanParameters& parameters,
                 const fendrel::RegionalSettings& settings)
{
    fendrel::LoanViewModelPool pool;
    std::shared_ptr<const fendrel::LoanViewModel> shown = pool.Make(parameters, settings);
    shown = pool.Make(parameters, settings);
    const Usage before = Usage::Now();
    for (auto _ : state) {
        std::shared_ptr<const fendrel::LoanViewModel> next = pool.Make(parameters, settings);
        benchmark::DoNotOptimize(next->cellText(next->rowCount() - 1, fendrel::kBalanceColumn).data());
        shown = std::move(next);
    }
    CountPerRecalculation(state, before);
    state.counters["periods"] = shown->rowCount();
}

fendrel::LoanParameters LongestTerm()
{
    fendrel::LoanParameters parameters = fendrel::inputs::Defaults({2026, 1, 31});
    parameters.termYears = 50;
    return parameters;
}

void BM_Recalculation(benchmark::State& state)
{
    fendrel::LoanParameters parameters = fendrel::inputs::Defaults({2026, 1, 31});
    parameters.termYears = static_cast<int>(state.range(0));
    Recalculate(state, parameters, {});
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
    fendrel::RegionalSettings settings;
    settings.positiveCurrencyPattern = "#\u00a0¤";
    settings.negativeCurrencyPattern = "-#\u00a0¤";
    settings.currencySymbol = "€";
    settings.thousandSeparator = "\u202f";
    settings.decimalSeparator = ",";
    Recalculate(state, LongestTerm(), settings);
}
BENCHMARK(BM_RecalculationFrench)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Egyptian Arabic: two-byte digits and separators, a symbol with a direction mark.
void BM_RecalculationArabicDigits(benchmark::State& state)
{
    fendrel::RegionalSettings settings;
    settings.positiveCurrencyPattern = "#\u00a0¤";
    settings.negativeCurrencyPattern = "\u061c-#\u00a0¤";
    settings.currencySymbol = "\u062c.\u0645.\u200f";
    settings.thousandSeparator = "\u066c";
    settings.decimalSeparator = "\u066b";
    for (int i = 0; i < 10; ++i)
        settings.digits[static_cast<std::size_t>(i)] = std::string("\xd9") + static_cast<char>(0xa0 + i);
    Recalculate(state, LongestTerm(), settings);
}
BENCHMARK(BM_RecalculationArabicDigits)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The same with every extra input in use: the plain schedule for the savings, the schedule
// with extras, PMI ending at the home value and the extra texts. The extras are small so
// that the loan still runs (nearly) its 600 periods. Goal 0.3 ms.
void BM_RecalculationWithExtras(benchmark::State& state)
{
    fendrel::LoanParameters parameters = LongestTerm();
    parameters.extras.monthly = 100;   // 0.01
    parameters.extras.yearly = 10'000; // 1.00
    parameters.extras.oneTime = {{2030, 6, 10'000}, {2040, 1, 10'000}, {2060, 12, 10'000}};
    parameters.extras.homeValue = 3'000'000'000;
    Recalculate(state, parameters, {});
}
BENCHMARK(BM_RecalculationWithExtras)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// For comparison, no goal: a model made afresh each time and freed before the next, as the
// command-line program makes its one model. Its storage comes from the system and goes back.
void BM_RecalculationAfresh(benchmark::State& state)
{
    const fendrel::LoanParameters parameters = LongestTerm();
    const fendrel::RegionalSettings settings;
    const Usage before = Usage::Now();
    for (auto _ : state) {
        const fendrel::LoanViewModel model(parameters, settings);
        benchmark::DoNotOptimize(model.cellText(model.rowCount() - 1, fendrel::kBalanceColumn).data());
    }
    CountPerRecalculation(state, before);
}
BENCHMARK(BM_RecalculationAfresh)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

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
// APR and every text, in the window's pattern. Goal 0.3 ms.
void BM_RecalculationWithExtrasAndCosts(benchmark::State& state)
{
    fendrel::LoanParameters parameters = fendrel::inputs::Defaults({2026, 1, 31});
    parameters.termYears = 50;
    parameters.extras.monthly = 100; // 0.01
    parameters.extras.oneTime = {{2030, 6, 10'000}, {2040, 1, 10'000}};
    parameters.extras.homeValue = 3'000'000'000;
    parameters.costs = {1000, 15'000'000, 25'000'000};
    Recalculate(state, parameters, {});
}
BENCHMARK(BM_RecalculationWithExtrasAndCosts)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// 60 rate changes, one every ten periods from the second, on top of the extras, costs and home value above:
// both schedules recast at each, the highest payment, the "Rate" column's texts, the rate
// change inputs and the APR over the recast payments. Goal 0.3 ms.
void BM_RecalculationWithRateChanges(benchmark::State& state)
{
    fendrel::LoanParameters parameters = fendrel::inputs::Defaults({2026, 1, 31});
    parameters.termYears = 50;
    parameters.extras.monthly = 100; // 0.01
    parameters.extras.oneTime = {{2030, 6, 10'000}, {2040, 1, 10'000}};
    parameters.extras.homeValue = 3'000'000'000;
    parameters.costs = {1000, 15'000'000, 25'000'000};
    for (int j = 0; j < 60; ++j) {
        const int months = 2026 * 12 + 10 * j + 2; // period 10 j + 2
        parameters.rateChanges.push_back({months / 12, months % 12 + 1, 5 + 0.125 * (j % 24)});
    }
    Recalculate(state, parameters, {});
}
BENCHMARK(BM_RecalculationWithRateChanges)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
