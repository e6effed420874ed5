#include "AtomicFile.h"
#include "EscapedText.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace fendrel;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

mode_t ModeOf(const fs::path& path)
{
    struct stat info { };
    ::lstat(path.c_str(), &info);
    return info.st_mode;
}

// Everything in a folder tree: the kind of each entry and the bytes of each regular file.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        const mode_t mode = ModeOf(entry.path());
        if (S_ISLNK(mode))
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (S_ISREG(mode))
            entries[name] = "file " + ReadAll(entry.path());
        else
            entries[name] = "node " + std::to_string(mode & S_IFMT);
    }
    return entries;
}

class UmaskScope {
public:
    explicit UmaskScope(mode_t mask)
        : previous_(::umask(mask))
    { }
    ~UmaskScope() { ::umask(previous_); }

private:
    mode_t previous_;
};

// A scene in a fresh folder; `Target` is what the writer is given.
struct Scene {
    fendrel::test::TempFolder dir;
    fs::path folder = dir.path();
    std::string target = (folder / "Report.xls").string();
    std::string skip; // why the scene cannot be built here
    std::function<void()> cleanup;
    ~Scene()
    {
        if (cleanup)
            cleanup();
    }
};

// A tiny file system of its own, when this process may mount one.
bool MountTmpfs(Scene& scene, const fs::path& where, const char* options)
{
    fs::create_directories(where);
    if (::mount("tmpfs", where.c_str(), "tmpfs", 0, options) != 0) {
        scene.skip = "mounting a tmpfs needs root";
        return false;
    }
    scene.cleanup = [where] { ::umount2(where.c_str(), MNT_DETACH); };
    return true;
}

struct TargetCase {
    const char* name;
    std::function<void(Scene&)> prepare;
    int error;                              // 0: the write succeeds
    std::function<void(Scene&)> check = {}; // after a success
    std::size_t size = 10;                  // bytes written
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class AtomicFileTargets : public testing::TestWithParam<TargetCase> { };

// A write either completes the target or leaves the whole folder as it was, and never
// replaces a device, a FIFO or a link.
TEST_P(AtomicFileTargets, WritesOrLeavesEverythingAsItWas)
{
    const TargetCase& c = GetParam();
    Scene scene;
    c.prepare(scene);
    if (!scene.skip.empty())
        GTEST_SKIP() << scene.skip;
    const auto before = Snapshot(scene.folder);
    const std::string data(c.size, 'r');
    int error = 0;
    try {
        AtomicFile file(scene.target);
        file.Write(data);
        file.Commit();
    } catch (const FileError& e) {
        error = e.systemError();
        if (e.readOnlyTarget())
            EXPECT_EQ(std::string(e.what()), EchoedValue(scene.target) + " is read-only");
        else
            EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"" + scene.target + "\": ", 0), 0u)
                << e.what();
    }
    EXPECT_EQ(error, c.error) << std::strerror(error);
    if (error != 0)
        EXPECT_EQ(Snapshot(scene.folder), before);
    else if (c.check)
        c.check(scene);
}

const std::string kEarlier = "earlier report";

