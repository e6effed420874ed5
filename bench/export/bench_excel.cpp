// The Excel writer on 65,536 rows of 8 text or number cells, written to a file. The
// workbook is built once outside the timed loop; building it is timed on its own.

#include "ExcelBenchWorkbooks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

using namespace fendrel;
using namespace fendrel::bench;

namespace {

std::string TempXls(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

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

void BM_SaveText65536x8(benchmark::State& state) { SaveRepeatedly(state, CellKind::Text, 1, "fendrel-bench-text.xls"); }
void BM_SaveNumbers65536x8(benchmark::State& state) { SaveRepeatedly(state, CellKind::Number, 1, "fendrel-bench-num.xls"); }
void BM_SaveText131072TwoSheets(benchmark::State& state) { SaveRepeatedly(state, CellKind::Text, 2, "fendrel-bench-text2.xls"); }
void BM_SaveNumbers131072TwoSheets(benchmark::State& state) { SaveRepeatedly(state, CellKind::Number, 2, "fendrel-bench-num2.xls"); }

void BM_BuildTextModel65536x8(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeWorkbook(CellKind::Text, 1));
}

} // namespace

BENCHMARK(BM_SaveText65536x8)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SaveNumbers65536x8)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SaveText131072TwoSheets)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SaveNumbers131072TwoSheets)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BuildTextModel65536x8)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
