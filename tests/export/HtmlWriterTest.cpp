// The HTML writer: whole documents compared byte for byte with the files in
// fixtures/html (CR LF line ends, as written), and the failure cases on a real folder.

#include "AtomicFile.h"
#include "Error.h"
#include "NamedCases.h"
#include "TempFolder.h"
#include "TvteHTMLWriter.h"
#include "TvteXLSWorkbook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fendrel {
namespace {

using fendrel::test::PrintTo;

namespace fs = std::filesystem;

using fendrel::test::TempFolder;

// Every name in the folder and below it, temporary files included.
std::set<std::string> Names(const TempFolder& folder)
{
    // A sorted set makes the comparison independent of the order the directory iterator yields
    // entries, and folders count as entries too, so a companion folder shows up under its own
    // name.
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        names.insert(fs::relative(entry.path(), folder.path()).string());
    return names;
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the CR LF line ends exactly as written, with no newline translation on any
    // platform.
    std::ifstream in(path, std::ios::binary);
    // A missing file becomes a string naming its path, so the comparison that uses it fails with a
    // readable message instead of throwing.
    if (!in)
        return "<missing file " + path + ">";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, so the bytes are flushed and the file closed before the next
    // statement runs.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // matched again: ReplaceAll("aa", "a", "aa") replaces at 0 giving "aaa", resumes at 2 giving
    // "aaaa", resumes at 4, finds nothing and returns "aaaa".
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Compares with fixtures/html/<name>; on a difference the actual bytes are kept beside the
// test binary as <name>.actual for a diff.
void ExpectFixture(const std::string& name, const std::string& actual, const std::string& basePath = {})
{
    // Fixtures are read from the source tree named by FENDREL_SOURCE_DIR, so the comparison does
    // not depend on the working directory.
    const std::string fixture = std::string(FENDREL_SOURCE_DIR) + "/tests/export/fixtures/html/" + name;
    // Fixtures that hold absolute paths store @BASE@ instead; the frameset test passes the
    // temporary "Report" path, and the default empty base removes the placeholder.
    const std::string expected = ReplaceAll(ReadFile(fixture), "@BASE@", basePath);
    if (actual == expected)
        return;
    // The .actual copy goes to the current working directory, whose full path the failure message
    // prints.
    WriteFile(name + ".actual", actual);
    ADD_FAILURE() << "document differs from " << fixture << "; written to "
                  << (fs::current_path() / (name + ".actual")).string();
}

// ---- sheet documents

void NoSpans(TvteXLSWorksheet& sheet)
{
    sheet.SetTitle("Report");
    sheet.GetCol(0).Width = 5120;
    // At 256 units per character, as 2148 giving 8.39 implies, column A's 5120 is 20 characters.
    sheet.GetCol(1).Width = 2148; // 8.39 characters: the width is truncated to 8em
    sheet.GetRow(1).Height = 15;
    // GetRange takes first column, first row, last column, last row, so (1, 0, 1, 0) is B1 and (0,
    // 1, 0, 1) is A2.
    sheet.GetRange(0, 0, 0, 0).SetValue("Loan amount:");
    TvteXLSRange& amount = sheet.GetRange(1, 0, 1, 0);
    amount.SetValue("250,000.00");
    amount.Font().Style.Include(CellFontStyle::Bold);
    sheet.GetRange(0, 1, 0, 1).SetValue("Start date:");
}

void SpanA1D1(TvteXLSWorksheet& sheet)
{
    for (int c = 0; c < 4; ++c)
        sheet.GetCol(c).Width = 5120;
    // Columns 0 to 3 of row 0 are A1:D1, one merged range; per the CellTag cases it is written as
    // one cell with colspan=4.
    TvteXLSRange& title = sheet.GetRange(0, 0, 3, 0);
    title.SetValue("Mortgage Amortization Report");
    title.Font().Size = 14;
    title.Font().Style.Include(CellFontStyle::Bold);
    title.SetHorizontalAlignment(vtexlHAlignCenter);
    sheet.GetRange(0, 1, 0, 1).SetValue("Loan amount:");
}

void Empty(TvteXLSWorksheet&) { }

// Nothing lies before C3, so the fixture pins how the empty rows and columns ahead of the first
// cell are written.
void FirstCellC3(TvteXLSWorksheet& sheet) { sheet.GetRange(2, 2, 2, 2).SetValue("C3"); }

void Escaping(TvteXLSWorksheet& sheet)
{
    // Per the HtmlEscape case, &, quotes and angle brackets in the title become entities.
    sheet.SetTitle("Tom & \"Jerry\" <1>");
    sheet.GetRange(0, 0, 0, 0).SetValue("<b>\"a\" & b</b>");
    sheet.GetRange(0, 1, 0, 1).SetValue("first\r\nsecond");
    // A UTF-16 literal; the read-back case expects the same characters back as UTF-8 bytes.
    sheet.GetRange(0, 2, 0, 2).SetValue(u"1 944,75 \u20AC d\u00E9c. 2026");
    // A currency value rather than text, so the fixture pins how the writer formats it.
    sheet.GetRange(0, 3, 0, 3).SetValue(CellCurrency {19447500});
}

void Formats(TvteXLSWorksheet& sheet)
{
    // Each format gets its own cell in row 1, one column per case, and the range is returned so
    // the caller can go on formatting it.
    auto cell = [&](int c, const char* text) -> TvteXLSRange& {
        TvteXLSRange& range = sheet.GetRange(c, 0, c, 0);
        range.SetValue(text);
        return range;
    };
    cell(0, "default");
    cell(1, "same style in capitals").Font().Name = "ARIAL";
    TvteXLSRange& lines = cell(2, "underline and strike-out");
    lines.Font().Style.Include(CellFontStyle::Underline);
    lines.Font().Style.Include(CellFontStyle::StrikeOut);
    TvteXLSRange& boxed = cell(3, "four thin borders");
    // Four equal sides give the single "border:.5pt solid #000000;" shorthand in the GenStyle
    // cases.
    for (auto side : {vtexlEdgeBottom, vtexlEdgeLeft, vtexlEdgeRight, vtexlEdgeTop})
        boxed.Borders().GetItem(side).LineStyle = vtelsThin;
    // One side alone is written as a "border-top:" declaration instead of the shorthand.
    cell(4, "top border").Borders().GetItem(vtexlEdgeTop).LineStyle = vtelsThin;
    TvteXLSRange& red = cell(5, "solid red fill");
    red.SetFillPattern(vtefpSolid);
    // ColorToHtml reverses the byte order, so 0x0000FF is written as #FF0000, red; the GenStyle
    // fill cases take background-color from this foreground colour.
    red.SetForegroundFillPatternColor(0x0000FF);
    red.SetBackgroundFillPatternColor(0x00FF00);
    TvteXLSRange& blue = cell(6, "italic blue, top right");
    blue.Font().Style.Include(CellFontStyle::Italic);
    // Per ColorToHtml(0x80000008) giving "#080000", the top byte is dropped, so this font is
    // written as #0000FF.
    blue.Font().Color = 0x80FF0000; // the top byte is not a colour
    blue.SetVerticalAlignment(vtexlVAlignTop);
    blue.SetHorizontalAlignment(vtexlHAlignRight);
    TvteXLSRange& mixed = cell(7, "strike-out, centred, mixed borders");
    mixed.Font().Style.Include(CellFontStyle::StrikeOut);
    mixed.SetVerticalAlignment(vtexlVAlignCenter);
    mixed.SetHorizontalAlignment(vtexlHAlignJustify);
    // Resetting the side to a default-constructed border first means only the style and colour set
    // below differ from the default.
    mixed.Borders().GetItem(vtexlEdgeBottom) = {};
    mixed.Borders().GetItem(vtexlEdgeBottom).LineStyle = vtelsDouble;
    mixed.Borders().GetItem(vtexlEdgeBottom).Color = 0x123456;
    mixed.Borders().GetItem(vtexlEdgeLeft).LineStyle = vtelsSlantedDashDot;
    mixed.Borders().GetItem(vtexlDiagonalUp).LineStyle = vtelsThick; // never drawn
}

void TallSpans(TvteXLSWorksheet& sheet)
{
    sheet.GetCol(2).Width = 1024;
    sheet.GetRow(0).Height = 20;
    // A1:A3 (rowspan=3) means rows 2 and 3 skip column A; B2:C3 then covers C2 and C3, so C1 is
    // the only plain cell in column C.
    sheet.GetRange(0, 0, 0, 2).SetValue("three rows");
    sheet.GetRange(1, 1, 2, 2).SetValue("two by two");
    sheet.GetRange(2, 0, 2, 0).SetValue("C1");
}

// A table of figures: header cells for the names and captions, texts without <PRE> (line
// breaks as <BR>); the title above and the note below stay plain cells.
void HeadedTable(TvteXLSWorksheet& sheet)
{
    sheet.GetRange(0, 0, 0, 0).SetValue("Title");
    sheet.GetRange(1, 1, 1, 1).SetValue("Loan 1");
    sheet.GetRange(2, 1, 2, 1).SetValue("Loan <2>");
    sheet.GetRange(0, 2, 0, 2).SetValue("Rate");
    sheet.GetRange(1, 2, 1, 2).SetValue("6.5%");
    sheet.GetRange(2, 2, 2, 2).SetValue("first\r\nsecond");
    sheet.GetRange(0, 3, 0, 3).SetValue("Term");
    sheet.GetRange(0, 5, 0, 5).SetValue("note");
    sheet.HtmlTable().Headed = {0, 1, 2, 3};
}

// One fixture file name and the builder that fills a fresh sheet to match it.
struct SheetCase {
    const char* fixture;
    std::function<void(TvteXLSWorksheet&)> build;
};

// Lets gtest print a failing case by its fixture name instead of the raw bytes of the struct and
// its std::function.
void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.fixture; }

class SheetDocument : public ::testing::TestWithParam<SheetCase> { };

TEST_P(SheetDocument, MatchesTheFixture)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    GetParam().build(sheet);
    TempFolder folder;
    // A fresh writer per document; the second-sheet case shows that one writer carries class
    // numbers from one save to the next.
    TvteHTMLWriter().SaveSheet(sheet, folder.File("Report.html"));
    ExpectFixture(GetParam().fixture, ReadFile(folder.File("Report.html")));
    // Only the target may remain, so writing must leave no temporary or companion file beside it.
    EXPECT_EQ(Names(folder), std::set<std::string> {"Report.html"});
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SheetDocument,
                         ::testing::ValuesIn(std::vector<SheetCase> {
                             {"no_spans.html", NoSpans},
                             {"span_a1d1.html", SpanA1D1},
                             {"empty.html", Empty},
                             {"first_cell_c3.html", FirstCellC3},
                             {"escaping.html", Escaping},
                             {"formats.html", Formats},
                             {"tall_spans.html", TallSpans},
                             {"headed_table.html", HeadedTable},
                         }),
                         [](const auto& info) {
                             // gtest names allow no dots, so the extension is cut off:
                             // "no_spans.html" becomes "no_spans".
                             std::string name = info.param.fixture;
                             return name.substr(0, name.find('.'));
                         });

