#include "ComparisonReportBuilder.h"
#include "CompoundFileReader.h"
#include "ReaderSupport.h"
#include "ReportDump.h"
#include "RowBlockWalk.h"

#include "Error.h"
#include "LoanViewModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

using namespace fendrel;
using namespace fendrel::testing_support;

namespace {

LoanDocument Offer(const char* name, double rate, std::int32_t points, std::int64_t fees)
{
    LoanDocument document {name, "", inputs::Defaults({2027, 3, 1})};
    document.loan.annualRatePercent = rate;
    document.loan.costs.points = points;
    document.loan.costs.lenderFees = fees;
    return document;
}

// A plain loan beside one with a lower rate bought with a point and fees, which brings the
// APR row in.
LoanComparison TwoOffers(const RegionalSettings& settings = RegionalSettings {})
{
    return CompareLoans({Offer("", 6.5, 0, 0), Offer("Offer B", 6.0, 1000, 15'000'000)}, settings);
}

const ComparisonRow& RowOf(const LoanComparison& comparison, ComparisonFigure figure)
{
    for (const ComparisonRow& row : comparison.rows)
        if (row.figure == figure)
            return row;
    throw std::logic_error("no such row");
}

std::string Text(const TvteXLSWorksheet& sheet, int column, int row)
{
    const TvteXLSRange* range = sheet.FindRange(column, row, column, row);
    return range ? range->Value().AsText() : std::string("<no range>");
}

bool Bold(const TvteXLSWorksheet& sheet, int column, int row)
{
    const TvteXLSRange* range = sheet.FindRange(column, row, column, row);
    return range && range->Font().Style.Contains(CellFontStyle::Bold);
}

TEST(ComparisonSheet, MarkedTextAddsTheMarkToTheBestOnly)
{
    EXPECT_EQ(MarkedText({"$1,944.75", "1944.75", true}), "$1,944.75 (best)");
    EXPECT_EQ(MarkedText({"$1,944.75", "1944.75", false}), "$1,944.75");
    EXPECT_EQ(MarkedText({"\u2014", "", false}), "\u2014");
}

// Every figure of the comparison where the table shows it: names over the columns, captions
// down the first, the best of a row bold with its mark, the note two rows below.
TEST(ComparisonSheet, CellsAreTheComparisonsTexts)
{
    const LoanComparison comparison = TwoOffers();
    for (const ReportKind kind : {ReportKind::Excel, ReportKind::Html}) {
        SCOPED_TRACE(kind == ReportKind::Excel ? "Excel" : "HTML");
        const auto workbook = BuildComparisonWorkbook(comparison, kind);
        ASSERT_EQ(workbook->GetSheetsCount(), 1);
        const TvteXLSWorksheet& sheet = workbook->GetXLSWorkSheet(0);
        // The title spans the caption column and both loans in Excel only.
        const TvteXLSRange* title =
            kind == ReportKind::Excel ? sheet.FindRange(0, 0, 2, 0) : sheet.FindRange(0, 0, 0, 0);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->Value().AsText(), "Loan Comparison");
        EXPECT_TRUE(title->Font().Style.Contains(CellFontStyle::Bold));
        EXPECT_EQ(Text(sheet, 1, 1), "Loan 1");
        EXPECT_EQ(Text(sheet, 2, 1), "Offer B");
        EXPECT_TRUE(Bold(sheet, 1, 1));
        int bests = 0;
        for (std::size_t r = 1; r < comparison.rows.size(); ++r) {
            const ComparisonRow& row = comparison.rows[r];
            const int sheetRow = static_cast<int>(r) + 1;
            SCOPED_TRACE(row.caption);
            EXPECT_EQ(Text(sheet, 0, sheetRow), row.caption);
            for (int c = 0; c < 2; ++c) {
                const ComparisonCell& cell = row.cells[static_cast<std::size_t>(c)];
                EXPECT_EQ(Text(sheet, 1 + c, sheetRow), MarkedText(cell));
                EXPECT_EQ(Bold(sheet, 1 + c, sheetRow), cell.best);
                bests += cell.best ? 1 : 0;
            }
        }
        EXPECT_GE(bests, 4);
        const int noteRow = static_cast<int>(comparison.rows.size()) + 2;
        EXPECT_EQ(Text(sheet, 0, noteRow), "(best): the lowest value of its row");
        EXPECT_EQ(sheet.FindRange(0, noteRow - 1, 0, noteRow - 1), nullptr);
    }
    EXPECT_TRUE(RowOf(comparison, ComparisonFigure::MonthlyPayment).cells[1].best);
    // The plain loan has no costs but an APR (figured apart from the engine): PMI raises it
    // above the note rate, and the offer's points and fees do not make up for its lower rate.
    const ComparisonRow& apr = RowOf(comparison, ComparisonFigure::Apr);
    EXPECT_EQ(MarkedText(apr.cells[0]), "7.125%");
    EXPECT_EQ(MarkedText(apr.cells[1]), "6.796% (best)");
}

