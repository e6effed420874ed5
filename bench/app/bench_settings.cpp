// Opening the settings at start-up as the window does (open the key, test and read the three
// values) for files far larger than the program writes: a 640 KB value continued over many
// lines and a file just under the 4 MiB the store reads at all. Goal: under 0.1 s each.
#include "RegistryFileStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kHead = "Windows Registry Editor Version 5.00\r\n\r\n"
                          "[HKEY_CURRENT_USER\\Software\\Fendrel]\r\n"
                          "\"AllowContent\"=dword:00000001\r\n\"ActiveTab\"=dword:00000002\r\n";

// A binary value of `bytes` bytes, 25 bytes to a continued line as regedit exports it.
std::string LongValue(std::size_t bytes)
{
    std::string text = "\"Blob\"=hex:";
    for (std::size_t i = 0; i < bytes; ++i) {
        text += "5a";
        if (i + 1 < bytes)
            text += (i % 25 == 24) ? ",\\\r\n  " : ",";
    }
    return text + "\r\n";
}

// Many short values under many keys, up to about `size` bytes.
std::string ManyValues(std::size_t size)
{
    std::string text = kHead;
    for (int key = 0; text.size() < size - 4096; ++key) {
        text += "\r\n[HKEY_CURRENT_USER\\Software\\Other\\K" + std::to_string(key) + "]\r\n";
        for (int value = 0; value < 50; ++value)
            text += "\"V" + std::to_string(value) + "\"=\"some text of a value\"\r\n";
    }
    return text;
}

fs::path Write(const std::string& name, const std::string& text)
{
    const fs::path folder = fs::temp_directory_path() / "fendrel-bench-settings";
    fs::create_directories(folder);
    const fs::path file = folder / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

void OpenAsTheWindowDoes(benchmark::State& state, const fs::path& file)
{
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(file));
    for (auto _ : state) {
        fendrel::RegistryFileStore store(file.string());
        if (!store.OpenKey("Software\\Fendrel", true)) {
            state.SkipWithError("the key did not open");
            break;
        }
        for (const char* name : {"AllowContent", "LatestVersion", "ActiveTab"})
            benchmark::DoNotOptimize(store.ValueExists(name));
        benchmark::DoNotOptimize(store.ReadInteger("ActiveTab"));
    }
}

void BM_SettingsWith640KBContinuedValue(benchmark::State& state)
{
    OpenAsTheWindowDoes(state, Write("continued.reg", kHead + LongValue(640 * 1024 / 3)));
}
BENCHMARK(BM_SettingsWith640KBContinuedValue)->Unit(benchmark::kMillisecond);

void BM_SettingsOfNearly4MiB(benchmark::State& state)
{
    OpenAsTheWindowDoes(state, Write("large.reg", ManyValues(4 << 20)));
}
BENCHMARK(BM_SettingsOfNearly4MiB)->Unit(benchmark::kMillisecond);

void BM_SettingsWith4MiBContinuedValue(benchmark::State& state)
{
    OpenAsTheWindowDoes(state, Write("continued-4mib.reg", kHead + LongValue((4 << 20) / 32 * 10 - 4096)));
}
BENCHMARK(BM_SettingsWith4MiBContinuedValue)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
