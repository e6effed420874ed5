/*
 * Lays out a loan's mortgage report on one worksheet and saves it as an Excel workbook or an HTML
 * page. BuildReportWorkbook writes, from the top: the title, the loan's name and notes, the six
 * inputs beside the summary, the extra and cost lines, a heading and the schedule grid. Each block
 * after the name starts lower by the rows the blocks above it added. The ReportKind decides the
 * Excel-only touches: merged banners, alignment and a border. WriteWorkbook hands the finished
 * sheet to the Excel writer or the HTML writer.
 */
#include "ReportBuilder.h"

#include "DisplayFormat.h"
#include "Error.h"
#include "MoneyUnit.h"
#include "TvteExcelWriter.h"
#include "TvteHTMLWriter.h"

#include <algorithm>
#include <cstdio>

namespace fendrel {
namespace {

constexpr const char* kTitle = "Mortgage Amortization Report";
constexpr const char* kHeading = "Repayment Schedule";
// Excel measures a column in 1/256 of a character: 20 × 256 = 5120.
constexpr int kReportColumnWidth = 5120; // 20 characters
constexpr int kFirstParameterRow = 1;
// These rows hold for a loan without a name or extra lines, and callers add the shift. Example: a
// name and notes (top 2) and three extra lines put the parameters in rows 3..8, the extra lines in
// 9..11, the heading in 7 + 5 = 12 and the grid header in 13.
constexpr int kFirstExtraRow = kFirstParameterRow + 6; // extra lines follow the six
constexpr int kHeadingRow = 7;
constexpr int kGridHeaderRow = 8;

TvteXLSHorizontalAlignmentType MapAlignment(ColumnAlignment alignment)
{
    // Left, and any value not listed, gives left alignment.
    switch (alignment) {
    case ColumnAlignment::Center: return vtexlHAlignCenter;
    case ColumnAlignment::Right: return vtexlHAlignRight;
    case ColumnAlignment::Left: break;
    }
    return vtexlHAlignLeft;
}

void AddBold(TvteXLSRange& range) { range.Font().Style.Include(CellFontStyle::Bold); }

TvteXLSRange& Cell(TvteXLSWorksheet& sheet, int column, int row)
{
    return sheet.GetRange(column, row, column, row);
}

// A single cell for HTML, a merged row of four cells for Excel.
TvteXLSRange& Banner(TvteXLSWorksheet& sheet, int row, ReportKind kind)
{
    return kind == ReportKind::Excel ? sheet.GetRange(0, row, 3, row) : Cell(sheet, 0, row);
}

std::array<std::string, 6> ParameterTexts(const LoanViewModel& model)
{
    const LoanParameters& p = model.parameters();
    const RegionalSettings& rs = model.settings();
    // Example: a rate of 6.125 becomes "6.125", is put into regional digits and then gets "%".
    const auto percent = [&](double value) { return GeneralNumberText(value, rs) + "%"; };
    // The amount in currency units exactly as the engine forms it.
    const Extended amount = FromMoneyUnits(p.amount);
    return {FormatMoney(amount, rs),          percent(p.annualRatePercent),
            FormatMonthYear(p.startDate, rs), RegionalDigits(std::to_string(p.termYears), rs) + " years",
            percent(p.taxRatePercent),        percent(p.pmiRatePercent)};
}

void WriteTitle(TvteXLSWorksheet& sheet, ReportKind kind)
{
    TvteXLSRange& title = Banner(sheet, 0, kind);
    title.SetValue(kTitle);
    title.Font().Size = 14;
    AddBold(title);
    if (kind == ReportKind::Excel)
        title.SetHorizontalAlignment(vtexlHAlignCenter);
}

// Captions in columns 0 and 2, value texts in bold in columns 1 and 3; all captions first.
void WriteCaptionedLines(TvteXLSWorksheet& sheet, int column, int firstRow,
                         const std::vector<CaptionedText>& lines, ReportKind kind)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TvteXLSRange& caption = Cell(sheet, column, firstRow + static_cast<int>(i));
        caption.SetValue(lines[i].caption);
        // HTML captions keep the writer's default alignment.
        if (kind == ReportKind::Excel)
            caption.SetHorizontalAlignment(vtexlHAlignRight);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TvteXLSRange& value = Cell(sheet, column + 1, firstRow + static_cast<int>(i));
        value.SetValue(lines[i].text);
        AddBold(value);
    }
}

std::vector<CaptionedText> Joined(const std::vector<CaptionedText>& first,
                                  const std::vector<CaptionedText>& second)
{
    std::vector<CaptionedText> lines = first;
    lines.insert(lines.end(), second.begin(), second.end());
    return lines;
}

// Extra and cost inputs under the six inputs, the new summary lines under the six summary
// lines; answers how many rows they add before the schedule.
int WriteExtraLines(TvteXLSWorksheet& sheet, const LoanViewModel& model, int top, ReportKind kind)
{
    const std::vector<CaptionedText> inputs = Joined(model.extraInputs(), model.costInputs());
    const std::vector<CaptionedText> summary = Joined(model.extraSummary(), model.costSummary());
    WriteCaptionedLines(sheet, 0, kFirstExtraRow + top, inputs, kind);
    WriteCaptionedLines(sheet, 2, kFirstExtraRow + top, summary, kind);
    // The taller column decides: two input lines beside three summary lines add three rows.
    return static_cast<int>(std::max(inputs.size(), summary.size()));
}

