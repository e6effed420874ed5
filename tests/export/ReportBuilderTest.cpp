/*
 * Tests the report export in two ways: it builds workbooks from loan view models and checks their
 * cells, styles and layout in memory, and it writes Excel and HTML files that xlrd, LibreOffice
 * and a row-block walk read back. Build pairs a LoanViewModel with the workbook made from it. The
 * ReportFiles fixture writes into a temporary folder under ReportFileName names, so two writes of
 * the same kind land on one path. Rows are zero-based: with default inputs the title is row 0,
 * inputs and summary are rows 1 to 6, the heading is row 7, the grid header row 8 and the 360
 * payments rows 9 to 368. A loan name, extras, costs and rate changes move the heading and the
 * schedule down.
 */
#include "ReportBuilder.h"
#include "CompoundFileReader.h"
#include "ReaderSupport.h"
#include "ReportDump.h"
#include "RowBlockWalk.h"

#include "DisplayFormat.h"
#include "Error.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

using namespace fendrel;
using namespace fendrel::testing_support;

namespace {

// A fixed start keeps every date text stable; with this start the defaults pay off in Dec 2056.
constexpr Date kStart {2026, 12, 12};

// Each call returns a fresh copy, so a case can change its parameters without touching any other
// case.
LoanParameters DefaultParameters() { return inputs::Defaults(kStart); }

// A German-style locale: comma decimals, dot grouping, euro after the number.
RegionalSettings GermanSettings()
{
    // Fields not set here keep the values of a default-constructed RegionalSettings; one test
    // changes the percent pattern on its own copy.
    RegionalSettings rs;
    // The number replaces '#', and the euroAfterNumber case expects currencySymbol after it, as in
    // "250.000,00 " followed by that symbol.
    rs.positiveCurrencyPattern = "# \xC2\xA4";
    rs.negativeCurrencyPattern = "-# \xC2\xA4";
    rs.currencySymbol = "\xE2\x82\xAC";
    // With these separators 250000 is written 250.000,00 and 6.5 is written 6,5.
    rs.thousandSeparator = ".";
    rs.decimalSeparator = ",";
    // Dates take their month text from this list by month, which is how LibreOffice later reads
    // the pay-off date as "Dez 2056".
    rs.shortMonthNames = {"Jan", "Feb", "M\xC3\xA4r", "Apr", "Mai", "Jun",
                          "Jul", "Aug", "Sep",        "Okt", "Nov", "Dez"};
    return rs;
}

// A missing cell gives "<no range>" instead of a null dereference, so the failed comparison shows
// a readable value.
std::string Text(const TvteXLSWorksheet& sheet, int column, int row)
{
    const TvteXLSRange* range = sheet.FindRange(column, row, column, row);
    return range ? range->Value().AsText() : std::string("<no range>");
}

// sheet() reads sheet 0, which ExcelLayoutOfTheDefaults shows is the only sheet.
struct Built {
    LoanViewModel model;
    std::unique_ptr<TvteXLSWorkbook> workbook;
    const TvteXLSWorksheet& sheet() const { return workbook->GetXLSWorkSheet(0); }
};

// The defaults are en-US style settings and DefaultReportGridColumns; tests that need the model's
// own columns pass ReportGridColumnsOf.
Built Build(const LoanParameters& parameters, ReportKind kind,
            const RegionalSettings& settings = RegionalSettings {},
            std::vector<ReportGridColumn> columns = DefaultReportGridColumns())
{
    // The workbook starts null and is filled only after source points at built.model.
    Built built {LoanViewModel(parameters, settings), nullptr};
    ReportSource source;
    source.viewModel = &built.model;
    source.gridColumns = std::move(columns);
    built.workbook = BuildReportWorkbook(source, kind);
    return built;
}

// The values follow from the defaults. 250,000.00 at 6.5% over 360 months is about 1,580.17 of
// principal and interest; adding 260.42 of tax (1.25% a year) and 104.17 of PMI (0.5%) gives
// 1,944.75. 360 × 1,580.17 − 250,000 gives the 318,861.22 of interest.
TEST(ReportWorkbook, ExcelLayoutOfTheDefaults)
{
    const Built b = Build(DefaultParameters(), ReportKind::Excel);
    const TvteXLSWorksheet& sheet = b.sheet();
    EXPECT_EQ(b.workbook->GetSheetsCount(), 1);
    EXPECT_EQ(sheet.Title(), "Sheet1");
    EXPECT_DOUBLE_EQ(sheet.PageSetup().LeftMargin, 0.5);
    EXPECT_DOUBLE_EQ(sheet.PageSetup().BottomMargin, 0.5);
    EXPECT_TRUE(sheet.PageSetup().CenterHorizontally);
    ASSERT_EQ(sheet.GetColsCount(), 4);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(sheet.GetColByIndex(c).Width, 5120);
    // The sheet holds its content in ranges only and stores no row entries, unlike its four column
    // entries.
    EXPECT_EQ(sheet.GetRowsCount(), 0);

    // The title is a single range found by its full bounds, columns 0 to 3 of row 0.
    const TvteXLSRange* title = sheet.FindRange(0, 0, 3, 0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Value().AsText(), "Mortgage Amortization Report");
    EXPECT_EQ(title->Font().Size, 14);
    EXPECT_TRUE(title->Font().Style.Contains(CellFontStyle::Bold));
    EXPECT_EQ(title->HorizontalAlignment(), vtexlHAlignCenter);

    const std::vector<std::vector<std::string>> expected {
        {"Loan amount:", "$250,000.00", "Monthly payment:", "$1,944.75"},
        {"Annual interest rate:", "6.5%", "Pay-off date:", "Dec 2056"},
        {"Start date:", "Dec 2026", "Number of periods:", "360"},
        {"Loan term:", "30 years", "Total interest:", "$318,861.22"},
        {"Property tax:", "1.25%", "Total tax:", "$93,750.00"},
        {"Insurance (PMI):", "0.5%", "Total PMI:", "$37,500.00"},
    };
    for (int row = 1; row <= 6; ++row) {
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
            const TvteXLSRange* cell = sheet.FindRange(column, row, column, row);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->Value().AsText(), expected[row - 1][column]);
            // Even columns hold right-aligned plain captions and odd columns hold bold values with
            // general alignment, for example "Loan amount:" at 0,1 and "$250,000.00" at 1,1.
            const bool isCaption = column % 2 == 0;
            EXPECT_EQ(cell->Font().Style.Contains(CellFontStyle::Bold), !isCaption);
            EXPECT_EQ(cell->HorizontalAlignment(), isCaption ? vtexlHAlignRight : vtexlHAlignGeneral);
            EXPECT_EQ(cell->Font().Size, 10);
        }
    }

    // The heading spans columns 0 to 3 of row 7 and has only a thin top border of colour 0; its
    // bottom edge has no line.
    const TvteXLSRange* heading = sheet.FindRange(0, 7, 3, 7);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->Value().AsText(), "Repayment Schedule");
    EXPECT_EQ(heading->Font().Size, 11);
    EXPECT_TRUE(heading->Font().Style.Contains(CellFontStyle::Bold));
    EXPECT_EQ(heading->Borders().GetItem(vtexlEdgeTop).LineStyle, vtelsThin);
    EXPECT_EQ(heading->Borders().GetItem(vtexlEdgeTop).Color, 0u);
    EXPECT_EQ(heading->Borders().GetItem(vtexlEdgeBottom).LineStyle, vtelsNone);
}

