/*
 * Checks how RegistryFileStore treats the settings file on disk. The cases cover an entry that is
 * not a regular file or is too large, damaged export text, values of an unusable type, a file
 * changed after opening, a lock held by someone else, symlinks at and beside the settings path,
 * and file modes. Each case builds the file through the SettingsTestFolder fixture and opens a
 * RecordingStore on it. It then compares the notices raised and the bytes left on disk. Notices
 * are kept in order, so comparing the whole vector checks both the wording and that a repeated
 * failure is told only once.
 */
#include "RegistryFileStore.h"
#include "SettingsProbe.h"
#include "SettingsTestFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace fendrel {
namespace {

namespace fs = std::filesystem;

const std::string kKeyFile = "Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Fendrel]\r\n"
                             "\"ActiveTab\"=dword:00000001\r\n";

// Passed as the store's lock wait, so a held lock makes a write give up after 50 ms and the test
// stays short.
constexpr std::chrono::milliseconds kShortLockWait {50};

// A store as the window uses it, with the messages it gives the user recorded.
class RecordingStore {
public:
    // The notice handler is installed before any other call, so notices from the first OpenKey are
    // caught too. The lambda captures this, so a RecordingStore must stay where it was built; a
    // copy's store would still push into the original's vector.
    explicit RecordingStore(const fs::path& file)
        : store(file.string(), kShortLockWait)
    {
        store.SetNoticeHandler([this](const std::string& message) { notices.push_back(message); });
    }
    // Opens with creation allowed, at the key path every test in this file expects.
    bool Open() { return store.OpenKey("Software\\Fendrel", true); }

    RegistryFileStore store;
    // Every notice the store raised, in the order raised.
    std::vector<std::string> notices;
};

// Holds the settings lock as another running program would.
class HeldLock {
public:
    // Creates the settings path plus ".lock" if needed and takes an exclusive flock on it. A flock
    // on a separate open of the same file conflicts even inside one process, so the store under
    // test meets this lock.
    explicit HeldLock(const fs::path& settings)
        : fd_(::open((settings.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0600))
    {
        EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
    }
    // Closing the descriptor releases the flock, so the lock lasts exactly as long as the object.
    ~HeldLock() { ::close(fd_); }

private:
    // Descriptor of the lock file; it holds the flock while open.
    int fd_;
};

// Sorted names make the comparison independent of directory order and show any stray temporary or
// lock files by name.
std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// True when part occurs anywhere in text, including at the start.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

using RegistryFileStoreFileTest = test::SettingsTestFolder;

// Something other than a file in the settings' place: the start neither blocks nor
// replaces it, and the user hears of it once.
TEST_F(RegistryFileStoreFileTest, NoRegularFileIsNeitherReadNorReplaced)
{
    // label feeds SCOPED_TRACE, make puts the non-file at the settings path, and reason is the
    // clause expected inside the notice.
    struct Case {
        const char* label;
        std::function<void(const fs::path&)> make;
        std::string reason;
    };
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, "it is not a regular file"},
        {"folder", [](const fs::path& p) { fs::create_directories(p); }, "it is not a regular file"},
        {"tooLarge",
         [](const fs::path& p) {
             // Valid content is written first, so only the size can cause the refusal. (4 << 20) +
             // 1 is 4194305 bytes, one byte over 4 MiB.
             std::ofstream(p) << kKeyFile;
             fs::resize_file(p, (4 << 20) + 1);
         },
         "it is larger than 4 MiB"},
    };
    // Each case starts from an empty folder, so an entry left by the previous case cannot leak
    // into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        c.make(SettingsFile());
        // symlink_status gives the type of the entry itself, so the later comparison proves a fifo
        // or folder was not swapped for a file.
        const auto kind = fs::symlink_status(SettingsFile()).type();
        RecordingStore recording(SettingsFile());
        EXPECT_FALSE(recording.Open());
        // A second open fails too but must not add a second notice; the exact vector check below
        // counts to one.
        EXPECT_FALSE(recording.Open());
        // A write on a store whose key did not open must neither throw nor create or replace
        // anything.
        EXPECT_NO_THROW(recording.store.WriteInteger("ActiveTab", 2));
        EXPECT_EQ(recording.notices,
                  std::vector<std::string> {"The settings file \"" + SettingsFile().string()
                                            + "\" cannot be read: " + c.reason
                                            + ". Fendrel leaves it as it is and keeps online "
                                              "content off until the file is fixed or removed."});
        EXPECT_EQ(fs::symlink_status(SettingsFile()).type(), kind);
    }
}