INSTANTIATE_TEST_SUITE_P(
    Table, AtomicFileTargets,
    testing::Values(
        TargetCase {"newFileUnderUmask022", [](Scene& s) { s.cleanup = [u = ::umask(022)] { ::umask(u); }; },
                    0,
                    [](Scene& s) {
                        EXPECT_EQ(ReadAll(s.target), std::string(10, 'r'));
                        EXPECT_EQ(ModeOf(s.target) & 07777, 0644u);
                        EXPECT_EQ(Snapshot(s.folder).size(), 1u) << "a temporary file is left";
                    }},
        TargetCase {"newFileUnderUmask077", [](Scene& s) { s.cleanup = [u = ::umask(077)] { ::umask(u); }; },
                    0, [](Scene& s) { EXPECT_EQ(ModeOf(s.target) & 07777, 0600u); }},
        TargetCase {"replacedFileKeepsMode0600",
                    [](Scene& s) {
                        WriteText(s.target, kEarlier);
                        ::chmod(s.target.c_str(), 0600);
                    },
                    0,
                    [](Scene& s) {
                        EXPECT_EQ(ReadAll(s.target), std::string(10, 'r'));
                        EXPECT_EQ(ModeOf(s.target) & 07777, 0600u);
                        EXPECT_EQ(Snapshot(s.folder).size(), 1u);
                    }},
        TargetCase {"symlinkIsWrittenThrough",
                    [](Scene& s) {
                        fs::create_directories(s.folder / "real");
                        WriteText(s.folder / "real" / "book.xls", kEarlier);
                        fs::create_symlink("real/book.xls", s.target);
                    },
                    0,
                    [](Scene& s) {
                        EXPECT_TRUE(S_ISLNK(ModeOf(s.target)));
                        EXPECT_EQ(ReadAll(s.folder / "real" / "book.xls"), std::string(10, 'r'));
                        EXPECT_EQ(Snapshot(s.folder).size(), 3u);
                    }},
        TargetCase {"danglingSymlinkCreatesItsTarget",
                    [](Scene& s) { fs::create_symlink("missing.xls", s.target); }, 0,
                    [](Scene& s) {
                        EXPECT_TRUE(S_ISLNK(ModeOf(s.target)));
                        EXPECT_EQ(ReadAll(s.folder / "missing.xls"), std::string(10, 'r'));
                    }},
        TargetCase {"linksPlantedAtLikelyTemporaryNames",
                    [](Scene& s) {
                        WriteText(s.folder / "victim", kEarlier);
                        for (const char* name : {"Report.xls.tmp", ".Report.xls.tmp", "Report.xls~"})
                            fs::create_symlink(s.folder / "victim", s.folder / name);
                    },
                    0,
                    [](Scene& s) {
                        EXPECT_EQ(ReadAll(s.folder / "victim"), kEarlier);
                        EXPECT_TRUE(S_ISLNK(ModeOf(s.folder / "Report.xls.tmp")));
                        EXPECT_EQ(Snapshot(s.folder).size(), 5u);
                    }},
        TargetCase {"characterDeviceIsWrittenInPlace",
                    [](Scene& s) {
                        if (::mknod(s.target.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
                            s.skip = "making a device node needs root";
                    },
                    0, [](Scene& s) { EXPECT_TRUE(S_ISCHR(ModeOf(s.target))); }},
        TargetCase {"fifoWithAReaderIsWrittenInPlace",
                    [](Scene& s) {
                        ::mkfifo(s.target.c_str(), 0600);
                        const int reader = ::open(s.target.c_str(), O_RDONLY | O_NONBLOCK);
                        s.cleanup = [reader] {
                            char received[64] = {};
                            EXPECT_EQ(::read(reader, received, sizeof received), 10);
                            EXPECT_EQ(std::string(received), std::string(10, 'r'));
                            ::close(reader);
                        };
                    },
                    0, [](Scene& s) { EXPECT_TRUE(S_ISFIFO(ModeOf(s.target))); }},
        TargetCase {"fifoWithoutAReaderFails", [](Scene& s) { ::mkfifo(s.target.c_str(), 0600); }, ENXIO},
        TargetCase {"folderIsAnError",
                    [](Scene& s) {
                        fs::create_directories(fs::path(s.target) / "inside");
                        WriteText(fs::path(s.target) / "inside" / "keep", kEarlier);
                    },
                    EISDIR},
        TargetCase {"missingFolder",
                    [](Scene& s) { s.target = (s.folder / "Reports" / "Report.xls").string(); }, ENOENT},
        TargetCase {"readOnlyFolder",
                    [](Scene& s) {
                        const fs::path mount = s.folder / "ro";
                        if (::geteuid() != 0) {
                            fs::create_directories(mount);
                            WriteText(mount / "Report.xls", kEarlier);
                            ::chmod(mount.c_str(), 0555);
                        } else if (MountTmpfs(s, mount, "size=64k")) {
                            WriteText(mount / "Report.xls", kEarlier);
                            ::mount(nullptr, mount.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
                        }
                        s.target = (mount / "Report.xls").string();
                    },
                    ::geteuid() == 0 ? EROFS : EACCES},
        TargetCase {"readOnlyFileIsRefused",
                    [](Scene& s) {
                        WriteText(s.target, kEarlier);
                        ::chmod(s.target.c_str(), 0444);
                    },
                    EACCES},
        TargetCase {"ownerOnlyReadableFileIsRefused",
                    [](Scene& s) {
                        WriteText(s.target, kEarlier);
                        ::chmod(s.target.c_str(), 0466); // others' bits give the owner nothing
                    },
                    EACCES},
        TargetCase {"linkToAReadOnlyFileIsRefused",
                    [](Scene& s) {
                        WriteText(s.folder / "book.xls", kEarlier);
                        ::chmod((s.folder / "book.xls").c_str(), 0444);
                        fs::create_symlink("book.xls", s.target);
                    },
                    EACCES},
        TargetCase {"readOnlyForItsOwnerEvenForRoot",
                    [](Scene& s) {
                        WriteText(s.target, kEarlier);
                        ::chmod(s.target.c_str(), 0444);
                        if (::geteuid() != 0 || ::chown(s.target.c_str(), 4321, 4321) != 0)
                            s.skip = "giving a file to another user needs root";
                    },
                    EACCES},
        TargetCase {"anotherUsersWritableFileIsReplacedByRoot",
                    [](Scene& s) {
                        WriteText(s.target, kEarlier);
                        ::chmod(s.target.c_str(), 0644);
                        if (::geteuid() != 0 || ::chown(s.target.c_str(), 4321, 4321) != 0)
                            s.skip = "giving a file to another user needs root";
                    },
                    0,
                    [](Scene& s) {
                        struct stat info { };
                        ::stat(s.target.c_str(), &info);
                        EXPECT_EQ(ReadAll(s.target), std::string(10, 'r'));
                        EXPECT_EQ(info.st_uid, 4321u);
                        EXPECT_EQ(info.st_mode & 07777, 0644u);
                    }},
        TargetCase {"hardLinkKeepsItsNames",
                    [](Scene& s) {
                        WriteText(s.target, kEarlier);
                        ::chmod(s.target.c_str(), 0640);
                        fs::create_hard_link(s.target, s.folder / "Copy.xls");
                    },
                    0,
                    [](Scene& s) {
                        EXPECT_EQ(ReadAll(s.target), std::string(10, 'r')); // shorter than before
                        EXPECT_TRUE(fs::equivalent(s.target, s.folder / "Copy.xls"));
                        EXPECT_EQ(fs::hard_link_count(s.target), 2u);
                        EXPECT_EQ(ModeOf(s.target) & 07777, 0640u);
                        EXPECT_EQ(Snapshot(s.folder).size(), 2u) << "a temporary file is left";
                    }},
        TargetCase {"hardLinkGrowsPastOneCopyBuffer",
                    [](Scene& s) {
                        WriteText(s.target, kEarlier);
                        fs::create_hard_link(s.target, s.folder / "Copy.xls");
                    },
                    0,
                    [](Scene& s) {
                        EXPECT_EQ(ReadAll(s.folder / "Copy.xls"), std::string(200'000, 'r'));
                        EXPECT_EQ(Snapshot(s.folder).size(), 2u);
                    },
                    200'000},
        TargetCase {"linkToAHardLinkedFile",
                    [](Scene& s) {
                        WriteText(s.folder / "book.xls", kEarlier);
                        fs::create_hard_link(s.folder / "book.xls", s.folder / "Copy.xls");
                        fs::create_symlink("book.xls", s.target);
                    },
                    0,
                    [](Scene& s) {
                        EXPECT_TRUE(S_ISLNK(ModeOf(s.target)));
                        EXPECT_EQ(ReadAll(s.folder / "Copy.xls"), std::string(10, 'r'));
                        EXPECT_EQ(fs::hard_link_count(s.folder / "book.xls"), 2u);
                    }},
        TargetCase {"readOnlyHardLinkIsRefused",
                    [](Scene& s) {
                        WriteText(s.target, kEarlier);
                        ::chmod(s.target.c_str(), 0444);
                        fs::create_hard_link(s.target, s.folder / "Copy.xls");
                    },
                    EACCES},
        TargetCase {"fullFileSystem",
                    [](Scene& s) {
                        const fs::path mount = s.folder / "full";
                        if (MountTmpfs(s, mount, "size=64k"))
                            WriteText(mount / "Report.xls", kEarlier);
                        s.target = (mount / "Report.xls").string();
                    },
                    ENOSPC,
                    {},
                    1 << 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, WithoutCommitTheEarlierFileStaysAndNoTemporaryIsLeft)
{
    fendrel::test::TempFolder dir;
    const fs::path target = dir.path() / "Report.xls";
    WriteText(target, kEarlier);
    try {
        AtomicFile file(target.string());
        file.Write("half a rep");
        throw Error("writer failed");
    } catch (const Error&) { }
    EXPECT_EQ(Snapshot(dir.path()),
              (std::map<std::string, std::string> {{"Report.xls", "file " + kEarlier}}));
}

// A process killed in the middle of a write leaves no trace in the folder.
TEST(AtomicFile, KilledWriterLeavesNothing)
{
    fendrel::test::TempFolder dir;
    const fs::path target = dir.path() / "Report.xls";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile file(target.string());
        file.Write("half a rep");
        ::_exit(0); // no destructor, no Commit
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(Snapshot(dir.path()).empty());
}

// /dev/fd/N names a descriptor the caller opened: the bytes go through it, so a file
// opened for appending is appended to, not replaced.
TEST(AtomicFile, DescriptorPathWritesThroughTheOpenDescriptor)
{
    fendrel::test::TempFolder dir;
    const fs::path log = dir.path() / "log.txt";
    WriteText(log, "line 1\n");
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    {
        AtomicFile file("/dev/fd/" + std::to_string(fd));
        file.Write("line 2\n");
        file.Commit();
    }
    ::close(fd);
    EXPECT_EQ(ReadAll(log), "line 1\nline 2\n");
    EXPECT_EQ(Snapshot(dir.path()).size(), 1u);
}

// Writing into a pipe whose reader has gone fails; it does not end the program.
TEST(AtomicFile, PipeWithoutReaderIsAnErrorNotASignal)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ::close(pipeFds[0]);
    try {
        AtomicFile file("/dev/fd/" + std::to_string(pipeFds[1]));
        file.Write("report");
        file.Commit();
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.systemError(), EPIPE);
    }
    ::close(pipeFds[1]);
}

// A copy into a file with several names that fails half way puts the earlier content back;
// the limit on the size of a file makes the copy fail after its first bytes.
TEST(AtomicFile, FailedCopyIntoAHardLinkRestoresTheEarlierFile)
{
    fendrel::test::TempFolder dir;
    const fs::path target = dir.path() / "Report.xls";
    WriteText(target, kEarlier);
    fs::create_hard_link(target, dir.path() / "Copy.xls");
    const auto before = Snapshot(dir.path());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 1;
        try {
            AtomicFile file(target.string());
            file.Write(std::string(300'000, 'r'));
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit {100'000, 100'000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            file.Commit();
        } catch (const FileError& e) {
            status = e.systemError() == EFBIG ? 0 : 2;
        }
        ::_exit(status);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Snapshot(dir.path()), before);
    EXPECT_EQ(fs::hard_link_count(target), 2u);
}

// The read-only message cuts a long path as other messages cut a value.
TEST(AtomicFile, ReadOnlyMessageCutsALongPath)
{
    fendrel::test::TempFolder dir;
    const fs::path target = dir.path() / (std::string(80, 'n') + ".fendrel");
    WriteText(target, kEarlier);
    ::chmod(target.c_str(), 0400);
    try {
        AtomicFile file(target.string());
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        const std::string message = e.what();
        EXPECT_TRUE(e.readOnlyTarget());
        EXPECT_EQ(message, EchoedValue(target.string()) + " is read-only");
        EXPECT_NE(message.find("\u2026 is read-only"), std::string::npos) << message;
    }
    EXPECT_EQ(ReadAll(target), kEarlier);
}

TEST(AtomicFile, FlushedWriteReplacesTheFile)
{
    fendrel::test::TempFolder dir;
    const fs::path target = dir.path() / "settings.reg";
    WriteText(target, kEarlier);
    AtomicFile file(target.string(), {.flushToDisk = true});
    file.Write("new");
    file.Commit();
    EXPECT_EQ(Snapshot(dir.path()), (std::map<std::string, std::string> {{"settings.reg", "file new"}}));
}

// The names a temporary file gets where it cannot stay unnamed, as a clean-up of leftovers
// must recognise them: a long target name is shortened so that the whole stays a valid name.
TEST(AtomicFile, TemporaryNamesOfATarget)
{
    const std::string longName(250, 'n');
    const std::string shortened = longName.substr(0, 255 - 18);
    const struct {
        const char* label;
        std::string name;
        std::string target;
        bool matches;
    } cases[] = {
        {"named", ".update.dat.Ab12Cd34Ef56.tmp", "update.dat", true},
        {"allDigits", ".update.dat.012345678901.tmp", "update.dat", true},
        {"elevenCharacters", ".update.dat.Ab12Cd34Ef5.tmp", "update.dat", false},
        {"thirteenCharacters", ".update.dat.Ab12Cd34Ef567.tmp", "update.dat", false},
        {"punctuation", ".update.dat.Ab12Cd34E-56.tmp", "update.dat", false},
        {"noEnding", ".update.dat.Ab12Cd34Ef56", "update.dat", false},
        {"noLeadingDot", "update.dat.Ab12Cd34Ef56.tmp", "update.dat", false},
        {"otherTarget", ".report.xls.Ab12Cd34Ef56.tmp", "update.dat", false},
        {"theTargetItself", "update.dat", "update.dat", false},
        {"longTargetShortened", "." + shortened + ".Ab12Cd34Ef56.tmp", longName, true},
        {"longTargetInFull", "." + longName + ".Ab12Cd34Ef56.tmp", longName, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(AtomicFile::IsTemporaryName(c.name, c.target), c.matches);
    }
}

} // namespace