TEST(ReportWorkbook, ScheduleCopiesTheVisibleGridColumnsWithTheirAlignment)
{
    const Built b = Build(DefaultParameters(), ReportKind::Excel);
    const TvteXLSWorksheet& sheet = b.sheet();
    const std::vector<std::pair<std::string, TvteXLSHorizontalAlignmentType>> headers {
        {"Date", vtexlHAlignCenter},
        {"Interest paid", vtexlHAlignRight},
        {"Principal paid", vtexlHAlignRight},
        {"Remaining balance", vtexlHAlignRight}};
    // Report columns 0 to 3 show grid columns 1, 2, 3 and kBalanceColumn, because the default grid
    // leaves Period (grid column 0) out.
    const int gridColumnOf[] = {1, 2, 3, kBalanceColumn};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(headers[c].first);
        EXPECT_EQ(Text(sheet, c, 8), headers[c].first);
        EXPECT_EQ(sheet.FindRange(c, 8, c, 8)->HorizontalAlignment(), headers[c].second);
        // k is a schedule index: the first, twelfth and last payments, at sheet rows 9, 20 and
        // 368.
        for (int k : {0, 11, 359}) {
            EXPECT_EQ(Text(sheet, c, 9 + k), b.model.cellText(k, gridColumnOf[c]));
            EXPECT_EQ(sheet.FindRange(c, 9 + k, c, 9 + k)->HorizontalAlignment(), headers[c].second);
        }
        // Row 369 would hold a 361st payment, so no range may exist there.
        EXPECT_EQ(sheet.FindRange(c, 9 + 360, c, 9 + 360), nullptr);
    }
    // The first month's interest is 250,000 × 6.5% / 12 = 1,354.1667, written $1,354.17.
    EXPECT_EQ(Text(sheet, 1, 9), "$1,354.17");
    EXPECT_EQ(Text(sheet, 3, 9 + 359), "$0.00");
    // Only four grid columns are visible by default, so column 4 of the header row stays empty.
    EXPECT_EQ(sheet.FindRange(4, 8, 4, 8), nullptr);
    // title, 24 parameter and summary cells, heading, 4 × (header + 360 rows)
    EXPECT_EQ(sheet.GetRangesCount(), 1 + 24 + 1 + 4 * 361);
}

// The same inputs written as HTML use only single-cell ranges (Left equals Right), general
// alignment and no borders. The heading is 12 point here instead of 11.
TEST(ReportWorkbook, HtmlReportHasNoMergedCellsNoBorderAndGeneralAlignment)
{
    const Built b = Build(DefaultParameters(), ReportKind::Html);
    const TvteXLSWorksheet& sheet = b.sheet();
    for (int i = 0; i < sheet.GetRangesCount(); ++i) {
        const TvteXLSRange& range = sheet.GetXLSRange(i);
        EXPECT_EQ(range.Place().Left, range.Place().Right);
        EXPECT_EQ(range.HorizontalAlignment(), vtexlHAlignGeneral);
        EXPECT_EQ(range.Borders().GetItem(vtexlEdgeTop).LineStyle, vtelsNone);
    }
    const TvteXLSRange* title = sheet.FindRange(0, 0, 0, 0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Font().Size, 14);
    const TvteXLSRange* heading = sheet.FindRange(0, 7, 0, 7);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->Value().AsText(), "Repayment Schedule");
    EXPECT_EQ(heading->Font().Size, 12);
    EXPECT_TRUE(heading->Font().Style.Contains(CellFontStyle::Bold));
    EXPECT_EQ(sheet.PageSetup().LeftMargin, 0.5);
    EXPECT_EQ(sheet.GetColsCount(), 4);
}