void WriteHeading(TvteXLSWorksheet& sheet, int headingRow, ReportKind kind)
{
    TvteXLSRange& heading = Banner(sheet, headingRow, kind);
    heading.SetValue(kHeading);
    if (kind == ReportKind::Excel) {
        TvteXLSBorder& top = heading.Borders().GetItem(vtexlEdgeTop);
        top.LineStyle = vtelsThin;
        top.Color = 0;
        heading.Font().Size = 11;
        heading.SetHorizontalAlignment(vtexlHAlignCenter);
    } else {
        heading.Font().Size = 12;
    }
    AddBold(heading);
}

void WriteSchedule(TvteXLSWorksheet& sheet, int headerRow, const ReportSource& source, ReportKind kind)
{
    const LoanViewModel& model = *source.viewModel;
    const int gridColumns = static_cast<int>(source.gridColumns.size());
    int column = 0;
    for (int s = 0; s < gridColumns - 1; ++s) {
        const ReportGridColumn& gridColumn = source.gridColumns[static_cast<std::size_t>(s)];
        // Hidden columns are skipped and column advances only for shown ones, so the sheet packs
        // them to the left while cellText still reads model column s. With model column 1 hidden,
        // model column 2 lands in sheet column 1.
        if (!gridColumn.visible)
            continue;
        const auto write = [&](int row, const std::string& text) {
            TvteXLSRange& cell = Cell(sheet, column, row);
            cell.SetValue(text);
            if (kind == ReportKind::Excel)
                cell.SetHorizontalAlignment(MapAlignment(gridColumn.alignment));
        };
        write(headerRow, gridColumn.header);
        // The schedule rows follow the header directly, one per model row.
        for (int k = 0; k < model.rowCount(); ++k)
            write(headerRow + 1 + k, model.cellText(k, s));
        ++column;
    }
}

} // namespace

std::vector<ReportGridColumn> DefaultReportGridColumns()
{
    std::vector<ReportGridColumn> columns;
    for (const ScheduleColumn& column : ScheduleColumns())
        columns.push_back({column.header, column.visible, column.alignment});
    return columns;
}

std::vector<ReportGridColumn> ReportGridColumnsOf(const LoanViewModel& model)
{
    std::vector<ReportGridColumn> columns = DefaultReportGridColumns();
    // Only visibility comes from the model; headers and alignment keep the defaults, matched by
    // index.
    for (std::size_t c = 0; c < columns.size(); ++c)
        columns[c].visible = model.columnVisible(static_cast<int>(c));
    return columns;
}

std::string GeneralNumberText(double value, const RegionalSettings& settings)
{
    char buffer[64];
    // %.15G keeps 15 significant digits and drops trailing zeros, so 0.1 + 0.2
    // (0.30000000000000004) prints "0.3" and 250000.0 prints "250000"; very large or small values
    // use an E exponent.
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return RegionalDigits(buffer, settings);
}

std::unique_ptr<TvteXLSWorkbook> BuildReportWorkbook(const ReportSource& source, ReportKind kind)
{
    // Checked before the workbook exists, so nothing is built for a missing calculation.
    if (source.viewModel == nullptr)
        throw Error("There is no calculation to export.");
    auto workbook = std::make_unique<TvteXLSWorkbook>();
    TvteXLSWorksheet& sheet = workbook->AddSheet();

    TvteXLSPageSetup& setup = sheet.PageSetup();
    setup.LeftMargin = setup.TopMargin = setup.RightMargin = setup.BottomMargin = 0.5;
    setup.CenterHorizontally = true;
    for (int column = 0; column <= 3; ++column)
        sheet.GetCol(column).Width = kReportColumnWidth;

    WriteTitle(sheet, kind);
    // A named loan says its name (and notes) under the title; the rest moves down.
    std::vector<CaptionedText> loanLines;
    // Notes without a name are not shown.
    if (!source.loanName.empty()) {
        loanLines.push_back({kLoanNameCaption, source.loanName});
        if (!source.loanNotes.empty())
            loanLines.push_back({kLoanNotesCaption, source.loanNotes});
    }
    WriteCaptionedLines(sheet, 0, kFirstParameterRow, loanLines, kind);
    const int top = static_cast<int>(loanLines.size());
    const LoanViewModel& model = *source.viewModel;
    const std::array<std::string, 6> parameterTexts = ParameterTexts(model);
    std::vector<CaptionedText> parameters;
    for (std::size_t i = 0; i < parameterTexts.size(); ++i)
        parameters.push_back({source.inputCaptions[i] + ":", parameterTexts[i]});
    WriteCaptionedLines(sheet, 0, kFirstParameterRow + top, parameters, kind);
    const auto& summary = model.summary();
    WriteCaptionedLines(sheet, 2, kFirstParameterRow + top, {summary.begin(), summary.end()}, kind);
    // extraRows counts every row added above the heading: the loan lines plus the extra lines.
    const int extraRows = top + WriteExtraLines(sheet, model, top, kind);
    WriteHeading(sheet, kHeadingRow + extraRows, kind);
    WriteSchedule(sheet, kGridHeaderRow + extraRows, source, kind);
    return workbook;
}

void WriteReport(const ReportSource& source, ReportKind kind, const std::string& path)
{
    // The built workbook lives until the write returns and is freed after it.
    WriteWorkbook(*BuildReportWorkbook(source, kind), kind, path);
}

void WriteWorkbook(const TvteXLSWorkbook& workbook, ReportKind kind, const std::string& path)
{
    if (kind == ReportKind::Excel) {
        TvteExcelWriter writer;
        writer.Save(workbook, path);
    } else {
        TvteHTMLWriter writer;
        // The HTML page holds only the first sheet, the one BuildReportWorkbook adds.
        writer.SaveSheet(workbook.GetXLSWorkSheet(0), path);
    }
}

const char* ReportFileName(ReportKind kind)
{
    return kind == ReportKind::Excel ? "Report.xls" : "Report.html";
}

} // namespace fendrel
