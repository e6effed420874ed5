/*
 * Tests the settings store through the SettingsStore interface. The cases cover opening and
 * creating the key, how each value type is written in registry export form and read back, which
 * stored forms reads accept, refused text writes, edits that keep the rest of the file unchanged,
 * and several stores or threads writing at once. Each test opens fresh stores through the
 * fixture's Open, which reads the file anew like a new program start. Results are compared as file
 * text through ReadSettings or as ReadAsText output. Per the expectations, that output is the
 * value, a string prefixed with "text:", or the error message of a refused read.
 */
#include "RegistryFileStore.h"
#include "SettingsProbe.h"
#include "SettingsTestFolder.h"

#include <climits>
#include <cmath>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <sys/resource.h>

namespace fendrel {
namespace {

using test::SettingsTestFolder;

// First line of every export, ending in CRLF as the export format uses.
const std::string kHeader = "Windows Registry Editor Version 5.00\r\n";
// Section line of the one key the store reads and writes.
const std::string kKeyLine = "[HKEY_CURRENT_USER\\Software\\Fendrel]\r\n";

// A file as regedit exports our key, holding the given value lines.
std::string ExportWith(const std::string& valueLines)
{
    // For example, ExportWith("") gives header, blank line, key line and a final blank line; value
    // lines go between the key line and that blank line.
    return kHeader + "\r\n" + kKeyLine + valueLines + "\r\n";
}

// Every store it opens is new, so nothing read by one test's store carries over to another.
class RegistryFileStoreTest : public SettingsTestFolder {
protected:
    // A store opened the way the window opens it; every test opens its own, like a new start.
    std::unique_ptr<SettingsStore> Open(bool expectOpened = true)
    {
        // The store locates the file through the environment; the first test points
        // XDG_CONFIG_HOME at a folder that does not exist yet.
        auto store = CreateUserSettingsStore();
        // The expectation sits in the helper, so callers that expect failure pass false instead of
        // checking themselves.
        EXPECT_EQ(store->OpenKey("Software\\Fendrel", true), expectOpened);
        return store;
    }
};

// Neither folder level exists yet, so opening must create the parent folders as well as the file.
TEST_F(RegistryFileStoreTest, FirstOpenCreatesFolderFileAndKeyButNoValues)
{
    ::setenv("XDG_CONFIG_HOME", (root_ / "not" / "yet").c_str(), 1);
    auto store = Open();
    std::ifstream in(root_ / "not" / "yet" / "Fendrel" / "settings.reg", std::ios::binary);
    std::string text {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A new file holds header, blank line and key line only, with no trailing blank line, unlike
    // ExportWith.
    EXPECT_EQ(text, kHeader + "\r\n" + kKeyLine);
    for (const char* name : {"AllowContent", "LatestVersion", "ActiveTab"})
        EXPECT_FALSE(store->ValueExists(name)) << name;
}

TEST_F(RegistryFileStoreTest, WithoutCreationAMissingKeyDoesNotOpen)
{
    // Opened without creation: a missing key must neither open nor create anything.
    auto store = CreateUserSettingsStore();
    EXPECT_FALSE(store->OpenKey("Software\\Fendrel", false));
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    // A file holding only another key also leaves ours unopened.
    WriteSettings(kHeader + "\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n");
    EXPECT_FALSE(store->OpenKey("Software\\Fendrel", false));
    // The failed open does not add our key to that file.
    EXPECT_EQ(ReadSettings(), kHeader + "\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n");
}

// Each value is written by one store and read by the next, as across two starts; the line is
// what regedit shows for it (1.1 is 0x3FF199999999999A).
TEST_F(RegistryFileStoreTest, EachTypeRoundTripsInRegistryExportForm)
{
    // line is the exact value line in the file; readBack is what a second store's ReadAsText
    // gives.
    struct Case {
        const char* label;
        SettingKind kind;
        const char* name;
        std::function<void(SettingsStore&)> write;
        std::string line;
        std::string readBack;
    };
    // Integers are stored as 32-bit two's complement dwords: -1 is ffffffff and INT_MIN is
    // 80000000. Floats are eight bytes, lowest byte first, so 0x3FF199999999999A is written
    // 9a,99,...,f1,3f. Strings escape backslash and quote with a backslash.
    const Case cases[] = {
        {"boolTrue", SettingKind::Bool, "AllowContent",
         [](SettingsStore& s) { s.WriteBool("AllowContent", true); }, "\"AllowContent\"=dword:00000001",
         "true"},
        {"boolFalse", SettingKind::Bool, "AllowContent",
         [](SettingsStore& s) { s.WriteBool("AllowContent", false); }, "\"AllowContent\"=dword:00000000",
         "false"},
        {"integerTen", SettingKind::Integer, "ActiveTab",
         [](SettingsStore& s) { s.WriteInteger("ActiveTab", 10); }, "\"ActiveTab\"=dword:0000000a", "10"},
        {"integerMinusOne", SettingKind::Integer, "ActiveTab",
         [](SettingsStore& s) { s.WriteInteger("ActiveTab", -1); }, "\"ActiveTab\"=dword:ffffffff", "-1"},
        {"integerMin", SettingKind::Integer, "ActiveTab",
         [](SettingsStore& s) { s.WriteInteger("ActiveTab", INT_MIN); }, "\"ActiveTab\"=dword:80000000",
         std::to_string(INT_MIN)},
        {"floatOnePointOne", SettingKind::Float, "LatestVersion",
         [](SettingsStore& s) { s.WriteFloat("LatestVersion", 1.1); },
         "\"LatestVersion\"=hex:9a,99,99,99,99,99,f1,3f", "1.1000000000000001"},
        {"floatFromSingle", SettingKind::Float, "LatestVersion",
         [](SettingsStore& s) { s.WriteFloat("LatestVersion", double(1.2f)); },
         "\"LatestVersion\"=hex:00,00,00,40,33,33,f3,3f", "1.2000000476837158"},
        {"floatZero", SettingKind::Float, "LatestVersion",
         [](SettingsStore& s) { s.WriteFloat("LatestVersion", 0.0); },
         "\"LatestVersion\"=hex:00,00,00,00,00,00,00,00", "0"},
        {"stringPlain", SettingKind::String, "RecentLoans",
         [](SettingsStore& s) { s.WriteString("RecentLoans", "file:///home/a/Offer%20B.fendrel"); },
         "\"RecentLoans\"=\"file:///home/a/Offer%20B.fendrel\"", "text:file:///home/a/Offer%20B.fendrel"},
        {"stringQuoteAndBackslash", SettingKind::String, "RecentLoans",
         [](SettingsStore& s) { s.WriteString("RecentLoans", "C:\\a \"b\""); },
         "\"RecentLoans\"=\"C:\\\\a \\\"b\\\"\"", "text:C:\\a \"b\""},
        {"stringEmpty", SettingKind::String, "RecentLoans",
         [](SettingsStore& s) { s.WriteString("RecentLoans", ""); }, "\"RecentLoans\"=\"\"", "text:"},
        {"stringUtf8", SettingKind::String, "RecentLoans",
         [](SettingsStore& s) { s.WriteString("RecentLoans", "Angebot \u00fc \u20ac"); },
         "\"RecentLoans\"=\"Angebot \u00fc \u20ac\"", "text:Angebot \u00fc \u20ac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removing the folder makes each write start from no file, so the result holds just
        // header, key and the one line.
        std::filesystem::remove_all(Folder());
        // The temporary store dies at the end of this statement; the next line opens another, as a
        // new start would.
        c.write(*Open());
        EXPECT_EQ(ReadSettings(), kHeader + "\r\n" + kKeyLine + c.line + "\r\n");
        EXPECT_EQ(ReadAsText(*Open(), c.kind, c.name), c.readBack);
    }
}

// Reads of values as a user or another program may have left them. A failed read leaves the
// file exactly as it was, so the same message comes at every start until the value is fixed.
TEST_F(RegistryFileStoreTest, ReadsCheckTypeAndSize)
{
    // expected is the ReadAsText output for the value named by name, read as kind.
    struct Case {
        const char* label;
        std::string valueLines;
        SettingKind kind;
        const char* name;
        std::string expected;
    };
    // The cases show the rules read here. Any non-zero dword is true, dword digits need no
    // padding, names match without regard to case, and the later of two lines wins. A hex(1) text
    // must be valid UTF-8 with no zero or control bytes.
    const Case cases[] = {
        {"anyNonZeroIsTrue", "\"AllowContent\"=dword:00000005\r\n", SettingKind::Bool, "AllowContent",
         "true"},
        {"boolAsText", "\"AllowContent\"=\"1\"\r\n", SettingKind::Bool, "AllowContent",
         "Invalid data type for 'AllowContent'"},
        {"boolAsBinary", "\"AllowContent\"=hex:01,00,00,00\r\n", SettingKind::Bool, "AllowContent",
         "Invalid data type for 'AllowContent'"},
        {"versionOfFourBytes", "\"LatestVersion\"=hex:00,00,80,3f\r\n", SettingKind::Float, "LatestVersion",
         "Invalid data type for 'LatestVersion'"},
        {"versionOfNineBytes", "\"LatestVersion\"=hex:9a,99,99,99,99,99,f1,3f,00\r\n", SettingKind::Float,
         "LatestVersion", "Invalid data type for 'LatestVersion'"},
        {"versionAsText", "\"LatestVersion\"=\"1.1\"\r\n", SettingKind::Float, "LatestVersion",
         "Invalid data type for 'LatestVersion'"},
        {"versionAsDword", "\"LatestVersion\"=dword:00000001\r\n", SettingKind::Float, "LatestVersion",
         "Invalid data type for 'LatestVersion'"},
        {"versionAsOtherType", "\"LatestVersion\"=hex(b):9a,99,99,99,99,99,f1,3f\r\n", SettingKind::Float,
         "LatestVersion", "Invalid data type for 'LatestVersion'"},
        {"tabInHexDwordForm", "\"ActiveTab\"=hex(4):02,00,00,00\r\n", SettingKind::Integer, "ActiveTab", "2"},
        {"tabOfTwoBytes", "\"ActiveTab\"=hex(4):02,00\r\n", SettingKind::Integer, "ActiveTab",
         "Invalid data type for 'ActiveTab'"},
        {"tabBigEndianDword", "\"ActiveTab\"=hex(5):00,00,00,02\r\n", SettingKind::Integer, "ActiveTab",
         "Invalid data type for 'ActiveTab'"},
        {"tabShortDwordDigits", "\"ActiveTab\"=dword:2\r\n", SettingKind::Integer, "ActiveTab", "2"},
        {"namesIgnoreCase", "\"activetab\"=dword:00000003\r\n", SettingKind::Integer, "ActiveTab", "3"},
        {"lastOfTwoCounts", "\"ActiveTab\"=dword:1\r\n\"ActiveTab\"=dword:2\r\n", SettingKind::Integer,
         "ActiveTab", "2"},
        {"missingValue", "\"AllowContent\"=dword:00000001\r\n", SettingKind::Integer, "ActiveTab",
         "Failed to get data for 'ActiveTab'"},
        {"textAsDword", "\"RecentLoans\"=dword:00000001\r\n", SettingKind::String, "RecentLoans",
         "Invalid data type for 'RecentLoans'"},
        {"textAsExpandable", "\"RecentLoans\"=hex(2):61,00,00,00\r\n", SettingKind::String, "RecentLoans",
         "Invalid data type for 'RecentLoans'"},
        // regedit's hex form of a text is UTF-16 with a terminator: its zero bytes are no text of ours.
        {"textAsUtf16Hex", "\"RecentLoans\"=hex(1):61,00,00,00\r\n", SettingKind::String, "RecentLoans",
         "Invalid data type for 'RecentLoans'"},
        {"textWithControlCharacter", "\"RecentLoans\"=hex(1):61,0a,62\r\n", SettingKind::String,
         "RecentLoans", "Invalid data type for 'RecentLoans'"},
        {"textNotUtf8", "\"RecentLoans\"=\"caf\xe9\"\r\n", SettingKind::String, "RecentLoans",
         "Invalid data type for 'RecentLoans'"},
        {"textOverlongSlash",
         "\"RecentLoans\"=\"a\xc0\xaf"
         "b\"\r\n",
         SettingKind::String, "RecentLoans", "Invalid data type for 'RecentLoans'"},
        {"textSurrogate", "\"RecentLoans\"=\"\xed\xa0\x80\"\r\n", SettingKind::String, "RecentLoans",
         "Invalid data type for 'RecentLoans'"},
        {"textInHexUtf8Form", "\"RecentLoans\"=hex(1):c3,a9\r\n", SettingKind::String, "RecentLoans",
         "text:\u00e9"},
        {"textIsNoNumber", "\"ActiveTab\"=\"2\"\r\n", SettingKind::Integer, "ActiveTab",
         "Invalid data type for 'ActiveTab'"},
        {"missingText", "", SettingKind::String, "RecentLoans", "Failed to get data for 'RecentLoans'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case writes a full export with its value lines under our key.
        WriteSettings(ExportWith(c.valueLines));
        EXPECT_EQ(ReadAsText(*Open(), c.kind, c.name), c.expected);
        // A read, even a refused one, leaves the file exactly as written.
        EXPECT_EQ(ReadSettings(), ExportWith(c.valueLines));
    }
}

// A text the file could not keep as a readable line is refused, and the file keeps what it had.
TEST_F(RegistryFileStoreTest, WritingATextThatIsNoTextIsRefused)
{
    // The file starts with a valid text so a refused write can be seen to keep it.
    const std::string before = ExportWith("\"RecentLoans\"=\"a\"\r\n");
    WriteSettings(before);
    auto store = Open();
    // Newline, an embedded zero (the length 3 keeps the NUL), invalid UTF-8, tab and DEL are each
    // refused.
    for (const std::string& text : {std::string("a\nb"), std::string("a\0b", 3), std::string("caf\xe9"),
                                    std::string("tab\there"), std::string("del\x7f")}) {
        SCOPED_TRACE(text);
        try {
            store->WriteString("RecentLoans", text);
            ADD_FAILURE() << "written";
        } catch (const Error& error) {
            // Each refusal is thrown as Error with this message.
            EXPECT_STREQ(error.what(), "Failed to set data for 'RecentLoans'");
        }
        EXPECT_EQ(ReadSettings(), before);
    }
    // The refused writes also left the store's own value unchanged.
    EXPECT_EQ(store->ReadStoredString("RecentLoans"), "a");
}

// An unusable text is taken as absent and told once, as the other types are.
TEST_F(RegistryFileStoreTest, AnUnusableTextReadsAsAbsentAndIsToldOnce)
{
    // A dword where a text is expected is the unusable value here.
    WriteSettings(ExportWith("\"RecentLoans\"=dword:00000001\r\n"));
    auto store = Open();
    std::vector<std::string> notices;
    // The handler is set after opening, so only notices raised by the reads below are collected.
    store->SetNoticeHandler([&](const std::string& message) { notices.push_back(message); });
    EXPECT_EQ(store->ReadStoredString("RecentLoans"), std::nullopt);
    EXPECT_EQ(store->ReadStoredString("RecentLoans"), std::nullopt);
    // A value that is simply missing gives no notice.
    EXPECT_EQ(store->ReadStoredString("Missing"), std::nullopt);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("'RecentLoans'"), std::string::npos) << notices[0];
    // A write replaces the unusable value, and a new store then reads the text.
    store->WriteString("RecentLoans", "b");
    EXPECT_EQ(Open()->ReadStoredString("RecentLoans"), "b");
}

TEST_F(RegistryFileStoreTest, ValuesOfOtherKeysAreNotOurs)
{
    // ActiveTab exists only under another key and under the subkey Fendrel\Sub. Our own section is
    // empty, so neither counts.
    WriteSettings(kHeader + "\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"ActiveTab\"=dword:1\r\n" + "\r\n"
                  + kKeyLine + "\r\n[HKEY_CURRENT_USER\\Software\\Fendrel\\Sub]\r\n"
                  + "\"ActiveTab\"=dword:2\r\n");
    auto store = Open();
    EXPECT_FALSE(store->ValueExists("ActiveTab"));
    EXPECT_EQ(ReadAsText(*store, SettingKind::Integer, "ActiveTab"), "Failed to get data for 'ActiveTab'");
}

// Writes change only their own line; everything else keeps its bytes, including line endings.
TEST_F(RegistryFileStoreTest, WritesKeepEverythingElse)
{
    // before is the file as written, after the exact bytes expected once write has run.
    struct Case {
        const char* label;
        std::string before;
        std::function<void(SettingsStore&)> write;
        std::string after;
    };
    // A section with a comment, a continued hex line and a default value with escaped quotes, all
    // of which must survive untouched.
    const std::string other = "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
                              "; kept by hand\r\n"
                              "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,\\\r\n"
                              "  11,12\r\n"
                              "@=\"default \\\"quoted\\\"\"\r\n";
    // A new value goes right after the key's last value, before the blank line and comment. A
    // missing key is appended after a blank line. A file with LF endings and no final newline gets
    // LF lines, and the final newline is added. An existing name keeps its spelling, and of two
    // sections for one key the later is changed.
    const Case cases[] = {
        {"replacedInPlace", ExportWith("\"AllowContent\"=dword:00000000\r\n\"Unknown\"=\"x\"\r\n"),
         [](SettingsStore& s) { s.WriteBool("AllowContent", true); },
         ExportWith("\"AllowContent\"=dword:00000001\r\n\"Unknown\"=\"x\"\r\n")},
        {"addedAfterLastValueOfTheKey",
         kHeader + "\r\n" + kKeyLine + "\"Unknown\"=dword:7\r\n\r\n; about Other\r\n" + other,
         [](SettingsStore& s) { s.WriteInteger("ActiveTab", 2); },
         kHeader + "\r\n" + kKeyLine + "\"Unknown\"=dword:7\r\n\"ActiveTab\"=dword:00000002\r\n"
             + "\r\n; about Other\r\n" + other},
        {"keyAddedAfterOtherKeys", kHeader + "\r\n" + other,
         [](SettingsStore& s) { s.WriteFloat("LatestVersion", 2.0); },
         kHeader + "\r\n" + other + "\r\n" + kKeyLine + "\"LatestVersion\"=hex:00,00,00,00,00,00,00,40\r\n"},
        {"unixEndingsWithoutFinalNewline",
         "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Other]\n"
         "\"A\"=dword:1",
         [](SettingsStore& s) { s.WriteInteger("ActiveTab", 1); },
         "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Other]\n"
         "\"A\"=dword:1\n\n[HKEY_CURRENT_USER\\Software\\Fendrel]\n\"ActiveTab\"=dword:00000001\n"},
        {"spellingOfTheNameKept", ExportWith("\"activetab\"=dword:00000000\r\n"),
         [](SettingsStore& s) { s.WriteInteger("ActiveTab", 4); },
         ExportWith("\"activetab\"=dword:00000004\r\n")},
        {"wrongTypeReplacedOnlyByAWrite", ExportWith("\"LatestVersion\"=\"1.1\"\r\n"),
         [](SettingsStore& s) { s.WriteFloat("LatestVersion", 1.5); },
         ExportWith("\"LatestVersion\"=hex:00,00,00,00,00,00,f8,3f\r\n")},
        {"sameKeyTwiceLastOneChanged",
         ExportWith("\"ActiveTab\"=dword:1\r\n") + kKeyLine + "\"ActiveTab\"=dword:2\r\n",
         [](SettingsStore& s) { s.WriteInteger("ActiveTab", 3); },
         ExportWith("\"ActiveTab\"=dword:1\r\n") + kKeyLine + "\"ActiveTab\"=dword:00000003\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteSettings(c.before);
        // One store opened and written, then dropped, as a single program start.
        c.write(*Open());
        EXPECT_EQ(ReadSettings(), c.after);
        // The temporary file used for replacing must not be left behind.
        EXPECT_FALSE(std::filesystem::exists(SettingsFile().string() + ".tmp"));
    }
}

TEST_F(RegistryFileStoreTest, TwoStoresWritingDifferentValuesKeepBoth)
{
    // Both stores are open before either writes, so each holds a view without the other's values.
    auto first = Open();
    auto second = Open();
    first->WriteBool("AllowContent", true);
    second->WriteInteger("ActiveTab", 2);
    // The first store writes again after the second did; because writes re-read the file,
    // ActiveTab from the second store survives.
    first->WriteFloat("LatestVersion", 1.5);
    auto third = Open();
    EXPECT_EQ(ReadAsText(*third, SettingKind::Bool, "AllowContent"), "true");
    EXPECT_EQ(ReadAsText(*third, SettingKind::Integer, "ActiveTab"), "2");
    EXPECT_EQ(ReadAsText(*third, SettingKind::Float, "LatestVersion"), "1.5");
}

// An update reads the value as the file holds it when it is written, not as the store read it
// at its start: two stores appending to one list keep every entry, also from threads at once.
TEST_F(RegistryFileStoreTest, UpdatingATextStartsFromWhatTheFileHoldsThen)
{
    // Builds an updater that appends entry to the stored text after a space, or starts the list
    // with entry when nothing is stored.
    const auto append = [](const std::string& entry) {
        return [entry](const std::optional<std::string>& stored) {
            return stored ? *stored + " " + entry : entry;
        };
    };
    auto first = Open();
    auto second = Open();
    // Each update starts from the file's current text. The second store gets "a b" and the first
    // then "a b c", although neither saw those values when it opened.
    EXPECT_EQ(first->UpdateString("List", append("a")), "a");
    EXPECT_EQ(second->UpdateString("List", append("b")), "a b");
    EXPECT_EQ(first->UpdateString("List", append("c")), "a b c");
    EXPECT_EQ(Open()->ReadString("List"), "a b c");

    // A value of another type is replaced as if it were absent; a text the file cannot keep
    // leaves the value as it was.
    first->WriteInteger("Other", 3);
    // Other holds a dword, so the update starts as if it were absent and stores "x".
    EXPECT_EQ(second->UpdateString("Other", append("x")), "x");
    // The updater's text holds a newline and is refused; the value is left as it was, and that
    // value, "x", is returned.
    EXPECT_EQ(first->UpdateString("Other", [](const auto&) { return std::string("bad\n"); }), "x");

    // Each of two threads appends 25 entries through its own store.
    constexpr int kEach = 25;
    const auto writer = [this, &append](char prefix) {
        auto store = Open();
        for (int i = 0; i < kEach; ++i)
            store->UpdateString("Many", append(prefix + std::to_string(i)));
    };
    std::thread a(writer, 'A');
    std::thread b(writer, 'B');
    a.join();
    b.join();
    // Spaces around the list and around each searched entry keep A1 from matching inside A10.
    const std::string many = " " + Open()->ReadString("Many") + " ";
    for (const char prefix : {'A', 'B'})
        for (int i = 0; i < kEach; ++i)
            EXPECT_NE(many.find(" " + (prefix + std::to_string(i)) + " "), std::string::npos) << prefix << i;
}

// Without the lock, interleaved read-change-replace cycles would lose some of these values.
TEST_F(RegistryFileStoreTest, ConcurrentWritersLoseNothing)
{
    // Each thread writes 40 distinct names, A0 to A39 and B0 to B39, as integers.
    constexpr int kValuesEach = 40;
    auto writer = [this](char prefix) {
        auto store = Open();
        for (int i = 0; i < kValuesEach; ++i)
            store->WriteInteger(prefix + std::to_string(i), i);
    };
    std::thread a(writer, 'A');
    std::thread b(writer, 'B');
    a.join();
    b.join();
    auto store = Open();
    // All 80 names must read back with their values from a fresh store.
    for (char prefix : {'A', 'B'})
        for (int i = 0; i < kValuesEach; ++i)
            EXPECT_EQ(ReadAsText(*store, SettingKind::Integer, prefix + std::to_string(i)),
                      std::to_string(i));
}

} // namespace
} // namespace fendrel