// row is the input row whose value (column 1) is checked, and scheduleRows is the number of
// payments the case produces.
struct ParameterCase {
    const char* name;
    LoanParameters parameters;
    RegionalSettings settings;
    int row;
    std::string expected;
    int scheduleRows;
};

class ReportParameterTexts : public testing::TestWithParam<ParameterCase> { };

// The grid header sits at row 8, so the last payment is at row 8 + scheduleRows: oneYearTerm fills
// rows 9 to 20, and row 21 must be empty.
TEST_P(ReportParameterTexts, ValueColumnShowsTheInput)
{
    const ParameterCase& c = GetParam();
    const Built b = Build(c.parameters, ReportKind::Excel, c.settings);
    EXPECT_EQ(Text(b.sheet(), 1, c.row), c.expected);
    EXPECT_NE(b.sheet().FindRange(0, 8 + c.scheduleRows, 0, 8 + c.scheduleRows), nullptr);
    EXPECT_EQ(b.sheet().FindRange(0, 9 + c.scheduleRows, 0, 9 + c.scheduleRows), nullptr);
}

// Captureless lambdas convert to this function pointer; each case starts from the defaults and
// changes one field.
LoanParameters With(void (*change)(LoanParameters&))
{
    LoanParameters p = DefaultParameters();
    change(p);
    return p;
}

// Amounts are in ten-thousandths, so 12,345,678 is 1,234.5678 and rounds to "$1,234.57". Rates
// keep only the digits they need (6.25 and 7), and a one-year term reads "1 years".
INSTANTIATE_TEST_SUITE_P(
    Table, ReportParameterTexts,
    testing::Values(
        ParameterCase {"oneYearTerm", With([](LoanParameters& p) { p.termYears = 1; }), {}, 4, "1 years", 12},
        ParameterCase {"zeroTax", With([](LoanParameters& p) { p.taxRatePercent = 0; }), {}, 5, "0%", 360},
        ParameterCase {
            "quarterRate", With([](LoanParameters& p) { p.annualRatePercent = 6.25; }), {}, 2, "6.25%", 360},
        ParameterCase {
            "wholeRate", With([](LoanParameters& p) { p.annualRatePercent = 7; }), {}, 2, "7%", 360},
        ParameterCase {"fractionalAmount",
                       With([](LoanParameters& p) { p.amount = 12'345'678; }),
                       {},
                       1,
                       "$1,234.57",
                       360},
        ParameterCase {"commaDecimals", DefaultParameters(), GermanSettings(), 2, "6,5%", 360},
        ParameterCase {"euroAfterNumber", DefaultParameters(), GermanSettings(), 1, "250.000,00 \xE2\x82\xAC",
                       360}),
    [](const auto& info) { return std::string(info.param.name); });

// Grid columns 0, 2 and 7 are Period, Interest paid and id. Period appears once visible, Interest
// paid drops out, and id stays out of the sheet even when marked visible. The last row's Period
// reads "360".
TEST(ReportWorkbook, HiddenColumnsAreSkippedAndTheLastColumnIsNeverExported)
{
    std::vector<ReportGridColumn> columns = DefaultReportGridColumns();
    columns[0].visible = true;  // Period
    columns[2].visible = false; // Interest paid
    columns[7].visible = true;  // id, the last column
    const Built b = Build(DefaultParameters(), ReportKind::Excel, {}, columns);
    const TvteXLSWorksheet& sheet = b.sheet();
    EXPECT_EQ(Text(sheet, 0, 8), "Period");
    EXPECT_EQ(Text(sheet, 1, 8), "Date");
    EXPECT_EQ(Text(sheet, 2, 8), "Principal paid");
    EXPECT_EQ(Text(sheet, 3, 8), "Remaining balance");
    EXPECT_EQ(sheet.FindRange(4, 8, 4, 8), nullptr);
    EXPECT_EQ(Text(sheet, 0, 9 + 359), "360");
}

// The text is the shortest form: 6.5 not 6.50, 0 as "0", and 49.99999999 kept whole instead of
// rounded to 50. The separator comes from decimalSeparator, and each digit d is replaced by
// digits[d] when the settings list digits.
TEST(GeneralNumberText, ShortestFormWithTheRegionalSeparatorAndDigits)
{
    const RegionalSettings us {};
    const RegionalSettings german = GermanSettings();
    RegionalSettings persian;
    persian.digits = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
    persian.decimalSeparator = "٫";
    struct {
        double value;
        const RegionalSettings& settings;
        const char* expected;
    } const cases[] = {{6.5, us, "6.5"}, {1.25, us, "1.25"},    {0, us, "0"},
                       {7, german, "7"}, {0.1, german, "0,1"},  {49.99999999, us, "49.99999999"},
                       {50, us, "50"},   {6.5, persian, "۶٫۵"}, {1.25, persian, "۱٫۲۵"}};
    for (const auto& c : cases)
        EXPECT_EQ(GeneralNumberText(c.value, c.settings), c.expected) << c.value;
}

// Report files read back by xlrd and LibreOffice, as a user's spreadsheet program would.
class ReportFiles : public testing::Test {
protected:
    TempFolder dir;
    // Default inputs with default settings, shared by the file tests that need no special loan.
    LoanViewModel model {DefaultParameters(), RegionalSettings {}};

