// Building a big sheet cell by cell and writing it as HTML.
// Goals: 65,536 x 8 distinct text cells through GetRange + SetValue in at most 60 ms and
// 64 bytes per cell beyond the text (bytes_per_cell, counted by the allocator below;
// rss_bytes_per_cell is the same from the resident set); twice the rows in at most 2.2
// times the time; SaveSheet of that sheet in at most 0.5 s. excel_scaling reports the
// build without the counting allocator.

#include "LargeBlock.h"
#include "TvteHTMLWriter.h"
#include "TvteXLSWorkbook.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

// Live heap bytes, counted by the replaced global allocation functions below, plus the
// huge-page runs the model maps itself (LargeBlock::MappedBytes). They pair
// malloc with free; GCC cannot see that through the replacement and would warn.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long long> gLiveBytes {0};

void* operator new(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    gLiveBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}

void operator delete(void* p) noexcept
{
    if (!p)
        return;
    gLiveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace fendrel {
namespace {

constexpr int kColumns = 8;

std::vector<std::string> CellTexts(int rows)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(rows) * kColumns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kColumns; ++c)
            texts.push_back("R" + std::to_string(r + 1) + "C" + std::to_string(c + 1));
    return texts;
}

// Bytes of the texts themselves, which the sheet keeps in its text arena.
long long TextBytes(const std::vector<std::string>& texts)
{
    long long bytes = 0;
    for (const std::string& text : texts)
        bytes += static_cast<long long>(text.size());
    return bytes;
}

long long LiveBytes() { return gLiveBytes + static_cast<long long>(LargeBlock::MappedBytes()); }

// Resident bytes of the process, from /proc/self/statm.
long long ResidentBytes()
{
    long long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

void Fill(TvteXLSWorksheet& sheet, const std::vector<std::string>& texts, int rows)
{
    std::size_t i = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kColumns; ++c)
            sheet.GetRange(c, r, c, r).SetValue(texts[i++]);
}

void BM_BuildSheet(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::vector<std::string> texts = CellTexts(rows);
    double bytesPerCell = 0, rssPerCell = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto book = std::make_unique<TvteXLSWorkbook>();
        TvteXLSWorksheet& sheet = book->AddSheet();
        const long long before = LiveBytes();
        const long long rssBefore = ResidentBytes();
        state.ResumeTiming();

        Fill(sheet, texts, rows);

        state.PauseTiming();
        bytesPerCell =
            static_cast<double>(LiveBytes() - before - TextBytes(texts)) / static_cast<double>(texts.size());
        rssPerCell = static_cast<double>(ResidentBytes() - rssBefore - TextBytes(texts))
            / static_cast<double>(texts.size());
        benchmark::DoNotOptimize(sheet.GetRangesCount());
        book.reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(texts.size());
    state.counters["bytes_per_cell"] = bytesPerCell;
    // The same from the resident set, without the counting allocator's view.
    state.counters["rss_bytes_per_cell"] = rssPerCell;
    state.counters["ns_per_cell"] =
        benchmark::Counter(static_cast<double>(texts.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildSheet)->Arg(65536)->Arg(131072)->Unit(benchmark::kMillisecond);

void BM_SaveSheet(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    Fill(sheet, CellTexts(rows), rows);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("fendrel-bench-" + std::to_string(::getpid()) + ".html"))
            .string();
    for (auto _ : state)
        TvteHTMLWriter().SaveSheet(sheet, path);
    state.counters["bytes_written"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveSheet)->Arg(65536)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace fendrel

BENCHMARK_MAIN();
