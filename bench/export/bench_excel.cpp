// The Excel writer on 65,536 rows of 8 text or number cells, written to a file. The
// workbook is built once outside the timed loop; building it is timed on its own.

#include "ExcelBenchWorkbooks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

using namespace fendrel;
using namespace fendrel::bench;

namespace {

std::string TempXls(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void SaveRepeatedly(benchmark::State& state, CellKind kind, int sheets, const char* file)
{
    const auto book = MakeWorkbook(kind, sheets);
    const std::string path = TempXls(file);
    for (auto _ : state)
        book->SaveAsXLSToFile(path);
    state.counters["cells"] = static_cast<double>(sheets) * kRows * kColumns;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::remove(path.c_str());
}

void BM_SaveNumbers65536x8(benchmark::State& state)
{
    SaveRepeatedly(state, CellKind::Number, 1, "fendrel-bench-num.xls");
}

// Linear in the sheets: 1, 2 and 4 sheets of 65,536 x 8 texts; the time of 4 sheets should
// stay within 4.4 times that of one, for the save and for building the model.
void BM_SaveTextSheets(benchmark::State& state)
{
    SaveRepeatedly(state, CellKind::Text, static_cast<int>(state.range(0)), "fendrel-bench-text-sheets.xls");
}

void BM_BuildTextModel(benchmark::State& state)
{
    const int sheets = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeWorkbook(CellKind::Text, sheets));
    state.counters["cells"] = static_cast<double>(sheets) * kRows * kColumns;
}

} // namespace

BENCHMARK(BM_SaveNumbers65536x8)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SaveTextSheets)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BuildTextModel)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