    // The columns come from the model, so extra columns such as "Extra paid" or "Rate" appear. The
    // path depends only on kind, so a second write of the same kind overwrites the first.
    std::string Write(ReportKind kind, const LoanViewModel& m)
    {
        ReportSource source;
        source.viewModel = &m;
        source.gridColumns = ReportGridColumnsOf(m);
        const std::string path = dir.File(ReportFileName(kind));
        WriteReport(source, kind, path);
        return path;
    }
};

// CellsOf keys cells as "row column" and puts every other output line in other, such as the
// sheet's row and column counts, merged areas and column widths.
TEST_F(ReportFiles, XlrdSeesTheLayoutTheWindowShows)
{
    // Python or xlrd errors make the status nonzero, and the assertion then prints the script's
    // combined output.
    const CommandResult r = RunPythonScript("report_dump.py", {Write(ReportKind::Excel, model)});
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> other;
    auto cells = CellsOf(r.output, other);
    // text|bold|size|align (0 general, 1 left, 2 centre, 3 right)|top border
    EXPECT_EQ(cells["0 0"], "Mortgage Amortization Report|1|14|2|0");
    EXPECT_EQ(cells["1 0"], "Loan amount:|0|10|3|0");
    EXPECT_EQ(cells["1 1"], "$250,000.00|1|10|0|0");
    EXPECT_EQ(cells["2 1"], "6.5%|1|10|0|0");
    EXPECT_EQ(cells["4 1"], "30 years|1|10|0|0");
    EXPECT_EQ(cells["6 1"], "0.5%|1|10|0|0");
    EXPECT_EQ(cells["1 2"], "Monthly payment:|0|10|3|0");
    EXPECT_EQ(cells["1 3"], "$1,944.75|1|10|0|0");
    EXPECT_EQ(cells["7 0"], "Repayment Schedule|1|11|2|1");
    EXPECT_EQ(cells["8 0"], "Date|0|10|2|0");
    EXPECT_EQ(cells["8 3"], "Remaining balance|0|10|3|0");
    // Report column 1 shows grid column 2, so the first data row's interest is compared with
    // cellText(0, 2).
    EXPECT_EQ(cells["9 1"], model.cellText(0, 2) + "|0|10|3|0");
    EXPECT_EQ(cells["368 3"], model.cellText(359, kBalanceColumn) + "|0|10|3|0");
    EXPECT_EQ(cells.count("369 0"), 0u);
    // The sheet has 369 rows (0 to 368) and 4 columns. Read as half-open row and column bounds,
    // the two merged areas are the title row 0 and the heading row 7, each across columns 0 to 3.
    EXPECT_EQ(other,
              (std::vector<std::string> {"sheet Sheet1 369 4", "merged 0 1 0 4", "merged 7 8 0 4",
                                         "width 0 5120", "width 1 5120", "width 2 5120", "width 3 5120"}));
}

