/*
 * Tests how the program chooses the folders for its report and version files. Parameterized tables
 * pass a fake environment, a set of writable folders and an account home into UserFileFolder and
 * compare the folder it returns. A second table writes a user-dirs.dirs file into a scratch
 * configuration folder. The remaining tests probe IsWritableFolder through the real file system as
 * a user other than root, and check CreateUserFileFolder's folder creation and error messages.
 */
#include "UserFolders.h"

#include "Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fendrel {
namespace {

namespace fs = std::filesystem;

// A folder under the system's temporary folder, removed with its contents.
class ScratchFolder {
public:
    // Creates a uniquely named folder: mkdtemp replaces the six X in place, so the buffer it edits
    // is the string itself.
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "fendrel-folders-XXXXXX").string();
        // A null return from mkdtemp throws inside the conditional, so a constructed ScratchFolder
        // holds a folder that was created.
        path_ = mkdtemp(pattern.data()) ? pattern : throw std::runtime_error("mkdtemp failed");
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        // Owner permissions are added back first so remove_all can enter folders a test left
        // unreadable; errors go to the ignored code so the destructor does not throw.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    std::string Str(const std::string& sub = {}) const { return (path_ / sub).string(); }

private:
    fs::path path_;
};

// A system whose environment, writable folders and account are those of the case.
struct FakeSystem {
    std::map<std::string, std::string> environment;
    std::set<std::string> writable;
    std::string accountHome = "/home/account";

    // The returned callbacks capture this, so the FakeSystem must outlive the UserFolderSystem;
    // each test keeps it alive for the whole call.
    UserFolderSystem Get() const
    {
        UserFolderSystem system;
        system.environment = [this](const char* name) {
            const auto found = environment.find(name);
            // A missing variable reads as an empty string, the same as one set to nothing.
            return found == environment.end() ? std::string() : found->second;
        };
        // Only exact strings in writable count, so a case must spell a folder the way the code
        // under test asks for it: the program folder with its trailing '/', Reports without one.
        system.isWritableFolder = [this](const std::string& folder) { return writable.contains(folder); };
        system.accountHome = [this] { return accountHome; };
        return system;
    }
};

struct DecisionCase {
    const char* name;
    FakeSystem system;
    std::string report;
    std::string updateFile;
};

void PrintTo(const DecisionCase& row, std::ostream* out) { *out << row.name; }

class FolderDecision : public testing::TestWithParam<DecisionCase> { };

TEST_P(FolderDecision, NamesTheFolderOfEachFile)
{
    const DecisionCase& c = GetParam();
    const UserFolderSystem system = c.system.Get();
    EXPECT_EQ(UserFileFolder(UserFile::Report, "/opt/fendrel/bin/", system), c.report);
    EXPECT_EQ(UserFileFolder(UserFile::UpdateFile, "/opt/fendrel/bin/", system), c.updateFile);
}

const std::map<std::string, std::string> kHome {{"HOME", "/home/user"}};

