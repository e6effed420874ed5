// The loans side by side, "pay off by" and refinancing. Goals: the comparison of four loans
// of 600 periods with extras at most 1.5 ms; "pay off by" for 600 periods at most 30 ms; the
// refinance figures of a 600-period loan, with their rows and sentence, at most 1 ms.
#include "LoanComparison.h"
#include "PayOffBy.h"
#include "Refinance.h"

#include <benchmark/benchmark.h>

namespace {

fendrel::LoanDocument Offer(int i)
{
    fendrel::LoanDocument document {"Offer " + std::to_string(i), "",
                                    fendrel::inputs::Defaults({2026, 1, 31})};
    fendrel::LoanParameters& loan = document.loan;
    loan.termYears = 50;
    loan.annualRatePercent = 6 + 0.25 * i;
    loan.extras.monthly = 1'000'000;
    loan.extras.yearly = 20'000'000;
    loan.extras.oneTime = {{2030, 6, 100'000'000}};
    loan.extras.homeValue = 3'200'000'000;
    loan.costs.points = 1000;
    loan.costs.lenderFees = 15'000'000;
    return document;
}

void BM_CompareFourLoans(benchmark::State& state)
{
    const std::vector<fendrel::LoanDocument> loans {Offer(0), Offer(1), Offer(2), Offer(3)};
    const fendrel::RegionalSettings settings;
    for (auto _ : state) {
        const fendrel::LoanComparison comparison = fendrel::CompareLoans(loans, settings);
        benchmark::DoNotOptimize(comparison.rows.back().cells.back().text.data());
    }
}
BENCHMARK(BM_CompareFourLoans)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The plain 50-year loan (600 periods) paid off 20 years early: the search's longest runs.
void BM_PayOffBy(benchmark::State& state)
{
    fendrel::LoanParameters loan = fendrel::inputs::Defaults({2026, 1, 31});
    loan.termYears = 50;
    for (auto _ : state) {
        const fendrel::PayOffByResult result = fendrel::PayOffBy(loan, 2056, 1);
        benchmark::DoNotOptimize(result.monthlyExtra);
    }
}
BENCHMARK(BM_PayOffBy)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A 50-year loan with extras, costs and rate changes refinanced in its second month into a new
// 50-year loan with its costs financed: both sides run their longest.
void BM_Refinance(benchmark::State& state)
{
    fendrel::LoanParameters loan = Offer(0).loan;
    loan.rateChanges = {{2031, 2, 7.5}, {2036, 2, 8}};
    const fendrel::AmortizationSchedule schedule = fendrel::ComputeSchedule(loan);
    fendrel::RefinanceTerms terms {2026, 3, 5.5, 50, {1000, 20'000'000, 15'000'000}, true};
    const fendrel::RegionalSettings settings;
    for (auto _ : state) {
        const fendrel::RefinanceFigures figures = fendrel::ComputeRefinance(loan, schedule, terms);
        const std::vector<fendrel::RefinanceRow> rows = fendrel::RefinanceRows(figures, settings);
        const std::string sentence = fendrel::RefinanceText(figures, settings);
        benchmark::DoNotOptimize(rows.back().refinance.text.data());
        benchmark::DoNotOptimize(sentence.data());
    }
}
BENCHMARK(BM_Refinance)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