// The message names the line a user has to fix, counting continued lines one by one.
TEST_F(RegistryFileStoreFileTest, DamagedFileIsToldOnceWithItsLineAndKeptAsItIs)
{
    // line is the 1-based file line the message must name.
    struct Case {
        const char* label;
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"badHeader", "REGEDIT4\r\n", 1},
        {"badValue", kKeyFile + "\"AllowContent\"=dword:1 # yes\r\n", 5},
        {"badContinuation", kKeyFile + "\"L\"=hex:01,\\\r\n  02,\\\r\n03\r\n", 7},
        {"badByteInContinuedValue", kKeyFile + "\"L\"=hex:01,\\\r\n  0g\r\n", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Opening and failing on a damaged file must leave it byte for byte as written here
        // (checked at the end).
        WriteSettings(c.text);
        RecordingStore recording(SettingsFile());
        EXPECT_FALSE(recording.Open());
        EXPECT_FALSE(recording.Open());
        // Even a write after the failed open must not replace the damaged text.
        recording.store.WriteInteger("ActiveTab", 3);
        ASSERT_EQ(recording.notices.size(), 1u);
        EXPECT_TRUE(Contains(recording.notices[0], "\"" + SettingsFile().string() + "\""));
        EXPECT_TRUE(Contains(recording.notices[0],
                             ": line " + std::to_string(c.line) + " is not in the registry export format."))
            << recording.notices[0];
        EXPECT_EQ(ReadSettings(), c.text);
    }
}

