// Workbook model -> Excel writer -> the written file read back by the test suite's own
// compound-file and BIFF walkers. A workbook the writer accepts must give a file whose
// stream parses, whose records stay within 8,224 bytes and whose cells index existing shared
// strings; one it refuses must leave nothing behind.
#include "BiffRecords.h"
#include "CompoundFileReader.h"
#include "Error.h"
#include "TvteExcelWriter.h"
#include "TvteXLSRange.h"
#include "TvteXLSWorkbook.h"
#include "TvteXLSWorksheet.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace fendrel;
using namespace fendrel::testing_support;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A folder of this process's own, removed when it ends.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "fendrel-fuzz-XXXXXX").string();
        Check(::mkdtemp(pattern.data()) != nullptr);
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& Folder()
{
    static const ScratchFolder folder;
    return folder.path();
}

// Mostly near the top left; rarely at or just beyond the sheet's last row or column
// (`limit`), which the writer must refuse or write in full.
std::int32_t Coordinate(FuzzedDataProvider& in, std::int32_t usual, std::int32_t limit)
{
    if (in.ConsumeIntegralInRange(0, 63) != 0)
        return in.ConsumeIntegralInRange(0, usual);
    const std::int32_t edges[] = {-1, limit - 1, limit, limit + 1000};
    return edges[in.ConsumeIntegralInRange(0, 3)];
}

CellValue ValueFrom(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0: return CellValue(in.ConsumeRandomLengthString(in.ConsumeBool() ? 40 : 20000));
    case 1: return CellValue(in.ConsumeFloatingPoint<double>());
    case 2: return CellValue(in.ConsumeIntegral<std::int32_t>());
    case 3: return CellValue(CellCurrency {in.ConsumeIntegral<std::int64_t>()});
    case 4: return CellValue(CellDate {in.ConsumeFloatingPointInRange<double>(-1e6, 3e6)});
    case 5: return CellValue(in.ConsumeBool());
    default: return CellValue();
    }
}

void AddRange(FuzzedDataProvider& in, TvteXLSWorksheet& sheet)
{
    const std::int32_t left = Coordinate(in, 12, 256);
    const std::int32_t top = Coordinate(in, 400, 65536);
    TvteXLSRange& range = sheet.AddRange(left, top, left + in.ConsumeIntegralInRange(0, 2),
                                         top + in.ConsumeIntegralInRange(0, 2));
    range.SetValue(ValueFrom(in));
    if (in.ConsumeBool())
        return;
    range.Font().Name = in.ConsumeRandomLengthString(40);
    range.Font().Size =
        in.ConsumeBool() ? in.ConsumeIntegralInRange(1, 409) : in.ConsumeIntegral<std::int32_t>();
    range.Font().Color = in.ConsumeIntegral<std::uint32_t>();
    if (in.ConsumeBool())
        range.Font().Style.Include(CellFontStyle::Bold);
    range.SetFormat(in.ConsumeRandomLengthString(30));
    range.SetHorizontalAlignment(
        static_cast<TvteXLSHorizontalAlignmentType>(in.ConsumeIntegralInRange(0, 6)));
    range.SetWrapText(in.ConsumeBool());
    range.SetFillPattern(static_cast<TvteXLSFillPattern>(in.ConsumeIntegralInRange(0, 19)));
    range.SetForegroundFillPatternColor(in.ConsumeIntegral<std::uint32_t>());
}

void BuildSheet(FuzzedDataProvider& in, TvteXLSWorksheet& sheet)
{
    if (in.ConsumeBool())
        sheet.SetTitle(in.ConsumeRandomLengthString(40));
    for (int op = in.ConsumeIntegralInRange(0, 48); op > 0 && in.remaining_bytes() > 0; --op) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: sheet.GetCol(Coordinate(in, 12, 256)).Width = in.ConsumeIntegral<std::int32_t>(); break;
        case 1: sheet.GetRow(Coordinate(in, 400, 65536)).Height = in.ConsumeIntegral<std::int32_t>(); break;
        default: AddRange(in, sheet); break;
        }
    }
}

// The stream as the tests read it: framed records, SST indexes in range.
void CheckWorkbookStream(const std::vector<std::uint8_t>& stream)
{
    const std::vector<BiffRecord> records = ParseRecords(stream);
    std::uint32_t unique = 0;
    for (const BiffRecord& r : records) {
        Check(r.data.size() <= 8224);
        if (r.id == RecordType::SST)
            unique = r.U32(4);
        if (r.id == RecordType::LabelSst)
            Check(r.U32(6) < unique);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    TvteXLSWorkbook workbook;
    for (int sheets = in.ConsumeIntegralInRange(1, 3); sheets > 0; --sheets)
        BuildSheet(in, workbook.AddSheet());
    const fs::path file = Folder() / "book.xls";
    fs::remove(file);
    try {
        TvteExcelWriter writer;
        writer.Save(workbook, file.string());
    } catch (const Error&) {
        Check(fs::is_empty(Folder())); // refused: no file, no temporary
        return 0;
    }
    std::vector<std::uint8_t> bytes(fs::file_size(file));
    std::ifstream(file, std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    try {
        CheckWorkbookStream(CompoundFileReader(bytes).Stream(u"Workbook"));
    } catch (const std::exception&) {
        std::abort(); // a file the writer completed must read back
    }
    return 0;
}
