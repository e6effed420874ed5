// Files written by the Excel writer, opened by readers nobody here wrote: python3-olefile
// (the container), python3-xlrd with formatting_info (cells, fonts, alignment, borders,
// merged ranges, widths) and LibreOffice headless (converted to CSV).

#include "MemoryStream.h"
#include "NamedCases.h"
#include "ReaderSupport.h"
#include "TvteExcelWriter.h"
#include "TvteXLSWorkbook.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <set>
#include <sstream>

using namespace fendrel;
using namespace fendrel::testing_support;

namespace {

using fendrel::test::PrintTo;

// Returns the range it filled so callers can chain formatting onto it. The value is moved into the
// range, and a range wider or taller than one cell is what the readers later report as merged.
TvteXLSRange& Put(TvteXLSWorksheet& sheet, int l, int t, int r, int b, CellValue value)
{
    TvteXLSRange& range = sheet.GetRange(l, t, r, b);
    range.SetValue(std::move(value));
    return range;
}

// A sheet shaped like the loan report: merged bold title, right-aligned captions, a merged
// heading with a thin top border, wide columns and one row per payment.
void ReportShaped(TvteXLSWorkbook& book)
{
    TvteXLSWorksheet& sheet = book.AddSheet();
    sheet.SetTitle("Mortgage");
    // Columns 0 to 3 all get the same width, and the reportShaped case checks the first and the
    // last of them through xlrd's "colwidth" lines.
    for (int c = 0; c < 4; ++c)
        sheet.GetCol(c).Width = 5120;
    // The title spans columns 0 to 3 of row 0. xlrd gives merged bounds half-open, so it prints
    // "merged 0 0 1 0 4": rows 0 to 1 and columns 0 to 4.
    TvteXLSRange& title = Put(sheet, 0, 0, 3, 0, "Mortgage report");
    title.Font().Style.Include(CellFontStyle::Bold);
    title.Font().Size = 14;
    title.SetHorizontalAlignment(vtexlHAlignCenter);
    Put(sheet, 0, 1, 1, 1, "Loan amount:").SetHorizontalAlignment(vtexlHAlignRight);
    // Stored as text, not as a number, so LibreOffice must quote it in the CSV line because it
    // holds a comma.
    Put(sheet, 2, 1, 3, 1, "200.000,00 \xE2\x82\xAC");
    TvteXLSRange& heading = Put(sheet, 0, 3, 3, 3, "Schedule");
    heading.Borders().GetItem(vtexlEdgeTop).LineStyle = vtelsThin;
    heading.Font().Style.Include(CellFontStyle::Bold);
    // There are 360 payment rows from row 4 on, so the last is row 363. It reads back as "Month
    // 360" beside 1000 + 359 = 1359, and the sheet has 364 rows and 360 numeric cells.
    for (int r = 0; r < 360; ++r) {
        Put(sheet, 0, 4 + r, 0, 4 + r, "Month " + std::to_string(r + 1));
        Put(sheet, 1, 4 + r, 1, 4 + r, 1000.0 + r);
    }
}

void ThirtyFourRows(TvteXLSWorkbook& book)
{
    TvteXLSWorksheet& sheet = book.AddSheet();
    // One cell per row, with the column cycling 0, 1, 2. Row 31 lands in column 1, row 32 in
    // column 2 and row 33 in column 0, and the 34 rows run past one 32-row block of the worksheet
    // stream.
    for (int r = 0; r < 34; ++r)
        Put(sheet, r % 3, r, r % 3, r, "r" + std::to_string(r));
}

void LongText(TvteXLSWorkbook& book)
{
    std::string text;
    // 10,000 letters cycling a to z take 20,000 bytes as 16-bit characters. That is more than two
    // 8,224-byte records, so the shared string runs on through CONTINUE records.
    for (int i = 0; i < 10000; ++i)
        text += static_cast<char>('a' + i % 26);
    Put(book.AddSheet(), 0, 0, 0, 0, text);
}

void SeveralSheets(TvteXLSWorkbook& book)
{
    // Every sheet gets the same two cells, text in A1 and 2.5 in B2, so each reads back with 2
    // rows and 2 columns. Only the text tells the sheets apart.
    for (const char* name : {"Summary", "Schedule", "Notes"}) {
        TvteXLSWorksheet& sheet = book.AddSheet();
        sheet.SetTitle(name);
        Put(sheet, 0, 0, 0, 0, std::string("on ") + name);
        Put(sheet, 1, 1, 1, 1, 2.5);
    }
}

void BordersAndFills(TvteXLSWorkbook& book)
{
    TvteXLSWorksheet& sheet = book.AddSheet();
    TvteXLSRange& boxed = Put(sheet, 0, 0, 0, 0, "boxed");
    // Medium lines on all four edges. xlrd reports the top and bottom as line style 2.
    for (TvteXLSBorderType edge : {vtexlEdgeTop, vtexlEdgeBottom, vtexlEdgeLeft, vtexlEdgeRight})
        boxed.Borders().GetItem(edge).LineStyle = vtelsMedium;
    TvteXLSRange& filled = Put(sheet, 1, 0, 1, 0, "filled");
    // Solid fill with a colour that has no standard palette slot. Colours are given as 0xBBGGRR,
    // so 0xF0FBFF comes back from xlrd as 255,251,240.
    filled.SetFillPattern(vtefpSolid);
    filled.SetForegroundFillPatternColor(0xF0FBFF); // cream (255, 251, 240): a new palette colour
    TvteXLSRange& green = Put(sheet, 2, 0, 2, 0, "green");
    // Gray50 is written as BIFF pattern code 2 and the double bottom line reads back as style 6;
    // both are checked by the "fmt 0 0 2" line.
    green.SetFillPattern(vtefpGray50);
    green.SetForegroundFillPatternColor(0xC0DCC0); // money green (192, 220, 192)
    green.Borders().GetItem(vtexlEdgeBottom).LineStyle = vtelsDouble;
}

// A single short text cell: the smallest file with a sheet, whose container is checked like all
// the others.
void SmallMiniStream(TvteXLSWorkbook& book) { Put(book.AddSheet(), 0, 0, 0, 0, "tiny"); }

void Large(TvteXLSWorkbook& book)
{
    TvteXLSWorksheet& sheet = book.AddSheet();
    // Each row gets text in column 0, a number in column 1 and a text merged over columns 2 and 3.
    // That gives 40,000 texts, 20,000 numbers and 20,000 blanks for the right halves of the
    // merges. The last number is 19999 × 0.25 = 4999.75.
    for (int r = 0; r < 20000; ++r) {
        Put(sheet, 0, r, 0, r, "text " + std::to_string(r));
        Put(sheet, 1, r, 1, r, r * 0.25);
        Put(sheet, 2, r, 3, r, "wide " + std::to_string(r));
    }
}

// One file to write and what xlrd and LibreOffice must print for it. Expected lines are checked
// for presence only, not for order or completeness.
struct ReaderCase {
    const char* name;
    // Fills an empty workbook. Each test that uses a case calls it again on a fresh workbook.
    std::function<void(TvteXLSWorkbook&)> build;
    std::vector<std::string> xlrd;                        // lines xlrd_dump.py must print
    bool summary;                                         // large file: sheet lines and counts only
    std::vector<std::pair<std::string, std::string>> csv; // file suffix, line it must hold
};

// The empty workbook expects no CSV lines, since it has no sheet to convert. The empty sheet
// expects one empty CSV line.
const ReaderCase kCases[] = {
    {"emptyWorkbook", [](TvteXLSWorkbook&) {}, {"sheets 0"}, false, {}},
    {"oneEmptySheet",
     [](TvteXLSWorkbook& b) { b.AddSheet(); },
     {"sheets 1", "sheet 0 name=Sheet1 nrows=0 ncols=0"},
     false,
     {{"Sheet1", ""}}},
    {"reportShaped",
     ReportShaped,
     {"sheet 0 name=Mortgage nrows=364 ncols=4", "merged 0 0 1 0 4", "merged 0 1 2 0 2", "merged 0 3 4 0 4",
      "colwidth 0 0 5120", "colwidth 0 3 5120", "cell 0 0 0 text 'Mortgage report'",
      "fmt 0 0 0 bold=1 weight=1000 size=14 italic=0 halign=2 valign=2 wrap=0 top=0 bottom=0 pattern=0 "
      "fg=0,0,0",
      "cell 0 1 0 text 'Loan amount:'",
      "fmt 0 1 0 bold=0 weight=100 size=10 italic=0 halign=3 valign=2 wrap=0 top=0 bottom=0 pattern=0 "
      "fg=0,0,0",
      "cell 0 1 2 text '200.000,00 \xE2\x82\xAC'", "cell 0 3 0 text 'Schedule'",
      "fmt 0 3 0 bold=1 weight=1000 size=10 italic=0 halign=0 valign=2 wrap=0 top=1 bottom=0 pattern=0 "
      "fg=0,0,0",
      "fmt 0 3 3 bold=1 weight=1000 size=10 italic=0 halign=0 valign=2 wrap=0 top=1 bottom=0 pattern=0 "
      "fg=0,0,0",
      "cell 0 363 0 text 'Month 360'", "cell 0 363 1 number 1359.0", "count 0 number 360"},
     false,
     {{"Mortgage", "Mortgage report,,"},
      {"Mortgage", "Loan amount:,,\"200.000,00 \xE2\x82\xAC\""},
      {"Mortgage", "Month 360,1359,"}}},
    {"thirtyFourRows",
     ThirtyFourRows,
     {"sheet 0 name=Sheet1 nrows=34 ncols=3", "cell 0 31 1 text 'r31'", "cell 0 32 2 text 'r32'",
      "cell 0 33 0 text 'r33'", "count 0 text 34"},
     false,
     {{"Sheet1", ",r31,"}, {"Sheet1", ",,r32"}, {"Sheet1", "r33,,"}}},
    {"tenThousandCharacters", LongText, {"sheet 0 name=Sheet1 nrows=1 ncols=1", "count 0 text 1"}, false, {}},
    {"severalSheets",
     SeveralSheets,
     {"sheets 3", "sheet 0 name=Summary nrows=2 ncols=2", "sheet 2 name=Notes nrows=2 ncols=2",
      "cell 1 0 0 text 'on Schedule'", "cell 2 1 1 number 2.5"},
     false,
     {{"Summary", "on Summary,"}, {"Schedule", "on Schedule,"}, {"Notes", ",2.5"}}},
    {"bordersAndFills",
     BordersAndFills,
     {"fmt 0 0 0 bold=0 weight=100 size=10 italic=0 halign=0 valign=2 wrap=0 top=2 bottom=2 pattern=0 "
      "fg=0,0,0",
      "fmt 0 0 1 bold=0 weight=100 size=10 italic=0 halign=0 valign=2 wrap=0 top=0 bottom=0 pattern=1 "
      "fg=255,251,240",
      "fmt 0 0 2 bold=0 weight=100 size=10 italic=0 halign=0 valign=2 wrap=0 top=0 bottom=6 pattern=2 "
      "fg=192,220,192"},
     false,
     {{"Sheet1", "boxed,filled,green"}}},
    {"smallMiniStream", SmallMiniStream, {"cell 0 0 0 text 'tiny'"}, false, {{"Sheet1", "tiny"}}},
    {"large",
     Large,
     {"sheet 0 name=Sheet1 nrows=20000 ncols=4", "count 0 text 40000", "count 0 number 20000",
      "count 0 blank 20000", "merged 0 19999 20000 2 4"},
     true,
     {{"Sheet1", "text 19999,4999.75,wide 19999"}}},
};

std::set<std::string> Lines(const std::string& text)
{
    // Lines go into a set, so duplicates collapse and order is lost; callers only ask whether a
    // line is present. A trailing newline adds no empty line, but text made of one newline yields
    // the line "".
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.insert(line);
    return lines;
}

class ExcelReaders : public testing::TestWithParam<ReaderCase> { };

TEST_P(ExcelReaders, XlrdAndOlefileReadTheFile)
{
    const ReaderCase& c = GetParam();
    TempFolder dir;
    const std::string path = dir.File("book.xls");
    TvteXLSWorkbook book;
    c.build(book);
    // The file on disk is the one handed to the readers. The same book is serialised again below
    // as the reference.
    book.SaveAsXLSToFile(path);

    // The container holds exactly the stream the writer produces, as one "Workbook".
    MemoryStream expected;
    // A separate writer produces the reference stream, which the container must hold byte for
    // byte.
    TvteExcelWriter().SaveAsBIFFToStream(book, expected);
    const CommandResult ole = RunPythonScript("olefile_dump.py", {path, "Workbook", dir.File("stream.bin")});
    ASSERT_EQ(ole.status, 0) << ole.output;
    // The output must match exactly: one line with the stream name and the reference size.
    EXPECT_EQ(ole.output, "Workbook " + std::to_string(expected.Size()) + "\n");
    EXPECT_TRUE(ReadBytes(dir.File("stream.bin")) == expected.Bytes());

    std::vector<std::string> args {path};
    // Large files are dumped in summary mode, and the case's expected lines are written for that
    // mode.
    if (c.summary)
        args.push_back("--summary");
    const CommandResult xlrd = RunPythonScript("xlrd_dump.py", args);
    ASSERT_EQ(xlrd.status, 0) << xlrd.output;
    const std::set<std::string> lines = Lines(xlrd.output);
    // A line starting with "log:" is a complaint from xlrd. rfind from position 0 matches only at
    // the start, and each such line fails the test.
    for (const std::string& line : lines)
        EXPECT_NE(line.rfind("log:", 0), 0u) << "xlrd complained: " << line;
    // Each expected line must appear somewhere in the output. On a miss, the first 3,000 bytes of
    // what xlrd printed are shown.
    for (const std::string& line : c.xlrd)
        EXPECT_TRUE(lines.count(line)) << "missing: " << line << "\nxlrd printed (first 3000 bytes):\n"
                                       << xlrd.output.substr(0, 3000);
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Table, ExcelReaders, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExcelReaders, TenThousandCharactersComeBackWhole)
{
    TempFolder dir;
    TvteXLSWorkbook book;
    LongText(book);
    book.SaveAsXLSToFile(dir.File("long.xls"));
    const CommandResult xlrd = RunPythonScript("xlrd_dump.py", {dir.File("long.xls")});
    ASSERT_EQ(xlrd.status, 0) << xlrd.output;
    // The text is taken back from the model, not rebuilt. The whole quoted cell line must appear,
    // not just the count the table case checks.
    const std::string text = book.GetXLSWorkSheet(0).GetXLSRange(0).Value().Get<std::string>();
    EXPECT_NE(xlrd.output.find("cell 0 0 0 text '" + text + "'\n"), std::string::npos);
}

// One LibreOffice run converts every case (it takes seconds to start), each sheet to CSV.
TEST(ExcelReaders, LibreOfficeConvertsEveryCase)
{
    TempFolder dir;
    // Workbooks go into "in" and LibreOffice writes the CSVs into "out". The separate profile
    // folder keeps the conversion apart from any user settings.
    std::filesystem::create_directory(dir.path() / "in");
    std::string files;
    for (const ReaderCase& c : kCases) {
        TvteXLSWorkbook book;
        c.build(book);
        const std::string path = (dir.path() / "in" / (std::string(c.name) + ".xls")).string();
        book.SaveAsXLSToFile(path);
        // Each path is quoted and appended with a space, so a single soffice command converts
        // every case.
        files += " " + Quoted(path);
    }
    // In the CSV filter options, 44 and 34 select comma and double quote. The final -1 asks for
    // every sheet, each written to its own file named after the input and the sheet.
    const CommandResult lo =
        RunCommand("soffice -env:UserInstallation=file://" + (dir.path() / "profile").string()
                   + " --headless --convert-to 'csv:Text - txt - csv "
                     "(StarCalc):44,34,76,1,,0,false,true,false,false,false,-1'"
                   + " --outdir " + Quoted((dir.path() / "out").string()) + files);
    // One exit status covers the whole batch, so a failed conversion shows up only through the
    // per-sheet files checked next.
    ASSERT_EQ(lo.status, 0) << lo.output;
    for (const ReaderCase& c : kCases) {
        for (const auto& [sheet, line] : c.csv) {
            // Files are named "<case>-<sheet>.csv", so the sheet part must match the title the
            // case gives, or Sheet1 by default.
            const std::string csv =
                (dir.path() / "out" / (std::string(c.name) + "-" + sheet + ".csv")).string();
            const std::vector<std::uint8_t> bytes = ReadBytes(csv);
            const std::string text(bytes.begin(), bytes.end());
            // On a miss, the message shows the case, the first 2,000 bytes of the CSV and
            // LibreOffice's own output.
            EXPECT_TRUE(Lines(text).count(line))
                << c.name << ": " << csv << " lacks the line \"" << line << "\"\n"
                << text.substr(0, 2000) << "\nLibreOffice said:\n"
                << lo.output;
        }
    }
}

} // namespace