// Amounts are in ten-thousandths, as the trailing comments show. The 2020 payment falls before the
// December 2026 start, and the report marks it "(ignored)".
LoanParameters WithExtras()
{
    LoanParameters p = DefaultParameters();
    p.extras.monthly = 5'000'000;                                   // 500.00
    p.extras.oneTime = {{2030, 6, 100'000'000}, {2020, 1, 10'000}}; // the second one is ignored
    p.extras.homeValue = 3'000'000'000;                             // 300,000.00
    return p;
}

// The report workbook as a reader that seeks by the row blocks walks it: the schedule runs
// over many blocks, the extra rows move it down.
TEST_F(ReportFiles, RowBlocksLeadToEachRowsFirstCell)
{
    // The defaults and the extras layout give different row counts and offsets, and both must pass
    // the walk.
    for (const LoanParameters& parameters : {DefaultParameters(), WithExtras()}) {
        const LoanViewModel m(parameters, RegionalSettings {});
        const std::vector<std::uint8_t> file = ReadBytes(Write(ReportKind::Excel, m));
        // Each text that RowBlockFaults returns for the "Workbook" stream of the compound file
        // becomes its own failure.
        for (const std::string& fault : RowBlockFaults(CompoundFileReader(file).Stream(u"Workbook")))
            ADD_FAILURE() << fault;
    }
}

// The extra inputs follow the six inputs and the new summary lines the six summary lines;
// the schedule moves down by the longer of the two lists and gains "Extra paid".
TEST_F(ReportFiles, XlrdSeesTheExtraRowsBelowTheSix)
{
    const LoanViewModel extras(WithExtras(), RegionalSettings {});
    const CommandResult r = RunPythonScript("report_dump.py", {Write(ReportKind::Excel, extras)});
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> other;
    auto cells = CellsOf(r.output, other);
    // Extra payments shorten the loan, so rows is the real payment count used to find the last
    // row.
    const int rows = extras.rowCount();
    ASSERT_LT(rows, 360);
    // Inputs grow by five rows (7 to 11) and the summary by four (7 to 10). The heading moves by
    // the longer list to 7 + 5 = 12, with the header at 13. "Extra paid" takes column 3 and pushes
    // the balance to column 4, and the last payment sits at row 13 + rows.
    const std::vector<std::pair<std::string, std::string>> expected {
        {"6 0", "Insurance (PMI):|0|10|3|0"},
        {"7 0", "Extra each month:|0|10|3|0"},
        {"7 1", "$500.00|1|10|0|0"},
        {"8 0", "One-time payment:|0|10|3|0"},
        {"8 1", "$10,000.00 in Jun 2030|1|10|0|0"},
        {"9 1", "$1.00 in Jan 2020 (ignored)|1|10|0|0"},
        {"10 0", "Home value:|0|10|3|0"},
        {"10 1", "$300,000.00|1|10|0|0"},
        {"7 2", "Extra payments:|0|10|3|0"},
        {"7 3", extras.extraSummary()[0].text + "|1|10|0|0"},
        {"8 2", "Interest saved:|0|10|3|0"},
        {"9 2", "Time saved:|0|10|3|0"},
        {"9 3", extras.extraSummary()[2].text + "|1|10|0|0"},
        {"10 2", "PMI ends:|0|10|3|0"},
        {"11 0", "PMI ends:|0|10|3|0"},
        {"11 1", "automatically (78 % of value, original schedule)|1|10|0|0"},
        {"12 0", "Repayment Schedule|1|11|2|1"},
        {"13 0", "Date|0|10|2|0"},
        {"13 3", "Extra paid|0|10|3|0"},
        {"13 4", "Remaining balance|0|10|3|0"},
        {"14 3", "$500.00|0|10|3|0"},
        {std::to_string(13 + rows) + " 4", "$0.00|0|10|3|0"},
    };
    for (const auto& [cell, text] : expected)
        EXPECT_EQ(cells[cell], text) << cell;
    // No payment row follows the last one, and the sheet is 14 + rows rows by 5 columns.
    EXPECT_EQ(cells.count(std::to_string(14 + rows) + " 0"), 0u);
    EXPECT_EQ(other,
              (std::vector<std::string> {"sheet Sheet1 " + std::to_string(14 + rows) + " 5", "merged 0 1 0 4",
                                         "merged 12 13 0 4", "width 0 5120", "width 1 5120", "width 2 5120",
                                         "width 3 5120"}));
}

// The cost inputs follow the extra inputs and the cost lines the extra summary lines, in
// the same two columns; the schedule moves down by the longer list.
TEST_F(ReportFiles, XlrdSeesTheCostRowsAfterTheExtraRows)
{
    LoanParameters p = WithExtras();
    p.costs = {1000, 15'000'000, 0}; // 1 point, 1,500.00 of lender fees
    const LoanViewModel costs(p, RegionalSettings {});
    const CommandResult r = RunPythonScript("report_dump.py", {Write(ReportKind::Excel, costs)});
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> other;
    auto cells = CellsOf(r.output, other);
    const int rows = costs.rowCount();
    // The seven cost lines take rows 11 to 17 under "PMI ends:" at row 10. Closing costs of
    // 4,000.00 are 1% of 250,000.00 (2,500.00) plus 1,500.00 of fees. The inputs end at row 13, so
    // the heading comes after the longer list, at row 18.
    ASSERT_EQ(costs.costSummary().size(), 7u);
    const std::vector<std::pair<std::string, std::string>> expected {
        {"11 0", "PMI ends:|0|10|3|0"},
        {"12 0", "Points:|0|10|3|0"},
        {"12 1", "1%|1|10|0|0"},
        {"13 0", "Lender fees:|0|10|3|0"},
        {"13 1", "$1,500.00|1|10|0|0"},
        {"10 2", "PMI ends:|0|10|3|0"},
        {"11 2", "APR:|0|10|3|0"},
        {"11 3", costs.costSummary()[0].text + "|1|10|0|0"},
        {"16 2", "Closing costs:|0|10|3|0"},
        {"16 3", "$4,000.00|1|10|0|0"},
        {"17 2", "Cash to close:|0|10|3|0"},
        {"17 3", "$54,000.00|1|10|0|0"},
        {"18 0", "Repayment Schedule|1|11|2|1"},
        {"19 0", "Date|0|10|2|0"},
        {std::to_string(19 + rows) + " 4", "$0.00|0|10|3|0"},
    };
    for (const auto& [cell, text] : expected)
        EXPECT_EQ(cells[cell], text) << cell;
    // The third cost is zero and gets no input row, so row 14 stays empty.
    EXPECT_EQ(cells.count("14 0"), 0u);
    EXPECT_EQ(cells.count(std::to_string(20 + rows) + " 0"), 0u);
}

// The rate changes follow the other inputs, an ignored one marked, and "Highest payment:" the
// six summary lines; the schedule moves down by the longer list and gains the "Rate" column. The highest payment, 7.5 %
// recast on the balance after 49 payments over 311 months plus tax and PMI, is 2,097.6853
// (worked out apart from the engine in 40-digit decimals).
TEST_F(ReportFiles, XlrdSeesTheRateChangeRows)
{
    LoanParameters p = DefaultParameters();
    // The 2020 change falls before the start and shows as "(ignored)"; only the Feb 2031 change
    // applies.
    p.rateChanges = {{2031, 2, 7.5}, {2020, 1, 3}};
    const LoanViewModel changes(p, RegionalSettings {});
    const CommandResult r = RunPythonScript("report_dump.py", {Write(ReportKind::Excel, changes)});
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> other;
    auto cells = CellsOf(r.output, other);
    // Two rate-change input rows against one summary line move the heading by two, to row 9;
    // payments fill rows 10 + 1 to 370. Row 59 is schedule index 48, still at 6.5%. Row 60 is
    // index 49, the first payment at 7.5%, which matches the 49 payments before the recast.
    const std::vector<std::pair<std::string, std::string>> expected {
        {"7 0", "Rate change:|0|10|3|0"},
        {"7 1", "7.5% from Feb 2031|1|10|0|0"},
        {"8 0", "Rate change:|0|10|3|0"},
        {"8 1", "3% from Jan 2020 (ignored)|1|10|0|0"},
        {"7 2", "Highest payment:|0|10|3|0"},
        {"7 3", "$2,097.69 in Feb 2031|1|10|0|0"},
        {"9 0", "Repayment Schedule|1|11|2|1"},
        {"10 0", "Date|0|10|2|0"},
        {"370 3", "$0.00|0|10|3|0"},
        // The grid's "Rate" column follows the balance while a change applies.
        {"10 4", "Rate|0|10|3|0"},
        {"11 4", "6.5%|0|10|3|0"},
        {"59 4", "6.5%|0|10|3|0"},
        {"60 4", "7.5%|0|10|3|0"},
        {"370 4", "7.5%|0|10|3|0"},
    };
    for (const auto& [cell, text] : expected)
        EXPECT_EQ(cells[cell], text) << cell;
    // There is a single summary line, "Rate" is the last column (4), and no payment follows row
    // 370.
    EXPECT_EQ(cells.count("8 2"), 0u);
    EXPECT_EQ(cells.count("10 5"), 0u);
    EXPECT_EQ(cells.count("371 0"), 0u);
}

// LibreOffice reads the cost rows of the HTML report where they were written, the German
// percent and money texts included.
TEST_F(ReportFiles, LibreOfficeReadsTheCostRowsOfTheHtmlReport)
{
    LoanParameters p = DefaultParameters();
    p.costs = {1000, 15'000'000, 0};
    RegionalSettings german = GermanSettings();
    // The percent pattern is changed on this copy only; the expected APR text puts the same bytes
    // between the number and '%'.
    german.percentPattern = "#\xC2\xA0%";
    const LoanViewModel costs(p, german);
    std::filesystem::create_directories(dir.path() / "scratch");
    const CommandResult r =
        RunPythonScript("html_cells.py", {Write(ReportKind::Html, costs), dir.File("scratch")});
    ASSERT_EQ(r.status, 0) << r.output;
    // "R<row>C<column>=<text>" per cell; the cost rows sit beside each other as written.
    std::map<std::pair<int, int>, std::string> cells;
    std::pair<int, int> apr {-1, -1};
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        int row = 0;
        int column = 0;
        int used = 0;
        // %n stores the characters consumed so far and is not counted in the return value. used
        // stays 0 when '=' does not match, so only lines shaped "R<row>C<column>=" are kept.
        if (std::sscanf(line.c_str(), "R%dC%d=%n", &row, &column, &used) == 2 && used > 0) {
            cells[{row, column}] = line.substr(static_cast<std::size_t>(used));
            if (line.substr(static_cast<std::size_t>(used)) == "APR:")
                apr = {row, column};
        }
    }
    // Without an APR caption the relative checks below mean nothing, so the test stops and prints
    // the start of the output.
    ASSERT_NE(apr.first, -1) << r.output.substr(0, 800);
    // Cells are addressed from the APR caption, so the checks hold wherever the reader puts that
    // block. operator[] makes a missing cell compare as an empty string.
    const auto at = [&](int down, int right) { return cells[{apr.first + down, apr.second + right}]; };
    EXPECT_EQ(at(0, 1), costs.costSummary()[0].text);
    EXPECT_EQ(at(0, -2), "Points:");
    EXPECT_EQ(at(0, -1), "1%");
    EXPECT_EQ(at(1, -2), "Lender fees:");
    // German grouping and the euro after the number apply to the cost inputs too.
    EXPECT_EQ(at(1, -1), "1.500,00 \xE2\x82\xAC");
    EXPECT_EQ(at(-1, 0), "Total PMI:");
    EXPECT_EQ(at(5, 0), "Closing costs:");
    EXPECT_EQ(at(5, 1), "4.000,00 \xE2\x82\xAC");
    EXPECT_EQ(at(6, -2), "Repayment Schedule");
    // 6.5 % with 0.5 % PMI all the term (no home value), 1 point and 1,500.00 of fees.
    EXPECT_EQ(costs.costSummary()[0].text, "7,287\xC2\xA0%");
}

// The HTML report moves its heading and schedule down the same way, without merging.
TEST(ReportWorkbook, HtmlReportPlacesTheExtraRowsLikeTheExcelOne)
{
    const LoanViewModel model(WithExtras(), RegionalSettings {});
    // A separate model supplies ReportGridColumnsOf, so "Extra paid" is included. Build makes its
    // own model from the same parameters.
    const Built b = Build(WithExtras(), ReportKind::Html, RegionalSettings {}, ReportGridColumnsOf(model));
    const TvteXLSWorksheet& sheet = b.sheet();
    EXPECT_EQ(Text(sheet, 0, 7), "Extra each month:");
    EXPECT_EQ(Text(sheet, 1, 10), "$300,000.00");
    EXPECT_EQ(Text(sheet, 2, 10), "PMI ends:");
    EXPECT_EQ(Text(sheet, 3, 10), model.extraSummary()[3].text);
    EXPECT_EQ(Text(sheet, 0, 11), "PMI ends:");
    const TvteXLSRange* heading = sheet.FindRange(0, 12, 0, 12);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->Value().AsText(), "Repayment Schedule");
    EXPECT_EQ(heading->Font().Size, 12);
    EXPECT_EQ(Text(sheet, 3, 13), "Extra paid");
    EXPECT_EQ(Text(sheet, 3, 14), "$500.00");
    // HTML has no range spanning columns 0 to 3, and row 7 here holds an input caption.
    EXPECT_EQ(sheet.FindRange(0, 7, 3, 7), nullptr);
}

