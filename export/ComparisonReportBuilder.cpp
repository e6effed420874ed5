/*
 * Lays out the loan comparison on one worksheet, with a caption column followed by one column per
 * loan, and passes the workbook to WriteWorkbook to save. BuildComparisonWorkbook writes one sheet
 * row for each comparison row, in order. The report kind changes only the formatting: Excel gets a
 * merged title and a rule under the names, and HTML gets left-aligned captions.
 */
#include "ComparisonReportBuilder.h"

#include "Error.h"
#include "TvteExcelWriter.h"
#include "TvteHTMLWriter.h"

namespace fendrel {
namespace {

constexpr const char* kTitle = "Loan Comparison";
constexpr int kColumnWidth = 5120; // 20 characters
constexpr int kTitleRow = 0;
constexpr int kNameRow = 1;
// Dark green, as red | green << 8 | blue << 16: 7:1 on white, and bold and the mark say it too.
constexpr CellColor kBestColour = 0x006400;

TvteXLSRange& Cell(TvteXLSWorksheet& sheet, int column, int row)
{
    return sheet.GetRange(column, row, column, row);
}

void AddBold(TvteXLSRange& range) { range.Font().Style.Include(CellFontStyle::Bold); }

} // namespace

std::string MarkedText(const ComparisonCell& cell)
{
    return cell.best ? cell.text + std::string(kBestMark) : cell.text;
}

std::unique_ptr<TvteXLSWorkbook> BuildComparisonWorkbook(const LoanComparison& comparison, ReportKind kind)
{
    // The first row must hold the names. Its cell count fixes the number of loan columns, and
    // every later row is read at that many indices, so each must have at least as many cells.
    if (comparison.rows.empty() || comparison.rows.front().figure != ComparisonFigure::Name)
        throw Error("There is no comparison to export.");
    const int loans = static_cast<int>(comparison.rows.front().cells.size());
    auto workbook = std::make_unique<TvteXLSWorkbook>();
    TvteXLSWorksheet& sheet = workbook->AddSheet();
    sheet.SetTitle("Comparison");
    TvteXLSPageSetup& setup = sheet.PageSetup();
    setup.LeftMargin = setup.TopMargin = setup.RightMargin = setup.BottomMargin = 0.5;
    setup.CenterHorizontally = true;
    // Column 0 holds the captions, so loans + 1 columns are widened.
    for (int column = 0; column <= loans; ++column)
        sheet.GetCol(column).Width = kColumnWidth;

    // Across the table in Excel; HTML has one column per cell, as the report's title.
    TvteXLSRange& title = kind == ReportKind::Excel ? sheet.GetRange(0, kTitleRow, loans, kTitleRow)
                                                    : Cell(sheet, 0, kTitleRow);
    title.SetValue(kTitle);
    title.Font().Size = 14;
    AddBold(title);
    if (kind == ReportKind::Excel)
        title.SetHorizontalAlignment(vtexlHAlignCenter);

    int row = kNameRow;
    for (const ComparisonRow& figure : comparison.rows) {
        // The names row gets no caption, which leaves its first cell empty, and all its cells are
        // bold.
        const bool names = figure.figure == ComparisonFigure::Name;
        if (!names) {
            TvteXLSRange& caption = Cell(sheet, 0, row);
            caption.SetValue(figure.caption);
            if (kind == ReportKind::Html) // a header cell is centred unless told
                caption.SetHorizontalAlignment(vtexlHAlignLeft);
        }
        for (int i = 0; i < loans; ++i) {
            const ComparisonCell& cell = figure.cells[static_cast<std::size_t>(i)];
            TvteXLSRange& value = Cell(sheet, 1 + i, row);
            value.SetValue(MarkedText(cell));
            if (names || cell.best)
                AddBold(value);
            if (cell.best)
                value.Font().Color = kBestColour;
            value.SetHorizontalAlignment(vtexlHAlignRight);
        }
        if (names && kind == ReportKind::Excel) {
            for (int column = 0; column <= loans; ++column) {
                // A thin black rule runs under the whole names row, caption column included.
                TvteXLSBorder& bottom = Cell(sheet, column, row).Borders().GetItem(vtexlEdgeBottom);
                bottom.LineStyle = vtelsThin;
                bottom.Color = 0;
            }
        }
        ++row;
    }
    // Names head the columns and captions the rows, for a screen reader reading the HTML.
    sheet.HtmlTable().Headed = {0, kNameRow, loans, row - 1};
    // row is one past the last figure, so row + 1 leaves one empty row before the note: with names
    // and two figures in rows 1 to 3, the note goes in row 5.
    Cell(sheet, 0, row + 1).SetValue(std::string(kBestMarkNote));
    return workbook;
}

void WriteComparisonReport(const LoanComparison& comparison, ReportKind kind, const std::string& path)
{
    WriteWorkbook(*BuildComparisonWorkbook(comparison, kind), kind, path);
}

const char* ComparisonFileName(ReportKind kind)
{
    return kind == ReportKind::Excel ? "Comparison.xls" : "Comparison.html";
}

} // namespace fendrel
