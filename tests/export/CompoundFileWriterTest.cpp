/*
 * Tests CompoundFileWriter by writing a "Workbook" stream and reading it back with
 * olefile_dump.py, which copies the stream to out.bin for a byte-for-byte comparison. The
 * parameterised size table covers each allocation path: the mini stream, plain FAT sectors, and
 * FAT sectors listed through DIFAT sectors. Other tests cover Seek patches made before Commit,
 * failed saves reporting storage codes without leaving a temporary file, refused stream names, and
 * replacing an existing file. Pattern supplies recognisable bytes and WriteFile the usual
 * single-stream write.
 */
#include "CompoundFileWriter.h"
#include "MemoryStream.h"
#include "NamedCases.h"
#include "ReaderSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace fendrel;
using namespace fendrel::testing_support;
using Cfw = CompoundFileWriter;

namespace {

using fendrel::test::PrintTo;

std::vector<std::uint8_t> Pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    // The last byte is widened to 32 bits before the shift by 24, because shifting a promoted int
    // holding 0x80 or more into the sign bit would overflow.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& data)
{
    Cfw writer(path);
    ByteStream& stream = writer.CreateStream(u"Workbook");
    stream.Write(data.data(), data.size());
    writer.Commit();
}

struct SizeCase {
    const char* name;
    std::size_t size;
    // Expected to be true when the header's first mini FAT sector (0x3C) is not ENDOFCHAIN.
    bool inMiniStream;
    // Expected to be true when the header counts any DIFAT sectors (0x48).
    bool needsDifat;
};

class CompoundFileSizes : public testing::TestWithParam<SizeCase> { };

// olefile, strict about defects, must find exactly one stream with the bytes we wrote,
// whichever allocation (mini stream, FAT, FAT chained through DIFAT sectors) holds it.
TEST_P(CompoundFileSizes, OlefileReadsTheStreamBack)
{
    const SizeCase& c = GetParam();
    TempFolder dir;
    const std::vector<std::uint8_t> data = Pattern(c.size);
    WriteFile(dir.File("book.xls"), data);

    const CommandResult r =
        RunPythonScript("olefile_dump.py", {dir.File("book.xls"), "Workbook", dir.File("out.bin")});
    ASSERT_EQ(r.status, 0) << r.output;
    // Exactly one line means olefile found a single stream, and its size must equal the bytes
    // written.
    EXPECT_EQ(r.output, "Workbook " + std::to_string(c.size) + "\n");
    EXPECT_EQ(ReadBytes(dir.File("out.bin")), data);

    const std::vector<std::uint8_t> file = ReadBytes(dir.File("book.xls"));
    ASSERT_GE(file.size(), 512u);
    // The file is built of whole sectors, so its size is a multiple of the sector size.
    EXPECT_EQ(file.size() % Cfw::SECTOR_SIZE, 0u);
    EXPECT_EQ(U32(file, 0x3C) != Cfw::ENDOFCHAIN, c.inMiniStream) << "first mini FAT sector";
    EXPECT_EQ(U32(file, 0x48) > 0, c.needsDifat) << "number of DIFAT sectors";
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompoundFileSizes,
    testing::Values(SizeCase {"oneByte", 1, true, false}, SizeCase {"oneMiniSector", 64, true, false},
                    SizeCase {"justUnderCutoff", 4095, true, false},
                    SizeCase {"atCutoff", 4096, false, false}, SizeCase {"sectorPlusOne", 4097, false, false},
                    // 109 FAT sectors map 13,952 sectors, about 7 MB; beyond that DIFAT sectors.
                    SizeCase {"beyondHeaderDifat", 7200000, false, true},
                    SizeCase {"twoDifatSectors", 16000000, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompoundFileWriter, RootWithoutStreamIsAValidEmptyFile)
{
    TempFolder dir;
    Cfw writer(dir.File("empty.xls"));
    writer.Commit();
    const CommandResult r =
        RunPythonScript("olefile_dump.py", {dir.File("empty.xls"), "Workbook", dir.File("out.bin")});
    ASSERT_EQ(r.status, 0) << r.output;
    // olefile accepts the file (status 0) and lists nothing, so no Workbook stream exists.
    EXPECT_EQ(r.output, "");
}

TEST(CompoundFileWriter, StreamCanBePatchedBeforeCommit)
{
    TempFolder dir;
    Cfw writer(dir.File("book.xls"));
    ByteStream& stream = writer.CreateStream(u"Workbook");
    stream.Write("abcdef", 6);
    stream.Seek(2);
    stream.Write("XY", 2);
    stream.SeekEnd();
    stream.Write("!", 1);
    // Traced: "abcdef", then "XY" at offset 2 gives "abXYef", and "!" at the end gives "abXYef!".
    writer.Commit();
    ASSERT_EQ(
        RunPythonScript("olefile_dump.py", {dir.File("book.xls"), "Workbook", dir.File("out.bin")}).status,
        0);
    const std::vector<std::uint8_t> expected {'a', 'b', 'X', 'Y', 'e', 'f', '!'};
    EXPECT_EQ(ReadBytes(dir.File("out.bin")), expected);
}

// The stream reaches the file through a 2 MiB buffer: patches of bytes that already left
// it, a patch across a buffer's edge and a gap past the end must read back exactly as a
// MemoryStream holds the same writes.
TEST(CompoundFileWriter, PatchesOfBytesAlreadyInTheFileReadBack)
{
    constexpr std::size_t kMiB = std::size_t {1} << 20;
    struct Edit {
        std::size_t at, size;
    };
    const std::vector<Edit> edits = {
        {0, 5 * kMiB},           // three buffers' worth
        {10, 2},                 // long gone to the file
        {2 * kMiB - 1, 4},       // across the first buffer's edge
        {4 * kMiB + 7, 9},       // still in the buffer
        {5 * kMiB + 100, 3},     // past the end: a gap of zeros
        {5 * kMiB + 103 - 1, 5}, // the end, overwritten and extended
    };
    TempFolder dir;
    MemoryStream expected;
    {
        Cfw writer(dir.File("book.xls"));
        ByteStream& stream = writer.CreateStream(u"Workbook");
        for (std::size_t i = 0; i < edits.size(); ++i) {
            std::vector<std::uint8_t> bytes = Pattern(edits[i].size);
            // Adding the edit's index makes overlapping edits write different bytes, so a lost or
            // misplaced patch shows.
            for (std::uint8_t& b : bytes)
                b = static_cast<std::uint8_t>(b + i);
            for (ByteStream* s : {&stream, static_cast<ByteStream*>(&expected)}) {
                s->Seek(edits[i].at);
                s->Write(bytes.data(), bytes.size());
            }
        }
        // Committing inside the block lets the writer go out of scope before olefile reads the
        // file.
        writer.Commit();
    }
    const CommandResult r =
        RunPythonScript("olefile_dump.py", {dir.File("book.xls"), "Workbook", dir.File("out.bin")});
    ASSERT_EQ(r.status, 0) << r.output;
    // Comparing with == instead of EXPECT_EQ keeps a failure from printing both multi-megabyte
    // buffers.
    EXPECT_TRUE(ReadBytes(dir.File("out.bin")) == expected.Bytes());
}

struct FailureCase {
    const char* name;
    std::function<std::string(const TempFolder&)> target; // prepares the scene, returns the path
    std::string message;
};

class CompoundFileFailures : public testing::TestWithParam<FailureCase> { };

// A failed save reports the storage message and leaves no temporary file behind.
TEST_P(CompoundFileFailures, ReportsStorageCode)
{
    TempFolder dir;
    const std::string target = GetParam().target(dir);
    try {
        WriteFile(target, Pattern(5000));
        // FAIL returns from the test without throwing, so the catch below does not swallow it.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.what(), GetParam().message + " (" + target + ")");
    }
    // Any entry in the folder whose name begins with ".book" fails this check.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().rfind(".book", 0), std::string::npos)
            << "left behind: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompoundFileFailures,
    testing::Values(FailureCase {"missingFolder",
                                 [](const TempFolder& d) { return d.File("no-such-folder/book.xls"); },
                                 "StgCreateDocFile error -2147287037: No such file or directory"},
                    FailureCase {"folderIsAFile",
                                 [](const TempFolder& d) {
                                     // "plain" is a regular file, so no path can pass through it
                                     // as a folder.
                                     std::ofstream(d.File("plain")) << "x";
                                     return d.File("plain/book.xls");
                                 },
                                 "StgCreateDocFile error -2147287037: Not a directory"},
                    FailureCase {"targetIsAFolder",
                                 [](const TempFolder& d) {
                                     fs::create_directory(d.File("book.xls"));
                                     // The file inside keeps the folder from being empty.
                                     std::ofstream(d.File("book.xls/inside")) << "x";
                                     return d.File("book.xls");
                                 },
                                 "StgCreateDocFile error -2147287035: Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompoundFileWriter, SystemErrorsMapToStorageCodes)
{
    // The numbers a user of the Windows build would read for the same failures.
    const std::pair<int, std::int32_t> cases[] = {
        {ENOENT, -2147287037}, // STG_E_PATHNOTFOUND 0x80030003
        {EACCES, -2147287035}, // STG_E_ACCESSDENIED 0x80030005
        {ENOSPC, -2147286928}, // STG_E_MEDIUMFULL 0x80030070
    };
    for (const auto& [error, code] : cases)
        EXPECT_EQ(Cfw::StorageErrorCode(error), code) << "errno " << error;
}

TEST(CompoundFileWriter, BadStreamNameFailsAndKeepsTheEarlierFile)
{
    TempFolder dir;
    const std::string target = dir.File("book.xls");
    std::ofstream(target) << "earlier report";
    // An empty name, 32 units (more than the 64-byte name field holds with its null), and a name
    // containing '/'.
    const std::u16string names[] = {u"", std::u16string(32, u'a'), u"Work/book"};
    for (const std::u16string& name : names) {
        // Each writer is destroyed without Commit, after the refused CreateStream.
        Cfw writer(target);
        try {
            writer.CreateStream(name);
            ADD_FAILURE() << "no error for a name of " << name.size() << " units";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "CreateStream error -2147286788"); // STG_E_INVALIDNAME
        }
    }
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier report");
    // The earlier file must be the folder's only entry, so nothing else was written beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(CompoundFileWriter, CommitReplacesAnEarlierFile)
{
    TempFolder dir;
    const std::string target = dir.File("book.xls");
    // 9000 bytes go through the FAT and 100 bytes through the mini stream, so the second write
    // must replace the first file's layout, not just its bytes.
    WriteFile(target, Pattern(9000));
    WriteFile(target, Pattern(100));
    ASSERT_EQ(RunPythonScript("olefile_dump.py", {target, "Workbook", dir.File("out.bin")}).status, 0);
    EXPECT_EQ(ReadBytes(dir.File("out.bin")), Pattern(100));
}

} // namespace