// RFC 4180 fields of each line of a CSV text, trimmed: the HTML report's cells carry the
// line breaks of the document's layout.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text)
{
    // The result starts with one row so the first field has a place to go. fieldStarted marks a
    // quoted field, so a final "" still counts even though it is empty.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    bool fieldStarted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            // Inside quotes a doubled quote adds one '"' and skips the second. A lone quote closes
            // the field, and commas and line breaks stay part of the text.
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else if (ch == '"')
                quoted = false;
            else
                field += ch;
        } else if (ch == '"') {
            quoted = fieldStarted = true;
        } else if (ch == ',') {
            rows.back().push_back(TrimText(field)), field.clear(), fieldStarted = false;
        } else if (ch == '\n') {
            // A line break outside quotes ends the field and opens a new row; '\r' is dropped, so
            // CRLF files parse like LF.
            rows.back().push_back(TrimText(field)), field.clear(), fieldStarted = false;
            rows.emplace_back();
        } else if (ch != '\r') {
            field += ch;
        }
    }
    // The last field is pushed only when the text does not end with a line break.
    if (!field.empty() || fieldStarted)
        rows.back().push_back(TrimText(field));
    // A final line break leaves an empty row, which is removed. Traced: a,"b""c" followed by a
    // line break gives one row, a and b"c. Empty text gives no rows.
    if (rows.back().empty())
        rows.pop_back();
    return rows;
}

