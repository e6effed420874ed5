// Linear in the sheets: builds and saves 1, 2 and 4 sheets of 65,536 x 8 distinct texts in
// interleaved rounds and prints the medians and the ratios to one sheet, for the model
// build and for the save, in wall and CPU time. First, in the fresh process, it measures
// the memory of one sheet without any counting allocator: the model's resident bytes per
// cell beyond the texts, and the peak resident set of the save against model + file.
//
// usage: excel_scaling [ROUNDS]

#include "ExcelBenchWorkbooks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace fendrel;
using namespace fendrel::bench;

namespace {

struct Times {
    double wall = 0, cpu = 0; // seconds
};

double Clock(clockid_t id)
{
    timespec t {};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename F>
Times Time(F&& f)
{
    const double wall = Clock(CLOCK_MONOTONIC), cpu = Clock(CLOCK_PROCESS_CPUTIME_ID);
    f();
    return {Clock(CLOCK_MONOTONIC) - wall, Clock(CLOCK_PROCESS_CPUTIME_ID) - cpu};
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
double StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::strtod(line.c_str() + field.size() + 1, nullptr) * 1024;
    return 0;
}

// Lets VmHWM start again from the current resident set.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double TextBytes(const TvteXLSWorkbook& book)
{
    double bytes = 0;
    for (int s = 0; s < book.GetSheetsCount(); ++s)
        for (int i = 0; i < book.GetXLSWorkSheet(s).GetRangesCount(); ++i)
            bytes += static_cast<double>(book.GetXLSWorkSheet(s).GetXLSRange(i).Text().size());
    return bytes;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

constexpr double kMiB = 1024.0 * 1024.0;

void MeasureMemory(const std::string& path)
{
    const double before = StatusBytes("VmRSS");
    std::unique_ptr<TvteXLSWorkbook> book;
    const Times build = Time([&] { book = MakeWorkbook(CellKind::Text, 1); });
    const double model = StatusBytes("VmRSS") - before;
    const double cells = double {kRows} * kColumns;
    const double text = TextBytes(*book);
    ResetPeak();
    const double start = StatusBytes("VmRSS");
    book->SaveAsXLSToFile(path);
    const double peak = StatusBytes("VmHWM") - start + model;
    const double file = static_cast<double>(std::filesystem::file_size(path));
    std::printf("one sheet of 65536 x 8 texts, first in a fresh process, no counting allocator:\n");
    std::printf(
        "  model build      %7.1f ms wall, %7.1f ms cpu, the texts made on the way (bench_model: without)\n",
        build.wall * 1e3, build.cpu * 1e3);
    std::printf("  model            %7.1f MiB resident, %5.1f bytes per cell beyond the %4.1f bytes of text"
                " (goal <= 64)\n",
                model / kMiB, (model - text) / cells, text / cells);
    std::printf("  save peak        %7.1f MiB resident (model + the save's own)  = %.2f x (model %.1f MiB"
                " + file %.1f MiB) (goal <= 1.2)\n",
                peak / kMiB, peak / (model + file), model / kMiB, file / kMiB);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("fendrel-scaling-" + std::to_string(::getpid()) + ".xls"))
            .string();
    MeasureMemory(path);

    const int counts[] = {1, 2, 4};
    // [sheets][wall, cpu]; the first save follows the build, the second repeats it
    std::vector<double> build[3][2], save[3][2], again[3][2];
    for (int round = 0; round < rounds; ++round)
        for (int k = 0; k < 3; ++k) {
            std::unique_ptr<TvteXLSWorkbook> book;
            const Times b = Time([&] { book = MakeWorkbook(CellKind::Text, counts[k]); });
            const Times s = Time([&] { book->SaveAsXLSToFile(path); });
            build[k][0].push_back(b.wall), build[k][1].push_back(b.cpu);
            save[k][0].push_back(s.wall), save[k][1].push_back(s.cpu);
            const Times r = Time([&] { book->SaveAsXLSToFile(path); });
            again[k][0].push_back(r.wall), again[k][1].push_back(r.cpu);
        }
    std::filesystem::remove(path);

    std::printf("1, 2 and 4 sheets of 65536 x 8 texts, median of %d interleaved rounds (wall / cpu);\n"
                "the first save follows the model's build, the second repeats it:\n",
                rounds);
    for (const auto& [name, t] :
         {std::pair {"model build", &build}, std::pair {"save", &save}, std::pair {"save again", &again}}) {
        const double w1 = Median((*t)[0][0]), c1 = Median((*t)[0][1]);
        for (int k = 0; k < 3; ++k) {
            const double w = Median((*t)[k][0]), c = Median((*t)[k][1]);
            std::printf("  %-11s %d sheet%s %7.1f / %7.1f ms", name, counts[k], k ? "s" : " ", w * 1e3,
                        c * 1e3);
            if (k)
                std::printf("   %.2fx / %.2fx one sheet%s", w / w1, c / c1, k == 2 ? " (goal <= 4.4x)" : "");
            std::printf("\n");
        }
    }
    return 0;
}