TEST(ComparisonSheet, NothingToExportIsRefused)
{
    EXPECT_THROW(BuildComparisonWorkbook(LoanComparison {}, ReportKind::Excel), Error);
}

class ComparisonFiles : public testing::Test {
protected:
    TempFolder dir;

    std::string Write(ReportKind kind, const LoanComparison& comparison)
    {
        const std::string path = dir.File(ComparisonFileName(kind));
        WriteComparisonReport(comparison, kind, path);
        return path;
    }
};

// Four loans: the title across five columns, each figure in its place, the best ones bold
// with their mark, as a spreadsheet program reads them.
TEST_F(ComparisonFiles, XlrdReadsEveryFigureAndMark)
{
    LoanDocument extras = Offer("Extras", 6.5, 0, 0);
    extras.loan.extras.monthly = 2'000'000;
    const LoanComparison comparison = CompareLoans(
        {Offer("", 6.5, 0, 0), Offer("Offer B", 6.0, 1000, 15'000'000), extras, Offer("Offer D", 7.0, 0, 0)},
        RegionalSettings {});
    const CommandResult r = RunPythonScript("report_dump.py", {Write(ReportKind::Excel, comparison)});
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> other;
    auto cells = CellsOf(r.output, other);
    // text|bold|size|align (0 general, 2 centre, 3 right)|top border
    EXPECT_EQ(cells["0 0"], "Loan Comparison|1|14|2|0");
    EXPECT_EQ(cells["1 3"], "Extras|1|10|3|0");
    for (std::size_t r = 1; r < comparison.rows.size(); ++r) {
        const ComparisonRow& row = comparison.rows[r];
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(cells[std::to_string(r + 1) + " 0"], row.caption + "|0|10|0|0");
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_EQ(cells[std::to_string(r + 1) + " " + std::to_string(c + 1)],
                      MarkedText(row.cells[c]) + "|" + (row.cells[c].best ? "1" : "0") + "|10|3|0");
    }
    const ComparisonRow& payment = RowOf(comparison, ComparisonFigure::MonthlyPayment);
    EXPECT_EQ(payment.cells[1].text + " (best)", MarkedText(payment.cells[1]));
    EXPECT_TRUE(payment.cells[1].best);
    const std::string rows = std::to_string(comparison.rows.size() + 3);
    EXPECT_EQ(other,
              (std::vector<std::string> {"sheet Comparison " + rows + " 5", "merged 0 1 0 5", "width 0 5120",
                                         "width 1 5120", "width 2 5120", "width 3 5120", "width 4 5120"}));
}

