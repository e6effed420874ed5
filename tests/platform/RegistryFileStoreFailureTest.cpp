#include "RegistryFileStore.h"
#include "SettingsProbe.h"
#include "SettingsTestFolder.h"

#include <csignal>
#include <functional>

#include <sys/resource.h>

namespace fendrel {
namespace {

using test::SettingsTestFolder;

const std::string kHeader = "Windows Registry Editor Version 5.00\r\n";
const std::string kKeyLine = "[HKEY_CURRENT_USER\\Software\\Fendrel]\r\n";

using RegistryFileStoreFailureTest = SettingsTestFolder;

// The strict parser: files it must take as they are, and files it must leave alone. A rejected
// file means the key does not open, nothing is read, and later writes never touch the file.
TEST_F(RegistryFileStoreFailureTest, OnlyWellFormedExportsOpen)
{
    struct Case {
        const char* label;
        std::string text;
        bool opens;
    };
    const std::string k = kHeader + "\r\n" + kKeyLine;
    const Case cases[] = {
        {"regeditExport", k + "\"A\"=dword:00000001\r\n\r\n", true},
        {"utf8ByteOrderMark", "\xEF\xBB\xBF" + k, true},
        {"unixEndings",
         "Windows Registry Editor Version 5.00\n\n"
         "[HKEY_CURRENT_USER\\Software\\Fendrel]\n",
         true},
        {"trailingBlanksAndIndentedComment", kHeader + "  ; note\r\n" + kKeyLine + "\"A\"=dword:1 \t\r\n",
         true},
        {"allValueForms",
         k
             + "@=\"\"\r\n\"\\\\\\\"\"=hex:\r\n\"Q\"=hex(b):01,02\r\n"
               "\"L\"=hex:\\\r\n  01,02,\\\r\n\t03\r\n",
         true},
        {"nonAsciiText",
         k
             + "\"Name\"=\"Gr\xC3\xBC\xC3\x9F"
               "e\"\r\n",
         true},
        {"empty", "", false},
        {"headerOnlyBadCase", "windows registry editor version 5.00\r\n", false},
        {"regedit4", "REGEDIT4\r\n\r\n" + kKeyLine, false},
        {"utf16Export", std::string("\xFF\xFEW\0i\0n\0", 8), false},
        {"valueBeforeAnyKey", kHeader + "\"A\"=dword:1\r\n" + kKeyLine, false},
        {"keyDeletion", kHeader + "[-HKEY_CURRENT_USER\\Software\\Fendrel]\r\n", false},
        {"valueDeletion", k + "\"A\"=-\r\n", false},
        {"dwordTooLong", k + "\"A\"=dword:000000001\r\n", false},
        {"dwordNotHex", k + "\"A\"=dword:0000000g\r\n", false},
        {"dwordEmpty", k + "\"A\"=dword:\r\n", false},
        {"unknownEscape", k + "\"A\"=\"a\\nb\"\r\n", false},
        {"unterminatedText", k + "\"A\"=\"abc\r\n", false},
        {"textThenMore", k + "\"A\"=\"abc\"x\r\n", false},
        {"oddHexDigits", k + "\"A\"=hex:1\r\n", false},
        {"trailingComma", k + "\"A\"=hex:01,\r\n", false},
        {"blankBetweenBytes", k + "\"A\"=hex:01, 02\r\n", false},
        {"continuationAtEnd", k + "\"A\"=hex:01,\\\r\n", false},
        {"continuationNotIndented", k + "\"A\"=hex:01,\\\r\n02\r\n", false},
        {"textContinued", k + "\"A\"=\"ab\\\r\n  c\"\r\n", false},
        {"emptyKeyPart", kHeader + "[HKEY_CURRENT_USER\\\\Software]\r\n", false},
        {"keyOutsideHives", kHeader + "[Software\\Fendrel]\r\n", false},
        {"unclosedKey", kHeader + "[HKEY_CURRENT_USER\\Software\r\n", false},
        {"strayCarriageReturn", k + "\"A\"=dword:1\r\r\n", false},
        {"blankAroundEquals", k + "\"A\" = dword:1\r\n", false},
        {"bareWord", k + "AllowContent=1\r\n", false},
        {"typeNumberTooLong", k + "\"A\"=hex(123456789):00\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteSettings(c.text);
        auto store = CreateUserSettingsStore();
        ASSERT_EQ(store->OpenKey("Software\\Fendrel", true), c.opens);
        if (c.opens)
            continue;
        EXPECT_FALSE(store->ValueExists("A"));
        EXPECT_NO_THROW(store->WriteBool("AllowContent", true));
        EXPECT_NO_THROW(store->WriteInteger("ActiveTab", 1));
        EXPECT_NO_THROW(store->WriteFloat("LatestVersion", 1.0));
        EXPECT_EQ(ReadSettings(), c.text);
    }
}

// A file broken while the program runs is not replaced either; the write says it failed.
TEST_F(RegistryFileStoreFailureTest, FileBrokenAfterOpeningIsNotOverwritten)
{
    auto store = CreateUserSettingsStore();
    ASSERT_TRUE(store->OpenKey("Software\\Fendrel", true));
    const std::string broken = kHeader + "\r\n" + kKeyLine + "\"AllowContent\"=dword:1 # edited\r\n";
    WriteSettings(broken);
    EXPECT_EQ(ReadAsText(*store, SettingKind::Bool, "AllowContent"), "Failed to get data for 'AllowContent'");
    try {
        store->WriteInteger("ActiveTab", 1);
        ADD_FAILURE() << "the write went through";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Failed to set data for 'ActiveTab'");
    }
    EXPECT_EQ(ReadSettings(), broken);
}

// Tests run as root, where permission bits stop nothing; the folder is made impossible to create
// by putting a regular file (or a folder) where the path needs the other kind.
TEST_F(RegistryFileStoreFailureTest, KeyDoesNotOpenWhereTheFileCannotBe)
{
    struct Case {
        const char* label;
        std::function<void(const std::filesystem::path& root)> prepare;
    };
    const Case cases[] = {
        {"configFolderIsAFile",
         [](const std::filesystem::path& root) { std::ofstream(root / "config") << "x"; }},
        {"appFolderIsAFile",
         [](const std::filesystem::path& root) {
             std::filesystem::create_directories(root / "config");
             std::ofstream(root / "config" / "Fendrel") << "x";
         }},
        {"settingsFileIsAFolder",
         [](const std::filesystem::path& root) {
             std::filesystem::create_directories(root / "config" / "Fendrel" / "settings.reg");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(root_ / "config");
        c.prepare(root_);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        auto store = CreateUserSettingsStore();
        EXPECT_FALSE(store->OpenKey("Software\\Fendrel", true));
        EXPECT_NO_THROW(store->WriteInteger("ActiveTab", 1));
        EXPECT_FALSE(store->ValueExists("ActiveTab"));
    }
}

// Restores the file-size limit and the default SIGXFSZ action when the test ends.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_ {};
    void (*previous_)(int) = nullptr;
};

// A write that cannot finish leaves the previous file byte for byte and no temporary behind.
// The means work for root too: a folder in the way of the lock file, and a file-size limit
// that stops the temporary half written.
TEST_F(RegistryFileStoreFailureTest, FailedWriteLeavesThePreviousFile)
{
    struct Case {
        const char* label;
        const char* blockingFolder; // created beside the settings file
        rlim_t sizeLimit;           // 0: none
    };
    const Case cases[] = {
        {"lockCannotBeTaken", "settings.reg.lock", 0},
        {"diskFullHalfway", nullptr, 600},
    };
    const std::string before =
        kHeader + "\r\n; " + std::string(1000, '-') + "\r\n" + kKeyLine + "\"ActiveTab\"=dword:00000001\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(Folder());
        WriteSettings(before);
        auto store = CreateUserSettingsStore();
        ASSERT_TRUE(store->OpenKey("Software\\Fendrel", true));
        if (c.blockingFolder) {
            std::filesystem::remove(Folder() / c.blockingFolder);
            std::filesystem::create_directory(Folder() / c.blockingFolder);
        }
        std::string message;
        {
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            try {
                store->WriteInteger("ActiveTab", 2);
            } catch (const Error& error) {
                message = error.what();
            }
        }
        EXPECT_EQ(message, "Failed to set data for 'ActiveTab'");
        EXPECT_EQ(ReadSettings(), before);
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            EXPECT_TRUE(entry.path().filename().string().starts_with("settings.reg"))
                << "left behind: " << entry.path();
    }
}

TEST_F(RegistryFileStoreFailureTest, SettingsPathFollowsTheConfigFolder)
{
    struct Case {
        const char* label;
        const char* config; // null: unset
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"configSet", "/c", "/h", "/c/Fendrel/settings.reg"},
        {"configUnset", nullptr, "/h", "/h/.config/Fendrel/settings.reg"},
        {"configRelativeIsIgnored", "rel", "/h", "/h/.config/Fendrel/settings.reg"},
        {"configEmptyIsIgnored", "", "/h", "/h/.config/Fendrel/settings.reg"},
        {"nothingKnown", nullptr, nullptr, ""},
    };
    std::optional<std::string> home;
    if (const char* value = std::getenv("HOME"))
        home = value;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.config ? ::setenv("XDG_CONFIG_HOME", c.config, 1) : ::unsetenv("XDG_CONFIG_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(RegistryFileStore::UserSettingsPath(), c.expected);
        if (c.expected.empty()) {
            EXPECT_FALSE(CreateUserSettingsStore()->OpenKey("Software\\Fendrel", true));
        }
    }
    home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
}

} // namespace
} // namespace fendrel
