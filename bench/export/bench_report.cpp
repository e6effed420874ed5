// Building and writing the report of a 50-year loan (600 periods), as "To Excel" and
// "To HTML" do it: goal at most 10 ms each.
#include "ReportBuilder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace fendrel;

void BM_Report(benchmark::State& state, ReportKind kind)
{
    LoanParameters parameters = inputs::Defaults(Date {2026, 12, 12});
    parameters.termYears = 50;
    const LoanViewModel model(parameters, RegionalSettings {});
    ReportSource source;
    source.viewModel = &model;
    source.gridColumns = DefaultReportGridColumns();
    const auto folder =
        std::filesystem::temp_directory_path() / ("fendrel-bench-report-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / ReportFileName(kind)).string();
    for (auto _ : state)
        WriteReport(source, kind, path);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove_all(folder);
}

BENCHMARK_CAPTURE(BM_Report, excel600, ReportKind::Excel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Report, html600, ReportKind::Html)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
