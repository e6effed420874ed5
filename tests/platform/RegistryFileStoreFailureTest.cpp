#include "RegistryFileStore.h"
#include "SettingsProbe.h"
#include "SettingsTestFolder.h"

#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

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

// Makes a folder read-only for the calling thread, also for root: the permission bits, and
// the capability that lets root pass over them dropped from this thread while it lives.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder)
        : folder_(std::move(folder))
    {
        ::chmod(folder_.c_str(), 0555);
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (dropped_)
            ::syscall(SYS_capset, &header_, saved_);
        ::chmod(folder_.c_str(), 0755);
    }
    // Whether a write into the folder now fails, as it does for a user.
    bool Holds() const { return ::faccessat(AT_FDCWD, folder_.c_str(), W_OK, AT_EACCESS) != 0; }

private:
    std::filesystem::path folder_;
    __user_cap_header_struct header_ {};
    __user_cap_data_struct saved_[2] {};
    bool dropped_ = false;
};

// Restores HOME when the test ends.
class HomeAt {
public:
    explicit HomeAt(const std::filesystem::path& home)
    {
        if (const char* value = std::getenv("HOME"))
            saved_ = value;
        ::setenv("HOME", home.c_str(), 1);
    }
    ~HomeAt() { saved_ ? ::setenv("HOME", saved_->c_str(), 1) : ::unsetenv("HOME"); }

private:
    std::optional<std::string> saved_;
};

// A write the file cannot take is said once, in one message with the file (the home shown
// as "~") and the system's reason; the session goes on with the values, a file that was
// there stays byte for byte, and nothing is left behind. Each way works for root too.
TEST_F(RegistryFileStoreFailureTest, UnsavedWritesHoldForTheSessionAndAreToldOnce)
{
    namespace fs = std::filesystem;
    const std::string before =
        kHeader + "\r\n; " + std::string(1000, '-') + "\r\n" + kKeyLine + "\"ActiveTab\"=dword:00000001\r\n";
    struct Case {
        const char* label;
        bool fileBefore; // `before` is there when the store opens
        std::function<void(const fs::path& root)> beforeOpening;
        std::function<void(const fs::path& folder)> afterOpening;
        rlim_t sizeLimit; // 0: none
        bool readOnly;
        std::string reason;
    };
    const Case cases[] = {
        {"configFolderIsAFile",
         false,
         [](const fs::path& root) {
             fs::remove_all(root / "Fendrel");
             fs::remove(root / "config");
             std::ofstream(root / "config") << "x";
             ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
         },
         {},
         0,
         false,
         "Not a directory"},
        {"appFolderIsAFile",
         false,
         [](const fs::path& root) {
             fs::remove_all(root / "Fendrel");
             std::ofstream(root / "Fendrel") << "x";
         },
         {},
         0,
         false,
         "Not a directory"},
        {"linkIntoMissingFolder",
         false,
         [](const fs::path& root) {
             fs::remove_all(root / "Fendrel");
             fs::create_directories(root / "Fendrel");
             fs::create_symlink(root / "dotfiles" / "settings.reg", root / "Fendrel" / "settings.reg");
         },
         {},
         0,
         false,
         "No such file or directory"},
        {"lockFileIsAFolder",
         true,
         {},
         [](const fs::path& folder) { fs::create_directory(folder / "settings.reg.lock"); },
         0,
         false,
         "~/Fendrel/settings.reg.lock: Is a directory"},
        {"diskFullHalfway", true, {}, {}, 600, false, "File too large"},
        {"brokenWhileRunning",
         true,
         {},
         [&before](const fs::path& folder) {
             std::ofstream(folder / "settings.reg", std::ios::binary)
                 << before << "\"A\"=dword:1 # edited\r\n";
         },
         0,
         false,
         "line 6 is not in the registry export format"},
        {"readOnlyFolder",
         true,
         {},
         [](const fs::path& folder) { std::ofstream(folder / "settings.reg.lock"); },
         0,
         true,
         "Permission denied"},
    };
    const HomeAt home(root_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        fs::remove_all(Folder());
        if (c.fileBefore)
            WriteSettings(before);
        if (c.beforeOpening)
            c.beforeOpening(root_);
        const fs::path folder = fs::path(RegistryFileStore::UserSettingsPath()).parent_path();
        RegistryFileStore store(RegistryFileStore::UserSettingsPath());
        std::vector<std::string> notices;
        store.SetNoticeHandler([&notices](const std::string& message) { notices.push_back(message); });
        ASSERT_TRUE(store.OpenKey("Software\\Fendrel", true));
        if (c.afterOpening)
            c.afterOpening(folder);
        const std::string onDisk = c.fileBefore ? ReadSettings() : "";
        {
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            std::optional<ReadOnlyFolder> readOnly;
            if (c.readOnly) {
                readOnly.emplace(folder);
                if (!readOnly->Holds())
                    GTEST_SKIP() << "this thread can write into a read-only folder";
            }
            EXPECT_NO_THROW(store.WriteBool("AllowContent", true));
            EXPECT_NO_THROW(store.WriteInteger("ActiveTab", 2));
        }
        const std::string shown = "~" + store.path().substr(root_.string().size());
        EXPECT_EQ(notices, std::vector<std::string> {"Cannot save settings to " + shown + ": " + c.reason});
        EXPECT_TRUE(store.ReadStoredBool("AllowContent").value_or(false));
        EXPECT_EQ(store.ReadStoredInteger("ActiveTab"), 2);
        if (c.fileBefore) {
            EXPECT_EQ(ReadSettings(), onDisk);
        }
        if (fs::is_directory(folder)) {
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_TRUE(entry.path().filename().string().starts_with("settings.reg"))
                    << "left behind: " << entry.path();
        }
    }
}