// As the rows expect, reports go to a writable Reports beside the program, and the version file
// goes to the program folder only if that is writable too. Otherwise the files go to Fendrel under
// an absolute XDG_DOCUMENTS_DIR or XDG_CACHE_HOME, or else under Documents and .cache of HOME,
// then of the account home. Trailing separators collapse to one, and the result is empty when
// there is neither a home nor an XDG folder.
INSTANTIATE_TEST_SUITE_P(
    UserFolders, FolderDecision,
    testing::Values(
        DecisionCase {"portableCopy",
                      {kHome, {"/opt/fendrel/bin/Reports", "/opt/fendrel/bin/"}},
                      "/opt/fendrel/bin/Reports/",
                      "/opt/fendrel/bin/"},
        DecisionCase {"reportsWritableProgramFolderNot",
                      {kHome, {"/opt/fendrel/bin/Reports"}},
                      "/opt/fendrel/bin/Reports/",
                      "/home/user/.cache/Fendrel/"},
        DecisionCase {"installedWithoutReportsFolder",
                      {kHome, {"/opt/fendrel/bin/"}},
                      "/home/user/Documents/Fendrel/",
                      "/home/user/.cache/Fendrel/"},
        DecisionCase {"reportsFolderReadOnly",
                      {kHome, {}},
                      "/home/user/Documents/Fendrel/",
                      "/home/user/.cache/Fendrel/"},
        DecisionCase {"xdgFoldersFromTheEnvironment",
                      {{{"HOME", "/home/user"},
                        {"XDG_DOCUMENTS_DIR", "/data/Dokumente/"},
                        {"XDG_CACHE_HOME", "/var/cache/user"}},
                       {}},
                      "/data/Dokumente/Fendrel/",
                      "/var/cache/user/Fendrel/"},
        DecisionCase {
            "relativeXdgFoldersAreIgnored",
            {{{"HOME", "/home/user"}, {"XDG_DOCUMENTS_DIR", "Documents"}, {"XDG_CACHE_HOME", ".cache"}}, {}},
            "/home/user/Documents/Fendrel/",
            "/home/user/.cache/Fendrel/"},
        DecisionCase {"homeFromTheAccountWhenUnset",
                      {{}, {}, "/home/account"},
                      "/home/account/Documents/Fendrel/",
                      "/home/account/.cache/Fendrel/"},
        DecisionCase {"trailingSeparators",
                      {{{"HOME", "/home/user//"}, {"XDG_CACHE_HOME", "/var/cache/"}}, {}},
                      "/home/user/Documents/Fendrel/",
                      "/var/cache/Fendrel/"},
        DecisionCase {"noHomeAtAll", {{}, {}, ""}, "", ""},
        DecisionCase {"noHomeButXdgFolders",
                      {{{"XDG_DOCUMENTS_DIR", "/docs"}, {"XDG_CACHE_HOME", "/cache"}}, {}, ""},
                      "/docs/Fendrel/",
                      "/cache/Fendrel/"}),
    [](const auto& info) { return std::string(info.param.name); });

// The documents folder that xdg-user-dirs records in user-dirs.dirs.
struct UserDirsCase {
    const char* name;
    const char* fileText; // nullptr: no file
    std::string expected; // relative to the home folder when it starts without '/'
};

void PrintTo(const UserDirsCase& row, std::ostream* out) { *out << row.name; }

class UserDirsFile : public testing::TestWithParam<UserDirsCase> { };

