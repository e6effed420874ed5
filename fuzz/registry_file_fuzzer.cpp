// The settings-file parser: whatever it accepts it gives back byte for byte, and every value
// it then sets leaves a file that parses again with all other values unchanged.
#include "RegistryFile.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using fendrel::RegistryFile;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The registry compares names without regard to ASCII case.
bool SameNoCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// The values the store writes, and one of each other kind, made from the input's own bytes.
RegistryFile::Value ValueFrom(std::string_view text, std::size_t seed)
{
    const std::string_view bytes = text.substr(seed % (text.size() + 1), 12);
    switch (seed % 4) {
    case 0: return {RegistryFile::kRegDword, {std::uint8_t(seed), 0, 0, std::uint8_t(seed >> 8)}};
    case 1: return {RegistryFile::kRegBinary, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
    case 2: return {RegistryFile::kRegSz, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
    default: return {std::uint32_t(seed % 12), std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
    }
}

void SetAndCheck(RegistryFile& file, const std::string& key, const std::string& name,
                 const RegistryFile::Value& value)
{
    const auto others = file.ValueNames();
    std::vector<std::optional<RegistryFile::Value>> before;
    for (const auto& other : others)
        before.push_back(file.Find(other.key, other.name));
    file.Set(key, name, value);
    Check(file.Find(key, name) == value);
    const auto reparsed = RegistryFile::Parse(file.Text());
    Check(reparsed.has_value() && reparsed->Text() == file.Text());
    Check(reparsed->Find(key, name) == value);
    for (std::size_t i = 0; i < others.size(); ++i)
        if (!SameNoCase(others[i].key, key) || !SameNoCase(others[i].name, name))
            Check(reparsed->Find(others[i].key, others[i].name) == before[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto file = RegistryFile::Parse(text);
    if (!file)
        return 0;
    Check(file->Text() == text);
    static const char* const kNames[] = {"AllowContent", "LatestVersion", "ActiveTab", "", "a\\\"b"};
    const std::string kOwnKey = "HKEY_CURRENT_USER\\Software\\Fendrel";
    const auto existing = file->ValueNames();
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t seed = size * 31 + i * 7;
        const bool ownKey = existing.empty() || i % 2 == 0;
        const std::string key = ownKey ? kOwnKey : existing[seed % existing.size()].key;
        const std::string name = ownKey ? kNames[seed % 5] : existing[seed % existing.size()].name;
        SetAndCheck(*file, key, name, ValueFrom(text, seed));
    }
    return 0;
}