TEST(SheetDocument, SecondSheetOfOneWriterContinuesTheClassNumbers)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& first = book.AddSheet();
    first.GetRange(0, 0, 0, 0).SetValue("plain");
    TvteXLSWorksheet& second = book.AddSheet();
    // The second sheet's cell only differs in font size, which is enough to need a class of its
    // own.
    second.GetRange(0, 0, 0, 0).Font().Size = 12;
    TempFolder folder;
    // A single writer saves both sheets, so its styles accumulate across the two saves.
    TvteHTMLWriter writer;
    writer.SaveSheet(first, folder.File("a.html"));
    writer.SaveSheet(second, folder.File("b.html"));
    const std::string text = ReadFile(folder.File("b.html"));
    // The default class c1 from the first save is repeated in b.html, and the 12pt class follows
    // it as c2 instead of starting over.
    EXPECT_NE(text.find(".c1 { font-family : 'Arial'; font-size : 10pt;"), std::string::npos);
    EXPECT_NE(text.find(".c2 { font-family : 'Arial'; font-size : 12pt;"), std::string::npos);
    EXPECT_NE(text.find("<TD CLASS=c2>"), std::string::npos);
}

TEST(SheetDocument, RangeOpenedForFormattingButUnchangedSharesTheDefaultClass)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    sheet.GetRange(0, 0, 0, 0).SetValue("untouched");
    TvteXLSRange& touched = sheet.GetRange(1, 0, 1, 0);
    // Setting the default font name again leaves the style equal to the default, so the cell
    // shares c1.
    touched.Font().Name = "Arial";
    sheet.GetRange(2, 0, 2, 0).SetVerticalAlignment(vtexlVAlignTop);
    // A range fetched but never changed must still be written, with class c1.
    sheet.GetRange(3, 0, 3, 0);
    TempFolder folder;
    TvteHTMLWriter().SaveSheet(sheet, folder.File("r.html"));
    const std::string text = ReadFile(folder.File("r.html"));
    // The four cells of row 1 expect classes c1, c1, c2, c1: only the top alignment produced a new
    // style.
    EXPECT_NE(text.find("<TD CLASS=c1>\r\n  <PRE>untouched</PRE>\r\n </TD>\r\n  <TD CLASS=c1>\r\n"
                        "  <PRE></PRE>\r\n </TD>\r\n  <TD CLASS=c2>\r\n  <PRE></PRE>\r\n </TD>\r\n"
                        "  <TD CLASS=c1>"),
              std::string::npos)
        << text;
    // Two styles in all: no third class is made for the unchanged ranges.
    EXPECT_EQ(text.find(".c3"), std::string::npos);
}