TEST_P(UserDirsFile, NamesTheDocumentsFolder)
{
    const UserDirsCase& c = GetParam();
    // The scratch folder stands in for XDG_CONFIG_HOME, so the file read is its user-dirs.dirs.
    ScratchFolder config;
    if (c.fileText)
        std::ofstream(config.Str("user-dirs.dirs")) << c.fileText;
    FakeSystem fake {{{"HOME", "/home/user"}, {"XDG_CONFIG_HOME", config.Str()}}, {}};
    // /usr/bin/ is in no writable set, so the result depends only on the documents folder.
    EXPECT_EQ(UserFileFolder(UserFile::Report, "/usr/bin/", fake.Get()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    UserFolders, UserDirsFile,
    testing::Values(UserDirsCase {"noFile", nullptr, "/home/user/Documents/Fendrel/"},
                    UserDirsCase {"underHome",
                                  "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                  "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
                                  "/home/user/Dokumente/Fendrel/"},
                    UserDirsCase {"absolute", "XDG_DOCUMENTS_DIR=\"/srv/papers\"\n", "/srv/papers/Fendrel/"},
                    UserDirsCase {"escapedQuote", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n",
                                  "/home/user/My \"Docs\"/Fendrel/"},
                    UserDirsCase {"relativeIgnored", "XDG_DOCUMENTS_DIR=\"Papers\"\n",
                                  "/home/user/Documents/Fendrel/"},
                    UserDirsCase {"commentedOut", "#XDG_DOCUMENTS_DIR=\"/srv/papers\"\n",
                                  "/home/user/Documents/Fendrel/"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs `probe` as a user other than root, since root may write into any folder; the
// folders handed to it must be reachable by that user. Returns what the probe returned.
bool AsOrdinaryUser(const std::function<bool()>& probe)
{
    // A user other than root already sees real permissions, so the probe runs in this process.
    if (geteuid() != 0)
        return probe();
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        throw std::runtime_error("no user 'nobody' to test folder permissions with");
    // Privileges are dropped in a forked child so the test process stays root; only the probe's
    // answer comes back, as the exit status.
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first, since after setuid to nobody setgid is no longer permitted.
        const bool dropped = setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0;
        // Exit code 1 means true, 0 false and 2 that the user could not be switched; _exit skips
        // the exit handlers and static destructors inherited from the parent.
        _exit(dropped ? (probe() ? 1 : 0) : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A crash or signal in the child also makes WIFEXITED false and is reported as a probe that
    // did not run.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2)
        throw std::runtime_error("the permission probe did not run");
    return WEXITSTATUS(status) == 1;
}

struct WritableCase {
    const char* name;
    fs::perms mode; // of the probed folder; none: the folder does not exist
    bool expected;
};

void PrintTo(const WritableCase& row, std::ostream* out) { *out << row.name; }

class WritableFolder : public testing::TestWithParam<WritableCase> { };

TEST_P(WritableFolder, AsksTheFileSystemForThisUser)
{
    const WritableCase& c = GetParam();
    ScratchFolder scratch;
    // Opening the scratch folder to everyone lets nobody reach the probed folder beneath it.
    fs::permissions(scratch.path(), fs::perms::all);
    const std::string folder = scratch.Str("Reports");
    // perms::none marks the missing case, in which no folder is created.
    if (c.mode != fs::perms::none) {
        fs::create_directory(folder);
        fs::permissions(folder, c.mode);
    }
    EXPECT_EQ(AsOrdinaryUser([&] { return IsWritableFolder(folder); }), c.expected);
}

INSTANTIATE_TEST_SUITE_P(UserFolders, WritableFolder,
                         testing::Values(WritableCase {"writableByAll", fs::perms::all, true},
                                         WritableCase {"readOnly",
                                                       fs::perms::owner_read | fs::perms::owner_exec
                                                           | fs::perms::group_read | fs::perms::group_exec
                                                           | fs::perms::others_read | fs::perms::others_exec,
                                                       false},
                                         WritableCase {"missing", fs::perms::none, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WritableFolderOfAFile, IsNoFolder)
{
    ScratchFolder scratch;
    // A plain file named Reports exists but must not count as a folder.
    std::ofstream(scratch.Str("Reports")) << "not a folder";
    EXPECT_FALSE(IsWritableFolder(scratch.Str("Reports")));
}

// Creating the folder: per-user folders are made with their parents; the Reports folder
// beside the program is only ever used.
TEST(CreateUserFileFolder, CreatesTheMissingPerUserFolderOnly)
{
    ScratchFolder scratch;
    // home does not exist yet, so the call must create it together with Documents and Fendrel.
    FakeSystem fake {{{"HOME", scratch.Str("home")}}, {}};
    const std::string folder = CreateUserFileFolder(UserFile::Report, "/usr/bin/", fake.Get());
    EXPECT_EQ(folder, scratch.Str("home/Documents/Fendrel/"));
    EXPECT_TRUE(fs::is_directory(folder));
    // A second call finds it.
    EXPECT_EQ(CreateUserFileFolder(UserFile::Report, "/usr/bin/", fake.Get()), folder);
}

TEST(CreateUserFileFolder, FailsWithTheFolderAndTheReason)
{
    ScratchFolder scratch;
    // A file where Documents should be makes the creation of Documents/Fendrel fail.
    std::ofstream(scratch.Str("Documents")) << "a file where the folder should be";
    FakeSystem fake {{{"HOME", scratch.Str()}}, {}};
    try {
        CreateUserFileFolder(UserFile::Report, "/usr/bin/", fake.Get());
        FAIL() << "no error";
    } catch (const Error& e) {
        // rfind at position 0 tests for a prefix: the reason after the colon comes from the system
        // and is not compared.
        EXPECT_EQ(std::string(e.what()).rfind(
                      "Cannot create folder \"" + scratch.Str("Documents/Fendrel") + "\": ", 0),
                  0u)
            << e.what();
    }
}

TEST(CreateUserFileFolder, WithoutAnyHomeFolderSaysSo)
{
    // No HOME, no XDG variables and an empty account home leave no folder to choose, like the
    // noHomeAtAll row.
    FakeSystem fake {{}, {}, ""};
    try {
        CreateUserFileFolder(UserFile::UpdateFile, "/usr/bin/", fake.Get());
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Cannot choose a folder for the version file: the home folder is unknown.");
    }
}

} // namespace
} // namespace fendrel
