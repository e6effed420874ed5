// Opening and saving a loan file with every feature used. Goal: at most 5 ms each.
#include "LoanFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

fendrel::LoanDocument FullLoan()
{
    fendrel::LoanDocument document {"Offer B", "Quoted on the phone.\nRate lock 45 days.",
                                    fendrel::inputs::Defaults({2027, 3, 15})};
    fendrel::LoanParameters& loan = document.loan;
    loan.annualRatePercent = 6.125;
    loan.extras.monthly = 1'000'000;
    loan.extras.yearly = 20'000'000;
    loan.extras.yearlyMonth = 12;
    for (int year = 2028; year < 2040; ++year)
        loan.extras.oneTime.push_back({year, 6, 50'000'000});
    loan.extras.homeValue = 3'200'000'000;
    loan.extras.pmiEnds = fendrel::PmiTermination::BorrowerRequested;
    loan.costs = {1250, 15'000'000, 25'000'000};
    return document;
}

std::string BenchPath()
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/fendrel-bench-" + std::to_string(::getpid())
        + ".fendrel";
}

void BM_SaveLoan(benchmark::State& state)
{
    const fendrel::LoanDocument document = FullLoan();
    const std::string path = BenchPath();
    for (auto _ : state)
        fendrel::WriteLoanFile(document, path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveLoan)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OpenLoan(benchmark::State& state)
{
    const std::string path = BenchPath();
    fendrel::WriteLoanFile(FullLoan(), path);
    for (auto _ : state) {
        const fendrel::LoanDocument document = fendrel::ReadLoanFile(path);
        benchmark::DoNotOptimize(document.loan.amount);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenLoan)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