// The comparison workbook as a reader that seeks by the row blocks walks it: each DBCELL
// entry leads to the first cell of its row. The gap row above the note once had a ROW
// record whose entry led to the note's cell.
TEST_F(ComparisonFiles, RowBlocksLeadToEachRowsFirstCell)
{
    struct Case {
        const char* name;
        std::vector<LoanDocument> loans;
    };
    LoanDocument extras = Offer("Extras", 6.5, 0, 0);
    extras.loan.extras.monthly = 2'000'000;
    const std::vector<Case> cases = {
        {"twoLoans", {Offer("", 6.5, 0, 0), Offer("Offer B", 6.0, 1000, 15'000'000)}},
        {"fourLoans",
         {Offer("", 6.5, 0, 0), Offer("Offer B", 6.0, 1000, 15'000'000), extras,
          Offer("Offer D", 7.0, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoanComparison comparison = CompareLoans(c.loans, RegionalSettings {});
        const std::vector<std::uint8_t> file = ReadBytes(Write(ReportKind::Excel, comparison));
        for (const std::string& fault : RowBlockFaults(CompoundFileReader(file).Stream(u"Workbook")))
            ADD_FAILURE() << fault;
    }
}

// What html_table.py printed: "row column" -> "tag scope align family size weight|text",
// and how many PRE elements there were.
std::map<std::string, std::string> TableCells(const std::string& dump, int& pre)
{
    std::map<std::string, std::string> cells;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("pre ", 0) == 0)
            pre = std::stoi(line.substr(4));
        if (line.rfind("cell ", 0) != 0)
            continue;
        const std::size_t row = line.find(' ', 5);
        const std::size_t column = line.find(' ', row + 1);
        cells[line.substr(5, column - 5)] = line.substr(column + 1);
    }
    return cells;
}

// The HTML comparison is one table a browser and a screen reader take as such: the names are
// column headers, the captions row headers, the values right-aligned in the report's own
// font, with no preformatted (monospace) text anywhere.
TEST_F(ComparisonFiles, HtmlIsATableWithHeaderCells)
{
    LoanDocument extras = Offer("Extras", 6.5, 0, 0);
    extras.loan.extras.monthly = 2'000'000;
    const LoanComparison comparison = CompareLoans(
        {Offer("", 6.5, 0, 0), Offer("Offer B & C", 6.0, 1000, 15'000'000), extras}, RegionalSettings {});
    const CommandResult r = RunPythonScript("html_table.py", {Write(ReportKind::Html, comparison)});
    ASSERT_EQ(r.status, 0) << r.output;
    int pre = -1;
    auto cells = TableCells(r.output, pre);
    EXPECT_EQ(pre, 0);

    // The report's value cells give the font: family and size.
    const LoanViewModel model(inputs::Defaults({2027, 3, 1}), RegionalSettings {});
    ReportSource source;
    source.viewModel = &model;
    source.gridColumns = DefaultReportGridColumns();
    const std::string report = dir.File("Report.html");
    WriteReport(source, ReportKind::Html, report);
    const CommandResult reportDump = RunPythonScript("html_table.py", {report});
    ASSERT_EQ(reportDump.status, 0) << reportDump.output;
    int reportPre = 0;
    const std::string reportAmount = TableCells(reportDump.output, reportPre)["2 2"]; // "$250,000.00"
    ASSERT_NE(reportAmount.find("|$250,000.00"), std::string::npos) << reportAmount;
    std::istringstream fields(reportAmount);
    std::string tag, scope, align, family, size;
    fields >> tag >> scope >> align >> family >> size;
    const std::string font = family + " " + size;
    EXPECT_EQ(font, "'Arial' 10pt");

    EXPECT_EQ(cells["1 1"], "td - - 'Arial' 14pt bold|Loan Comparison");
    EXPECT_EQ(cells["2 1"], "td - - - - -|");
    const std::vector<std::string> names {"Loan 1", "Offer B & C", "Extras"};
    for (std::size_t c = 0; c < names.size(); ++c)
        EXPECT_EQ(cells["2 " + std::to_string(c + 2)], "th col right " + font + " bold|" + names[c]);
    for (std::size_t f = 1; f < comparison.rows.size(); ++f) {
        const ComparisonRow& row = comparison.rows[f];
        SCOPED_TRACE(row.caption);
        const std::string at = std::to_string(f + 2) + " ";
        EXPECT_EQ(cells[at + "1"], "th row left " + font + " normal|" + row.caption);
        for (std::size_t c = 0; c < names.size(); ++c)
            EXPECT_EQ(cells[at + std::to_string(c + 2)],
                      "td - right " + font + " " + (row.cells[c].best ? "bold" : "normal") + "|"
                          + MarkedText(row.cells[c]));
    }
    EXPECT_EQ(cells[std::to_string(comparison.rows.size() + 3) + " 1"],
              "td - - " + font + " normal|(best): the lowest value of its row");
}

// LibreOffice reads both comparison files with every text in its place, German money texts
// and marks included.
TEST_F(ComparisonFiles, LibreOfficeReadsBothComparisons)
{
    RegionalSettings german;
    german.positiveCurrencyPattern = "# \xC2\xA4";
    german.negativeCurrencyPattern = "-# \xC2\xA4";
    german.currencySymbol = "\xE2\x82\xAC";
    german.thousandSeparator = ".";
    german.decimalSeparator = ",";
    const LoanComparison comparison = TwoOffers(german);
    std::filesystem::create_directories(dir.path() / "scratch");
    for (const ReportKind kind : {ReportKind::Excel, ReportKind::Html}) {
        SCOPED_TRACE(ComparisonFileName(kind));
        const CommandResult r =
            RunPythonScript("html_cells.py", {Write(kind, comparison), dir.File("scratch")});
        ASSERT_EQ(r.status, 0) << r.output;
        std::map<std::pair<int, int>, std::string> cells;
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);) {
            int row = 0;
            int column = 0;
            int used = 0;
            if (std::sscanf(line.c_str(), "R%dC%d=%n", &row, &column, &used) == 2 && used > 0)
                cells[{row, column}] = line.substr(static_cast<std::size_t>(used));
        }
        EXPECT_EQ((cells[{1, 1}]), "Loan Comparison");
        EXPECT_EQ((cells[{2, 2}]), "Loan 1");
        EXPECT_EQ((cells[{2, 3}]), "Offer B");
        for (std::size_t r = 1; r < comparison.rows.size(); ++r) {
            const ComparisonRow& row = comparison.rows[r];
            SCOPED_TRACE(row.caption);
            const int sheetRow = static_cast<int>(r) + 2;
            EXPECT_EQ((cells[{sheetRow, 1}]), row.caption);
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ((cells[{sheetRow, c + 2}]), MarkedText(row.cells[static_cast<std::size_t>(c)]));
        }
        const int noteRow = static_cast<int>(comparison.rows.size()) + 3;
        EXPECT_EQ((cells[{noteRow, 1}]), "(best): the lowest value of its row");
        EXPECT_EQ(cells.size(), 3 + 3 * (comparison.rows.size() - 1) + 1);
    }
    const ComparisonRow& payment = RowOf(comparison, ComparisonFigure::MonthlyPayment);
    EXPECT_NE(payment.cells[1].text.find(','), std::string::npos);
}

} // namespace