// One German model is written in both formats, LibreOffice converts each file to CSV, and both
// must give the same rows.
TEST_F(ReportFiles, LibreOfficeReadsBothReportsInAEuroLocale)
{
    const LoanViewModel german(DefaultParameters(), GermanSettings());
    // Separate folders are needed because both conversions write Report.csv.
    std::filesystem::create_directories(dir.path() / "xls");
    std::filesystem::create_directories(dir.path() / "html");
    ReportSource source;
    source.viewModel = &german;
    source.gridColumns = DefaultReportGridColumns();
    WriteReport(source, ReportKind::Excel, dir.File("xls/Report.xls"));
    WriteReport(source, ReportKind::Html, dir.File("html/Report.html"));

    // The conversion runs with its own LibreOffice profile inside the temporary folder.
    const std::string profile = "file://" + dir.File("lo-profile");
    const auto convert = [&](const std::string& folder, const std::string& file, const std::string& filter) {
        const CommandResult r =
            RunCommand("soffice -env:UserInstallation=" + Quoted(profile) + " --headless" + filter
                       + " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir "
                       + Quoted(dir.File(folder)) + " " + Quoted(dir.File(folder + "/" + file)));
        EXPECT_EQ(r.status, 0) << r.output;
        const auto bytes = ReadBytes(dir.File(folder + "/Report.csv"));
        return ParseCsv(std::string(bytes.begin(), bytes.end()));
    };
    const auto excelRows = convert("xls", "Report.xls", "");
    // The HTML file is opened with an explicit spreadsheet import filter.
    const auto htmlRows = convert("html", "Report.html", " --infilter='HTML (StarCalc)'");

    for (const auto* rows : {&excelRows, &htmlRows}) {
        // There are 369 rows: the title, six input and summary lines, the heading, the header and
        // 360 payments.
        ASSERT_EQ(rows->size(), 369u);
        EXPECT_EQ((*rows)[0][0], "Mortgage Amortization Report");
        const std::vector<std::string> amountLine {"Loan amount:", "250.000,00 \xE2\x82\xAC",
                                                   "Monthly payment:", "1.944,75 \xE2\x82\xAC"};
        EXPECT_EQ((*rows)[1], amountLine);
        EXPECT_EQ((*rows)[2][1], "6,5%");
        EXPECT_EQ((*rows)[2][3], "Dez 2056");
        EXPECT_EQ((*rows)[7][0], "Repayment Schedule");
        const std::vector<std::string> header {"Date", "Interest paid", "Principal paid",
                                               "Remaining balance"};
        EXPECT_EQ((*rows)[8], header);
        // The last row's texts come from the German model, so they carry its separators and
        // currency placement.
        const std::vector<std::string> last {german.cellText(359, 1), german.cellText(359, 2),
                                             german.cellText(359, 3), german.cellText(359, kBalanceColumn)};
        EXPECT_EQ((*rows)[368], last);
    }
}