struct StyleCase {
    const char* name;
    std::function<void(TvteXLSRange&)> format;
    std::string style;
};

class GenStyle : public ::testing::TestWithParam<StyleCase> { };

TEST_P(GenStyle, GivesTheDeclarationsOfARange)
{
    TvteXLSWorkbook book;
    TvteXLSRange& range = book.AddSheet().GetRange(0, 0, 0, 0);
    GetParam().format(range);
    // GenStyle is called on its own here, without writing a document, and gives the CSS
    // declarations for one range.
    EXPECT_EQ(TvteHTMLWriter::GenStyle(range), GetParam().style);
}

// Every expected style below is this string with one or more pieces swapped by ReplaceAll, so its
// exact spacing, double spaces included, is part of each comparison.
const std::string kDefaultStyle =
    "font-family : 'Arial'; font-size : 10pt; font-weight : normal; font-style : normal;  "
    "text-decoration : none ; color : #000000; vertical-align:text-bottom;   border:none "
    "#000000;";

INSTANTIATE_TEST_SUITE_P(
    Cases, GenStyle,
    ::testing::ValuesIn(std::vector<StyleCase> {
        {"defaultRange", [](TvteXLSRange&) {}, kDefaultStyle},
        {"underlineAndStrikeOut",
         [](TvteXLSRange& r) {
             r.Font().Style.Include(CellFontStyle::Underline);
             r.Font().Style.Include(CellFontStyle::StrikeOut);
         },
         ReplaceAll(kDefaultStyle, "decoration : none ;", "decoration : underline line-through  ;")},
        {"fourEqualBorders",
         [](TvteXLSRange& r) {
             for (auto side : {vtexlEdgeBottom, vtexlEdgeLeft, vtexlEdgeRight, vtexlEdgeTop})
                 r.Borders().GetItem(side).LineStyle = vtelsThin;
         },
         ReplaceAll(kDefaultStyle, "border:none #000000;", "border:.5pt solid #000000;")},
        {"topBorderOnly", [](TvteXLSRange& r) { r.Borders().GetItem(vtexlEdgeTop).LineStyle = vtelsThin; },
         ReplaceAll(kDefaultStyle, "border:none #000000;", "border-top: .5pt solid #000000;")},
        {"bordersDifferingInWeightOnly",
         [](TvteXLSRange& r) {
             for (auto side : {vtexlEdgeBottom, vtexlEdgeLeft, vtexlEdgeRight, vtexlEdgeTop})
                 r.Borders().GetItem(side).LineStyle = vtelsMedium;
             // All four sides have the same line style but the right one has a different weight,
             // so the shorthand is refused and each side is written separately, yet every side
             // still comes out as 1.0pt.
             r.Borders().GetItem(vtexlEdgeRight).Weight = vtexlThick;
         },
         ReplaceAll(kDefaultStyle, "border:none #000000;",
                    "border-bottom: 1.0pt solid #000000;border-left: 1.0pt solid #000000;"
                    "border-right: 1.0pt solid #000000;border-top: 1.0pt solid #000000;")},
        {"solidRedFill",
         [](TvteXLSRange& r) {
             r.SetFillPattern(vtefpSolid);
             // 0x0000FF reverses to #FF0000, and no background colour is needed for the
             // declaration.
             r.SetForegroundFillPatternColor(0x0000FF);
         },
         ReplaceAll(kDefaultStyle, "text-bottom;   border",
                    "text-bottom;  background-color:#FF0000; border")},
        {"anyPatternPaintsTheForeground",
         [](TvteXLSRange& r) {
             r.SetFillPattern(vtefpGray50);
             // Gray50 still yields a plain background-color; 0x00C0DCC0 reverses to the bytes C0
             // DC C0, giving #C0DCC0.
             r.SetForegroundFillPatternColor(0x00C0DCC0);
         },
         ReplaceAll(kDefaultStyle, "text-bottom;   border",
                    "text-bottom;  background-color:#C0DCC0; border")},
        {"boldSizeAndColour",
         [](TvteXLSRange& r) {
             r.Font().Style.Include(CellFontStyle::Bold);
             r.Font().Size = 14;
             // Reversed byte order: 0x00F0CAA6 is written as #A6CAF0.
             r.Font().Color = 0x00F0CAA6; // sky blue
         },
         ReplaceAll(ReplaceAll(ReplaceAll(kDefaultStyle, "10pt", "14pt"), "weight : normal", "weight : bold"),
                    "color : #000000", "color : #A6CAF0")},
        {"justifiedVerticalAndCentredHorizontal",
         [](TvteXLSRange& r) {
             // Vertical justify removes the vertical-align declaration altogether, and centring
             // adds text-align:center in its place.
             r.SetVerticalAlignment(vtexlVAlignJustify);
             r.SetHorizontalAlignment(vtexlHAlignCenter);
         },
         ReplaceAll(kDefaultStyle, "vertical-align:text-bottom; ", " text-align:center;")},
        {"fillAndCentreAcrossAddNothing",
         [](TvteXLSRange& r) { r.SetHorizontalAlignment(vtexlHAlignCenterAcrossSelection); }, kDefaultStyle},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CellTag, SpansAndColours)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    EXPECT_EQ(TvteHTMLWriter::GetCellTagString(sheet.GetRange(0, 0, 3, 0)), " colspan=4");
    EXPECT_EQ(TvteHTMLWriter::GetCellTagString(sheet.GetRange(0, 2, 0, 4)), " rowspan=3");
    // A range that is both tall and wide gets rowspan before colspan.
    EXPECT_EQ(TvteHTMLWriter::GetCellTagString(sheet.GetRange(5, 5, 6, 6)), " rowspan=2 colspan=2");
    // A single cell needs no attribute, so the string is empty.
    EXPECT_EQ(TvteHTMLWriter::GetCellTagString(sheet.GetRange(9, 9, 9, 9)), "");
    EXPECT_EQ(TvteHTMLWriter::ColorToHtml(0x00123456), "#563412");
    // The top byte is ignored: only the low three bytes are reversed into the colour.
    EXPECT_EQ(TvteHTMLWriter::ColorToHtml(0x80000008), "#080000");
    // The apostrophe is left as it is, while the other four characters become entities.
    EXPECT_EQ(TvteHTMLWriter::HtmlEscape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c'");
}

// LibreOffice Calc reads the table back: spans, the extra row and column, escaped and
// UTF-8 text land in the cells they were written for.
TEST(SheetDocument, ReadBackByAnIndependentReader)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    sheet.GetRange(0, 0, 3, 0).SetValue("Title & <Co>");
    sheet.GetRange(0, 1, 0, 1).SetValue(u"d\u00E9c. \u20AC");
    sheet.GetRange(1, 1, 1, 1).SetValue("a\r\nb");
    sheet.GetRange(3, 1, 3, 2).SetValue("tall");
    sheet.GetRange(0, 2, 0, 2).SetValue("after");
    TempFolder folder;
    TvteHTMLWriter().SaveSheet(sheet, folder.File("Report.html"));
    // The reader script gets the document and the temporary folder, and its output is redirected
    // into cells.txt inside that folder.
    const std::string command = std::string(FENDREL_READER_PYTHON) + " " + FENDREL_SOURCE_DIR
        + "/tests/export/html_cells.py " + folder.File("Report.html") + " " + folder.path().string() + " > "
        + folder.File("cells.txt");
    // ASSERT stops here, since cells.txt is meaningless if the reader failed.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The reader reports each cell one row and one column further on than its place on the sheet:
    // A1 is R2C2, B2 is R3C3, D2 is R3C5 and A3 is R4C2; D3, covered by "tall", has no entry, and
    // the line break is reported as a literal backslash n.
    EXPECT_EQ(ReadFile(folder.File("cells.txt")),
              "R2C2=Title & <Co>\n"
              "R3C2=d\xC3\xA9"
              "c. \xE2\x82\xAC\n"
              "R3C3=a\\nb\n"
              "R3C5=tall\n"
              "R4C2=after\n");
}

// ---- the frameset set

TEST(FramesetSet, MainHeaderAndOneDocumentPerSheet)
{
    TvteXLSWorkbook book;
    book.AddSheet().GetRange(0, 0, 0, 0).SetValue("first");
    TvteXLSWorksheet& second = book.AddSheet();
    second.SetTitle("R&D <2>");
    second.GetRange(1, 1, 2, 1).SetValue("merged");
    book.AddSheet().GetRange(0, 0, 0, 0).Font().Size = 8;
    TempFolder folder;
    // Besides the main file, the whole workbook writes a Report_files folder with header.htm and
    // one SheetN.htm per sheet, numbered from 0.
    book.SaveAsHTMLToFile(folder.File("Report.html"));

    EXPECT_EQ(Names(folder),
              (std::set<std::string> {"Report.html", "Report_files", "Report_files/header.htm",
                                      "Report_files/Sheet0.htm", "Report_files/Sheet1.htm",
                                      "Report_files/Sheet2.htm"}));
    // The target path without its extension, which the frameset fixtures hold as @BASE@.
    const std::string base = folder.File("Report");
    ExpectFixture("frameset_main.html", ReadFile(folder.File("Report.html")), base);
    ExpectFixture("frameset_header.htm", ReadFile(folder.File("Report_files/header.htm")), base);
    // Each sheet document is what a fresh writer makes of that sheet alone.
    for (int n = 0; n < 3; ++n) {
        // The same file is overwritten on each pass, so every comparison reads only that pass's
        // sheet.
        const std::string alone = folder.File("alone.html");
        TvteHTMLWriter().SaveSheet(book.GetXLSWorkSheet(n), alone);
        EXPECT_EQ(ReadFile(folder.File("Report_files/Sheet" + std::to_string(n) + ".htm")), ReadFile(alone))
            << "sheet " << n;
    }
}

TEST(FramesetSet, DotInAFolderNameIsNoExtensionAndAnExistingFolderIsKept)
{
    TvteXLSWorkbook book;
    book.AddSheet();
    TempFolder folder;
    fs::create_directories(folder.File("out.d/Report_files"));
    WriteFile(folder.File("out.d/Report_files/keep.txt"), "mine");
    // The target has no extension, so the companion folder is "Report_files" beside it, and the
    // dot in "out.d" is not taken for an extension.
    book.SaveAsHTMLToFile(folder.File("out.d/Report"));
    EXPECT_EQ(
        Names(folder),
        (std::set<std::string> {"out.d", "out.d/Report", "out.d/Report_files", "out.d/Report_files/keep.txt",
                                "out.d/Report_files/header.htm", "out.d/Report_files/Sheet0.htm"}));
    // The folder already existed, and its own file must survive the save untouched.
    EXPECT_EQ(ReadFile(folder.File("out.d/Report_files/keep.txt")), "mine");
    // The frame source is relative to the main file, not an absolute path.
    EXPECT_NE(ReadFile(folder.File("out.d/Report")).find("src=\"Report_files/Sheet0.htm\""),
              std::string::npos);
}

// ---- failures

TEST(Failures, MissingFolderNamesTheFileAndLeavesNothing)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    sheet.GetRange(0, 0, 0, 0).SetValue("x");
    TempFolder folder;
    // The Reports folder is never created, so both ways of saving must fail on this target.
    const std::string target = folder.File("Reports/Report.html");
    for (const auto& save : std::vector<std::function<void()>> {
             [&] { TvteHTMLWriter().SaveSheet(sheet, target); }, [&] { book.SaveAsHTMLToFile(target); }}) {
        try {
            save();
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            // The message names the target and gives the system's reason text.
            EXPECT_EQ(std::string(e.what()),
                      "Cannot create file \"" + target + "\": No such file or directory");
        }
        // After either failure the temporary folder must hold nothing at all.
        EXPECT_TRUE(Names(folder).empty());
    }
}

