// A saved loan is on the disk before it takes the earlier file's place: the system calls the
// real writer makes, seen through fsync and rename of this program's own (they record the
// call, then do it), in place of tracing the process.
#include "LoanFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// What the writer asked for, in order: "fsync file <inode>", "fsync folder <inode>",
// "rename".
std::vector<std::string>* recording = nullptr;

std::string Described(int fd)
{
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return "fsync of a closed descriptor";
    return std::string("fsync ") + (S_ISDIR(info.st_mode) ? "folder " : "file ")
        + std::to_string(info.st_ino);
}

} // namespace

extern "C" int fsync(int fd)
{
    if (recording)
        recording->push_back(Described(fd));
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to)
{
    if (recording)
        recording->push_back("rename");
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

namespace fs = std::filesystem;
using namespace fendrel;

ino_t InodeOf(const fs::path& path)
{
    struct stat info { };
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

class Recording {
public:
    Recording() { recording = &calls; }
    ~Recording() { recording = nullptr; }
    std::vector<std::string> calls;
};

LoanDocument Loan(int termYears)
{
    LoanDocument document;
    document.name = "Offer";
    document.loan.termYears = termYears;
    return document;
}

// The window's Save and `fendrel-report --save` both write through WriteLoanFile.
TEST(LoanFileDurability, TheNewFileIsFlushedBeforeTheRenameAndTheFolderAfterIt)
{
    fendrel::test::TempFolder dir;
    const fs::path path = dir.path() / "offer.fendrel";
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "replacing" : "new");
        if (earlier)
            WriteLoanFile(Loan(20), path.string());
        else
            fs::remove(path);
        std::vector<std::string> calls;
        {
            Recording recorder;
            WriteLoanFile(Loan(25), path.string());
            calls = recorder.calls;
        }
        EXPECT_EQ(calls,
                  (std::vector<std::string> {"fsync file " + std::to_string(InodeOf(path)), "rename",
                                             "fsync folder " + std::to_string(InodeOf(dir.path()))}));
        EXPECT_EQ(ReadLoanFile(path.string()).loan.termYears, 25);
    }
}

// A file with a second name is written in place: its own inode is flushed.
TEST(LoanFileDurability, AFileWithTwoNamesIsFlushedInPlace)
{
    fendrel::test::TempFolder dir;
    const fs::path path = dir.path() / "offer.fendrel";
    WriteLoanFile(Loan(20), path.string());
    fs::create_hard_link(path, dir.path() / "shared.fendrel");
    const ino_t inode = InodeOf(path);
    std::vector<std::string> calls;
    {
        Recording recorder;
        WriteLoanFile(Loan(25), path.string());
        calls = recorder.calls;
    }
    EXPECT_EQ(calls, std::vector<std::string> {"fsync file " + std::to_string(inode)});
    EXPECT_EQ(InodeOf(path), inode);
    EXPECT_EQ(ReadLoanFile((dir.path() / "shared.fendrel").string()).loan.termYears, 25);
}

} // namespace