// A named loan says its name, and its notes when it has some, under the title; everything
// else moves down by those rows.
TEST_F(ReportFiles, XlrdSeesTheLoanNameAndNotesUnderTheTitle)
{
    struct Case {
        const char* label;
        std::string notes;
        // The loan name takes one row and the notes another, so top is 2 with notes and 1 without.
        int top; // rows added under the title
    };
    // The name mixes non-ASCII text with '&', '<' and '>', which must come back as plain text.
    const std::string name = "Offer B \xE2\x80\x93 Caf\xC3\xA9 & <Co>";
    for (const Case& c :
         {Case {"nameAndNotes", "Fixed for 5 years, \"no\" fee", 2}, Case {"nameOnly", "", 1}}) {
        SCOPED_TRACE(c.label);
        ReportSource source;
        source.viewModel = &model;
        source.gridColumns = ReportGridColumnsOf(model);
        source.loanName = name;
        source.loanNotes = c.notes;
        const std::string path = dir.File("Named.xls");
        WriteReport(source, ReportKind::Excel, path);
        const CommandResult r = RunPythonScript("report_dump.py", {path});
        ASSERT_EQ(r.status, 0) << r.output;
        std::vector<std::string> other;
        auto cells = CellsOf(r.output, other);
        // Shifts a default-layout row number by the added rows and builds the "row " prefix of a
        // cell key.
        const auto row = [&](int plain) { return std::to_string(plain + c.top) + " "; };
        EXPECT_EQ(cells["0 0"], "Mortgage Amortization Report|1|14|2|0");
        EXPECT_EQ(cells["1 0"], "Loan:|0|10|3|0");
        EXPECT_EQ(cells["1 1"], name + "|1|10|0|0");
        if (c.top == 2) {
            EXPECT_EQ(cells["2 0"], "Notes:|0|10|3|0");
            EXPECT_EQ(cells["2 1"], c.notes + "|1|10|0|0");
        }
        EXPECT_EQ(cells[row(1) + "0"], "Loan amount:|0|10|3|0");
        EXPECT_EQ(cells[row(1) + "2"], "Monthly payment:|0|10|3|0");
        EXPECT_EQ(cells[row(1) + "3"], "$1,944.75|1|10|0|0");
        EXPECT_EQ(cells[row(7) + "0"], "Repayment Schedule|1|11|2|1");
        EXPECT_EQ(cells[row(368) + "3"], model.cellText(359, kBalanceColumn) + "|0|10|3|0");
        EXPECT_EQ(cells.count(row(369) + "0"), 0u);
        // The sheet grows by top rows, and the heading's merged row moves by top while the title's
        // stays at row 0.
        EXPECT_EQ(other,
                  (std::vector<std::string> {
                      "sheet Sheet1 " + std::to_string(369 + c.top) + " 4", "merged 0 1 0 4",
                      "merged " + std::to_string(7 + c.top) + " " + std::to_string(8 + c.top) + " 0 4",
                      "width 0 5120", "width 1 5120", "width 2 5120", "width 3 5120"}));
    }
}

// LibreOffice reads the name and notes rows of the HTML report, markup characters as text.
TEST_F(ReportFiles, LibreOfficeReadsTheLoanNameOfTheHtmlReport)
{
    ReportSource source;
    source.viewModel = &model;
    source.gridColumns = ReportGridColumnsOf(model);
    source.loanName = "Offer <B> & \xC3\xA9";
    source.loanNotes = "Ask about points";
    const std::string path = dir.File("Named.html");
    WriteReport(source, ReportKind::Html, path);
    std::filesystem::create_directories(dir.path() / "scratch");
    const CommandResult r = RunPythonScript("html_cells.py", {path, dir.File("scratch")});
    ASSERT_EQ(r.status, 0) << r.output;
    // html_cells.py numbers rows from 1: the heading at default row 7, plus the name and notes
    // rows, is row 9, written R10. The trailing line break makes each check match a whole cell
    // text, not a prefix.
    for (const char* line :
         {"R1C1=Mortgage Amortization Report", "R2C1=Loan:", "R2C2=Offer <B> & \xC3\xA9",
          "R3C1=Notes:", "R3C2=Ask about points", "R4C1=Loan amount:", "R10C1=Repayment Schedule"})
        EXPECT_NE(r.output.find(std::string(line) + "\n"), std::string::npos) << line << "\n"
                                                                              << r.output.substr(0, 800);
}

// Notes without a name, and no name at all, give the report byte for byte as it was.
TEST_F(ReportFiles, WithoutANameTheReportIsByteIdentical)
{
    // Notes without a loan name are not written, so the file matches the plain export byte for
    // byte.
    for (const ReportKind kind : {ReportKind::Excel, ReportKind::Html}) {
        SCOPED_TRACE(ReportFileName(kind));
        const auto plain = ReadBytes(Write(kind, model));
        ReportSource source;
        source.viewModel = &model;
        source.gridColumns = ReportGridColumnsOf(model);
        source.loanNotes = "Notes of a loan without a name";
        const std::string path = dir.File(std::string("notes-") + ReportFileName(kind));
        WriteReport(source, kind, path);
        EXPECT_EQ(ReadBytes(path), plain);
    }
}

TEST_F(ReportFiles, ExportingTwiceOverwritesWithTheSameLayout)
{
    // Both writes use the same path, because Write names the file by kind only.
    const std::string path = Write(ReportKind::Excel, model);
    const auto first = ReadBytes(path);
    Write(ReportKind::Excel, model);
    EXPECT_EQ(ReadBytes(path), first);
}

TEST_F(ReportFiles, MissingReportsFolderFailsWithTheWritersMessageAndCreatesNothing)
{
    ReportSource source;
    source.viewModel = &model;
    source.gridColumns = DefaultReportGridColumns();
    // The folder is never created, so both writers fail to open their file.
    const std::string folder = dir.File("Reports");
    const std::vector<std::pair<ReportKind, std::string>> cases {
        {ReportKind::Excel,
         "StgCreateDocFile error -2147287037: No such file or directory (" + folder + "/Report.xls)"},
        {ReportKind::Html, "Cannot create file \"" + folder + "/Report.html\": No such file or directory"}};
    // Each writer must throw Error with exactly this message; reaching the next line means no
    // error was thrown.
    for (const auto& [kind, message] : cases) {
        try {
            WriteReport(source, kind, folder + "/" + ReportFileName(kind));
            ADD_FAILURE() << "no error for " << message;
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
    // A failed write leaves no folder behind.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