TEST(Failures, EarlierReportStaysWhenTheCompanionFolderCannotBeMade)
{
    TvteXLSWorkbook book;
    book.AddSheet().GetRange(0, 0, 0, 0).SetValue("new");
    TempFolder folder;
    WriteFile(folder.File("Report.html"), "earlier report");
    // A plain file named like the companion folder blocks the folder from being made.
    WriteFile(folder.File("Report_files"), "a file where the folder should be");
    try {
        book.SaveAsHTMLToFile(folder.File("Report.html"));
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + folder.File("Report_files") + "/header.htm\": Not a directory");
    }
    // The companion files fail, and the earlier main file must still hold its old bytes.
    EXPECT_EQ(ReadFile(folder.File("Report.html")), "earlier report");
    EXPECT_EQ(Names(folder), (std::set<std::string> {"Report.html", "Report_files"}));
}

TEST(Failures, TargetThatCannotBeReplacedIsKept)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    sheet.GetRange(0, 0, 0, 0).SetValue("x");
    TempFolder folder;
    // A directory sits where the target file should go, so it cannot be replaced.
    fs::create_directory(folder.File("Report.html"));
    WriteFile(folder.File("Report.html/inside.txt"), "kept");
    try {
        TvteHTMLWriter().SaveSheet(sheet, folder.File("Report.html"));
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + folder.File("Report.html") + "\": Is a directory");
    }
    // The directory and its contents stay, and no temporary file is left beside them.
    EXPECT_EQ(Names(folder), (std::set<std::string> {"Report.html", "Report.html/inside.txt"}));
}