// Values the program cannot use are taken as absent, as a missing one is, and said once
// with the file and the name; the file keeps them until a write replaces them.
TEST_F(RegistryFileStoreFileTest, UnusableValuesAreAbsentAndToldOnce)
{
    // read is the expected result as text, or none when the value reads as absent. told says
    // whether exactly one notice is expected.
    struct Case {
        const char* label;
        std::string valueLine;
        SettingKind kind;
        const char* name;
        std::optional<std::string> read; // none: taken as absent
        bool told;
    };
    // Each valueLine is appended after kKeyFile. versionMissing and tabNegative show that an
    // absent or merely unusual value raises no notice. Only a value of the wrong type, size, range
    // or encoding does.
    const Case cases[] = {
        {"versionOfFourBytes", "\"LatestVersion\"=hex:00,00,c0,3f", SettingKind::Float, "LatestVersion",
         std::nullopt, true},
        {"versionAsText", "\"LatestVersion\"=\"1.5\"", SettingKind::Float, "LatestVersion", std::nullopt,
         true},
        {"versionInfinite", "\"LatestVersion\"=hex:00,00,00,00,00,00,f0,7f", SettingKind::Float,
         "LatestVersion", std::nullopt, true},
        {"versionMinusInfinite", "\"LatestVersion\"=hex:00,00,00,00,00,00,f0,ff", SettingKind::Float,
         "LatestVersion", std::nullopt, true},
        {"versionNotANumber", "\"LatestVersion\"=hex:00,00,00,00,00,00,f8,7f", SettingKind::Float,
         "LatestVersion", std::nullopt, true},
        {"version1e300", "\"LatestVersion\"=hex:9c,75,00,88,3c,e4,37,7e", SettingKind::Float, "LatestVersion",
         std::nullopt, true},
        {"versionLargestSingle", "\"LatestVersion\"=hex:00,00,00,e0,ff,ff,ef,47", SettingKind::Float,
         "LatestVersion", "3.40282347e+38", false},
        {"version1.5", "\"LatestVersion\"=hex:00,00,00,00,00,00,f8,3f", SettingKind::Float, "LatestVersion",
         "1.5", false},
        {"consentAsText", "\"AllowContent\"=\"1\"", SettingKind::Bool, "AllowContent", std::nullopt, true},
        {"tabOfTwoBytes", "\"ActiveTab\"=hex(4):02,00", SettingKind::Integer, "ActiveTab", std::nullopt,
         true},
        {"versionMissing", "\"Other\"=dword:00000002", SettingKind::Float, "LatestVersion", std::nullopt,
         false},
        {"tabNegative", "\"ActiveTab\"=dword:ffffffff", SettingKind::Integer, "ActiveTab", "-1", false},
        {"recentAsText", "\"RecentLoans\"=\"file:///a.fendrel\"", SettingKind::String, "RecentLoans",
         "file:///a.fendrel", false},
        {"recentAsDword", "\"RecentLoans\"=dword:00000001", SettingKind::String, "RecentLoans", std::nullopt,
         true},
        {"recentNotUtf8", "\"RecentLoans\"=\"caf\xe9\"", SettingKind::String, "RecentLoans", std::nullopt,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string text = kKeyFile + c.valueLine + "\r\n";
        WriteSettings(text);
        RecordingStore recording(SettingsFile());
        // Unlike damaged files, unusable values do not stop the key from opening.
        ASSERT_TRUE(recording.Open());
        // Two passes check that the result does not change and, with the notice check below, that
        // the second read is not told again.
        for (int i = 0; i < 2; ++i) {
            std::optional<std::string> read;
            // Large enough for any %.9g rendering of a double.
            char buffer[40];
            switch (c.kind) {
            case SettingKind::Bool:
                if (auto value = recording.store.ReadStoredBool(c.name))
                    read = *value ? "true" : "false";
                break;
            case SettingKind::Integer:
                if (auto value = recording.store.ReadStoredInteger(c.name))
                    read = std::to_string(*value);
                break;
            case SettingKind::Float:
                if (auto value = recording.store.ReadStoredSingle(c.name)) {
                    // Nine significant digits tell every single-precision value apart, so the
                    // largest single reads as 3.40282347e+38 and 1.5 as 1.5.
                    std::snprintf(buffer, sizeof buffer, "%.9g", double(*value));
                    read = buffer;
                }
                break;
            case SettingKind::String: read = recording.store.ReadStoredString(c.name); break;
            }
            EXPECT_EQ(read, c.read);
        }
        // The single notice expected for a told case, naming the value and the file.
        const std::vector<std::string> told {"'" + std::string(c.name) + "' in the settings file "
                                             + SettingsFile().string()
                                             + " is not a value Fendrel can use; Fendrel goes on as if "
                                               "it were not there."};
        EXPECT_EQ(recording.notices, c.told ? told : std::vector<std::string> {});
        // Reads never rewrite the file, even when they refuse a value.
        EXPECT_EQ(ReadSettings(), text);
    }
}

// The file is read once: reads answer from what the key opened with, writes re-read it.
TEST_F(RegistryFileStoreFileTest, ReadsAnswerFromTheFileAsItWasOpened)
{
    WriteSettings(kKeyFile);
    RecordingStore recording(SettingsFile());
    ASSERT_TRUE(recording.Open());
    // The file changes after OpenKey has read it.
    WriteSettings(kKeyFile + "\"AllowContent\"=dword:00000001\r\n");
    // Reads answer from the text read at opening, so the value added later is not seen.
    EXPECT_FALSE(recording.store.ValueExists("AllowContent"));
    // A write re-reads the file before replacing it. So the added AllowContent line survives, and
    // the store now sees it, as the next line checks.
    recording.store.WriteInteger("ActiveTab", 4);
    EXPECT_EQ(ReadAsText(recording.store, SettingKind::Bool, "AllowContent"), "true");
    std::string expected = kKeyFile;
    // The first "00000001" in kKeyFile is ActiveTab's dword, so this turns the expected file into
    // ActiveTab=4 with the rest kept.
    expected.replace(expected.find("00000001"), 8, "00000004");
    EXPECT_EQ(ReadSettings(), expected + "\"AllowContent\"=dword:00000001\r\n");
}

// Another program holding the lock delays a write briefly; then the program goes on with
// the value in memory, tells the user once and leaves the file alone.
TEST_F(RegistryFileStoreFileTest, HeldLockSkipsWritesAndSaysSoOnce)
{
    struct Case {
        const char* label;
        // In the noFileYet case, opening must succeed and create the key even though the file
        // cannot be written.
        std::optional<std::string> before; // none: no file yet, opening must create the key
    };
    const Case cases[] = {{"existingKey", kKeyFile}, {"noFileYet", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        if (c.before)
            WriteSettings(*c.before);
        // The lock is taken before the store exists, so both writes meet it.
        HeldLock lock(SettingsFile());
        RecordingStore recording(SettingsFile());
        // Opening still succeeds; the key lives in memory when the file cannot be locked.
        ASSERT_TRUE(recording.Open());
        recording.store.WriteBool("AllowContent", true);
        recording.store.WriteInteger("ActiveTab", 5);
        // Two blocked writes give one notice only.
        EXPECT_EQ(recording.notices, std::vector<std::string> {RegistryFileStore::kLockHeldMessage});
        // The written value is still served from memory.
        EXPECT_EQ(ReadAsText(recording.store, SettingKind::Integer, "ActiveTab"), "5");
        // With no file before, none may be created while the lock is held.
        EXPECT_EQ(fs::exists(SettingsFile()), c.before.has_value());
        if (c.before) {
            EXPECT_EQ(ReadSettings(), *c.before);
        }
    }
}

// Dotfile managers keep settings.reg as a link into their own folder.
TEST_F(RegistryFileStoreFileTest, SymlinkedFileKeepsItsLinkAndItsTargetGetsTheValue)
{
    // The real file lives outside the settings folder, reached only through the link made below.
    const fs::path managed = root_ / "dotfiles" / "settings.reg";
    fs::create_directories(managed.parent_path());
    std::ofstream(managed, std::ios::binary) << kKeyFile;
    fs::create_directories(Folder());
    fs::create_symlink(managed, SettingsFile());

    RecordingStore recording(SettingsFile());
    ASSERT_TRUE(recording.Open());
    recording.store.WriteInteger("ActiveTab", 7);
    // The write must leave the link in place rather than replace it with a regular file.
    EXPECT_TRUE(fs::is_symlink(SettingsFile()));
    EXPECT_TRUE(Contains(ReadSettings(), "\"ActiveTab\"=dword:00000007"));
    // No temporary or other entry may be left beside the link's target.
    EXPECT_EQ(Entries(managed.parent_path()), std::vector<std::string> {"settings.reg"});
}

// Links planted where a temporary or the lock might go are never followed.
TEST_F(RegistryFileStoreFileTest, PlantedLinksBesideTheFileAreNotFollowed)
{
    // A file outside the settings folder whose contents must stay "precious".
    const fs::path victim = root_ / "victim";
    std::ofstream(victim) << "precious";
    WriteSettings(kKeyFile);
    // Links at the two temporary names and the lock name all point at victim.
    for (const char* name : {"settings.reg.tmp", ".settings.reg.tmp", "settings.reg.lock"})
        fs::create_symlink(victim, Folder() / name);

    RecordingStore recording(SettingsFile());
    ASSERT_TRUE(recording.Open());
    recording.store.WriteInteger("ActiveTab", 8); // no lock through a link
    // The notice carries the system's error text for the lock path.
    ASSERT_EQ(recording.notices.size(), 1u);
    EXPECT_TRUE(Contains(recording.notices[0], "settings.reg.lock: Too many levels of symbolic links"))
        << recording.notices[0];
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    // Neither victim nor the settings file changed.
    EXPECT_EQ(ReadSettings(), kKeyFile);

    // Only the lock link is removed; the two temporary-name links stay in place.
    fs::remove(Folder() / "settings.reg.lock");
    // This time the lock can be taken, and the write goes through despite the links at the
    // temporary names.
    recording.store.WriteInteger("ActiveTab", 8);
    EXPECT_TRUE(Contains(ReadSettings(), "\"ActiveTab\"=dword:00000008"));
    // Those links are still present, a real lock file now exists, and no other file was left
    // behind.
    EXPECT_EQ(Entries(Folder()),
              (std::vector<std::string> {".settings.reg.tmp", "settings.reg", "settings.reg.lock",
                                         "settings.reg.tmp"}));
}

// A new file follows the user's umask; a replaced one keeps its mode.
TEST_F(RegistryFileStoreFileTest, FileModes)
{
    // umask is process-wide, so the previous one is kept and restored at the end. Under 077 a
    // newly created file must come out as 0600.
    const mode_t previous = ::umask(077);
    RecordingStore fresh(SettingsFile());
    ASSERT_TRUE(fresh.Open());
    struct stat info { };
    ::stat(SettingsFile().c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ::umask(022);
    ::chmod(SettingsFile().c_str(), 0640);
    // Before this write the umask was set to 022 and the file to 0640. A mode of 0640 afterwards
    // shows that the replaced file kept the old file's mode, not one from the current umask.
    fresh.store.WriteInteger("ActiveTab", 1);
    ::stat(SettingsFile().c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    ::umask(previous);
}

} // namespace
} // namespace fendrel
