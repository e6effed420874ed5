// The workbooks of the Excel benchmarks, at a small size, written byte for byte as before:
// the writer's speed work must not change a single byte. The checksums were taken when the
// full-size benchmark files were compared with those of the earlier writer, and agree with
// what that writer gives for these sizes.

#include "ExcelBenchWorkbooks.h"
#include "MemoryStream.h"
#include "TvteExcelWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

using namespace fendrel;
using namespace fendrel::bench;

namespace {

struct BenchCase {
    const char* name;
    CellKind kind;
    int sheets;
    int rows;
    std::size_t size;
    std::uint64_t fnv1a;
};

void PrintTo(const BenchCase& c, std::ostream* os) { *os << c.name; }

std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 0x100000001b3ULL;
    return hash;
}

class BenchWorkbookBytes : public ::testing::TestWithParam<BenchCase> { };

TEST_P(BenchWorkbookBytes, StreamIsUnchanged)
{
    const BenchCase& c = GetParam();
    const auto book = MakeWorkbook(c.kind, c.sheets, c.rows);
    MemoryStream stream;
    TvteExcelWriter().SaveAsBIFFToStream(*book, stream);
    EXPECT_EQ(stream.Size(), c.size);
    EXPECT_EQ(Fnv1a(stream.Data(), stream.Size()), c.fnv1a)
        << std::hex << Fnv1a(stream.Data(), stream.Size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BenchWorkbookBytes,
    ::testing::Values(BenchCase {"text", CellKind::Text, 1, 2000, 718169, 0xb577811cba8503d2},
                      BenchCase {"textTwoSheets", CellKind::Text, 2, 700, 490426, 0x5255215b460cf88c},
                      BenchCase {"numbers", CellKind::Number, 1, 2000, 334649, 0x530e93e5d3b3557a},
                      BenchCase {"numbersFourSheets", CellKind::Number, 4, 100, 69442, 0xa35f84d7b6ea2a04}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