struct GeometryCase {
    const char* name;
    std::function<void(TvteXLSWorksheet&)> build;
};

class BadGeometry : public ::testing::TestWithParam<GeometryCase> { };

TEST_P(BadGeometry, IsRefusedBeforeAnyFileIsCreated)
{
    TvteXLSWorkbook book;
    book.AddSheet().GetRange(0, 0, 0, 0).SetValue("fine");
    // The first sheet is valid, so whole-workbook saving must refuse because of this second sheet
    // alone.
    TvteXLSWorksheet& sheet = book.AddSheet();
    GetParam().build(sheet);
    TempFolder folder;
    const std::string message =
        "Cannot write sheet \"Sheet2\": its cells must lie within 65536 rows and 256 columns";
    for (const auto& save : std::vector<std::function<void()>> {
             [&] { TvteHTMLWriter().SaveSheet(sheet, folder.File("Report.html")); },
             [&] { book.SaveAsHTMLToFile(folder.File("Report.html")); }}) {
        try {
            save();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        // The geometry is checked before any file is opened, even the first sheet's document, so
        // the folder stays empty.
        EXPECT_TRUE(Names(folder).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadGeometry,
    ::testing::ValuesIn(std::vector<GeometryCase> {
        {"rowBeyondTheLast", [](TvteXLSWorksheet& s) { s.GetRange(0, 65536, 0, 65536); }},
        {"columnRecordBeyondTheLast", [](TvteXLSWorksheet& s) { s.AddCol(256); }},
        {"hugeMerge", [](TvteXLSWorksheet& s) { s.GetRange(0, 0, 2000000000, 2000000000); }},
        {"negativeRowRecord", [](TvteXLSWorksheet& s) { s.AddRow(-5); }},
        {"negativeRange", [](TvteXLSWorksheet& s) { s.GetRange(-3, -3, -2, -2); }},
        // Column -1 reads as "no column yet" in the used area; the range itself is checked.
        {"cellInColumnMinusOne", [](TvteXLSWorksheet& s) { s.GetRange(-1, 0, -1, 0); }},
    }),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the refused cases: column 255 and row 65535 are the last ones allowed.
TEST(Geometry, LastRowAndLastColumnFit)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& wide = book.AddSheet();
    wide.GetRange(255, 0, 255, 0).SetValue("IV1");
    TvteXLSWorksheet& tall = book.AddSheet();
    tall.GetRange(0, 65535, 0, 65535).SetValue("A65536");
    TempFolder folder;
    TvteHTMLWriter().SaveSheet(wide, folder.File("wide.html"));
    TvteHTMLWriter().SaveSheet(tall, folder.File("tall.html"));
    EXPECT_NE(ReadFile(folder.File("wide.html")).find("<PRE>IV1</PRE>"), std::string::npos);
    EXPECT_NE(ReadFile(folder.File("tall.html")).find("<PRE>A65536</PRE>"), std::string::npos);
}

// An unnormalised range covers no cell: it is neither drawn nor refused.
TEST(Geometry, UnnormalisedRangeCoversNoCell)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    // The first column (1) lies after the last column (0), so the range holds no cell.
    sheet.GetRange(1, 0, 0, 0).SetValue("nowhere");
    TempFolder folder;
    TvteHTMLWriter().SaveSheet(sheet, folder.File("r.html"));
    const std::string text = ReadFile(folder.File("r.html"));
    EXPECT_EQ(text.find("nowhere"), std::string::npos);
    // Its columns 1 and 0 make the used area one column wide.
    EXPECT_NE(text.find("<TABLE class=c0 >\r\n <TR>\r\n  <TD>\r\n </TD>\r\n </TR>\r\n </TABLE>"),
              std::string::npos);
}

} // namespace
} // namespace fendrel