// What could not be saved goes into the file with the next write that can be, in order.
TEST_F(RegistryFileStoreFailureTest, UnsavedValuesGoWithTheNextSavedWrite)
{
    namespace fs = std::filesystem;
    const std::string before = kHeader + "\r\n" + kKeyLine + "\"ActiveTab\"=dword:00000001\r\n";
    WriteSettings(before);
    RegistryFileStore store(SettingsFile().string());
    std::vector<std::string> notices;
    store.SetNoticeHandler([&notices](const std::string& message) { notices.push_back(message); });
    ASSERT_TRUE(store.OpenKey("Software\\Fendrel", true));
    fs::create_directory(Folder() / "settings.reg.lock");
    store.WriteBool("AllowContent", true);
    store.WriteInteger("ActiveTab", 2);
    EXPECT_EQ(ReadSettings(), before);
    fs::remove(Folder() / "settings.reg.lock");
    store.WriteFloat("LatestVersion", 1.5);
    EXPECT_EQ(ReadSettings(),
              kHeader + "\r\n" + kKeyLine
                  + "\"ActiveTab\"=dword:00000002\r\n\"AllowContent\"=dword:00000001\r\n"
                    "\"LatestVersion\"=hex:00,00,00,00,00,00,f8,3f\r\n");
    EXPECT_EQ(notices.size(), 1u);
}

// The file never grows past what the next start reads: a write that would is refused and
// said, the file kept; up to the limit every write is read back.
TEST_F(RegistryFileStoreFailureTest, WritesNearTheReadLimit)
{
    const std::string consentLine = "\"AllowContent\"=dword:00000001\r\n";
    struct Case {
        const char* label;
        std::ptrdiff_t sizeFromLimit; // the file's size before the write, against the limit
        bool grows;                   // the write adds a value rather than replacing one
        bool saved;
    };
    const Case cases[] = {
        {"justUnderAndFits", -std::ptrdiff_t(consentLine.size()), true, true},
        {"justUnderThenOver", -std::ptrdiff_t(consentLine.size()) + 1, true, false},
        {"atTheLimitSameSize", 0, false, true},
        {"atTheLimitThenOver", 0, true, false},
    };
    const std::string valueLines = kKeyLine + "\"ActiveTab\"=dword:00000001\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::size_t size =
            std::size_t(std::ptrdiff_t(RegistryFileStore::kMaxFileSize) + c.sizeFromLimit);
        const std::string start = kHeader + "; ";
        const std::string text =
            start + std::string(size - start.size() - 2 - valueLines.size(), '-') + "\r\n" + valueLines;
        ASSERT_EQ(text.size(), size);
        WriteSettings(text);
        std::vector<std::string> notices;
        {
            RegistryFileStore store(SettingsFile().string());
            store.SetNoticeHandler([&notices](const std::string& message) { notices.push_back(message); });
            ASSERT_TRUE(store.OpenKey("Software\\Fendrel", true));
            if (c.grows)
                store.WriteBool("AllowContent", true);
            else
                store.WriteInteger("ActiveTab", 2);
        }
        EXPECT_LE(ReadSettings().size(), RegistryFileStore::kMaxFileSize);
        EXPECT_EQ(notices.empty(), c.saved);
        if (!c.saved) {
            EXPECT_EQ(notices,
                      std::vector<std::string> {RegistryFileStore::CannotSaveMessage(
                          SettingsFile().string(), "it would be larger than 4 MiB")});
            EXPECT_EQ(ReadSettings(), text);
        }
        auto next = CreateUserSettingsStore();
        ASSERT_TRUE(next->OpenKey("Software\\Fendrel", false));
        EXPECT_EQ(ReadAsText(*next, SettingKind::Integer, "ActiveTab"), c.saved && !c.grows ? "2" : "1");
        EXPECT_EQ(next->ValueExists("AllowContent"), c.saved && c.grows);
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
