#include "RegistryFile.h"
#include "RegistryFileStore.h"
#include "SettingsProbe.h"
#include "SettingsTestFolder.h"

#include <random>

namespace fendrel {
namespace {

using test::SettingsTestFolder;

const char* const kSeeds[] = {
    "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Fendrel]\r\n"
    "\"AllowContent\"=dword:00000001\r\n\"LatestVersion\"=hex:9a,99,99,99,99,99,f1,3f\r\n"
    "\"ActiveTab\"=dword:00000002\r\n\r\n",
    "Windows Registry Editor Version 5.00\n; comment\n[HKEY_CURRENT_USER\\Software\\Other]\n"
    "@=\"a \\\"b\\\" \\\\c\"\n\"Long\"=hex(7):41,00,42,00,00,00,\\\n  43,00,00,00,00,00\n\n"
    "[HKEY_CURRENT_USER\\Software\\Fendrel]\n\"ActiveTab\"=hex(4):01,00,00,00\n",
    "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software\\Fendrel]\r\n"
    "\"LatestVersion\"=\"1.1\"\r\n\"AllowContent\"=hex:01",
};

// Bytes that matter to the syntax come up far more often than chance would bring them.
char InterestingByte(std::mt19937& random)
{
    static const char kSyntax[] = "\"\\[]=:,@;-() \t\r\n0fFxhexdword";
    if (random() % 4 == 0)
        return char(random() % 256);
    return kSyntax[random() % (sizeof kSyntax - 1)];
}

// A stretch of the text from `at` to the end of its line, line ending included.
std::string LineFrom(const std::string& text, std::size_t at)
{
    std::size_t end = text.find('\n', at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

std::string Mutate(std::string text, std::mt19937& random)
{
    const int edits = 1 + int(random() % 2);
    for (int i = 0; i < edits; ++i) {
        std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        const bool lineEdit = random() % 2; // keeps more files valid, so writes get exercised
        if (lineEdit)
            at = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
        switch (lineEdit ? 3 + random() % 3 : random() % 3) {
        case 0: // overwrite a byte
            if (at < text.size())
                text[at] = InterestingByte(random);
            break;
        case 1: // insert a byte
            text.insert(text.begin() + std::ptrdiff_t(at), InterestingByte(random));
            break;
        case 2: // drop a stretch
            text.erase(at, random() % 12);
            break;
        case 3: // repeat a line
            text.insert(at, LineFrom(text, at));
            break;
        case 4: // drop a line
            text.erase(at, LineFrom(text, at).size());
            break;
        default: // cut the file short
            text.resize(at);
            break;
        }
    }
    return text;
}

std::string RandomText(std::mt19937& random)
{
    std::string text = random() % 2 ? "Windows Registry Editor Version 5.00\r\n" : "";
    const std::size_t size = random() % 300;
    for (std::size_t i = 0; i < size; ++i)
        text.push_back(InterestingByte(random));
    return text;
}

using RegistryFileFuzzTest = SettingsTestFolder;

// Random and mutated files, from a fixed seed so that a failure repeats. Whatever the bytes:
// no crash (the sanitizer build checks memory), a file the parser takes is written back
// unchanged, a write changes only its own value, and a refused file is never touched.
TEST_F(RegistryFileFuzzTest, AnyBytesAreReadSafely)
{
    std::mt19937 random(20261212);
    const char* const names[] = {"AllowContent", "LatestVersion", "Long", "A"};
    for (int round = 0; round < 400; ++round) {
        const std::string text =
            round % 3 == 0 ? RandomText(random) : Mutate(kSeeds[(round / 3) % 3], random);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + ::testing::PrintToString(text));
        if (auto parsed = RegistryFile::Parse(text)) {
            ASSERT_EQ(parsed->Text(), text);
        }

        WriteSettings(text);
        auto store = CreateUserSettingsStore();
        if (!store->OpenKey("Software\\Fendrel", false)) {
            store->WriteInteger("ActiveTab", 7);
            ASSERT_EQ(ReadSettings(), text);
            continue;
        }
        std::vector<std::string> before;
        for (const char* name : names)
            for (auto kind : {SettingKind::Bool, SettingKind::Float})
                before.push_back(ReadAsText(*store, kind, name));
        store->WriteInteger("ActiveTab", 7);
        ASSERT_EQ(ReadAsText(*store, SettingKind::Integer, "ActiveTab"), "7");
        std::vector<std::string> after;
        for (const char* name : names)
            for (auto kind : {SettingKind::Bool, SettingKind::Float})
                after.push_back(ReadAsText(*store, kind, name));
        ASSERT_EQ(after, before);
    }
}

} // namespace
} // namespace fendrel
