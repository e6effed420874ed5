#include "ReportBuilder.h"

#include "DisplayFormat.h"
#include "Error.h"
#include "TvteExcelWriter.h"
#include "TvteHTMLWriter.h"

#include <cstdio>

namespace fendrel {
namespace {

constexpr const char* kTitle = "Mortgage Amortization Report";
constexpr const char* kHeading = "Repayment Schedule";
constexpr int kReportColumnWidth = 5120; // 20 characters
constexpr int kFirstParameterRow = 1;
constexpr int kHeadingRow = 7;
constexpr int kGridHeaderRow = 8;

TvteXLSHorizontalAlignmentType MapAlignment(ColumnAlignment alignment)
{
    switch (alignment) {
    case ColumnAlignment::Center:
        return vtexlHAlignCenter;
    case ColumnAlignment::Right:
        return vtexlHAlignRight;
    case ColumnAlignment::Left:
        break;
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
    const auto percent = [&](double value) {
        return GeneralNumberText(value, rs) + "%";
    };
    // The amount in currency units exactly as the engine forms it.
    const Extended amount = static_cast<Extended>(p.amount) * static_cast<Extended>(0.0001);
    return {FormatMoney(amount, rs),
            percent(p.annualRatePercent),
            FormatMonthYear(p.startDate, rs),
            RegionalDigits(std::to_string(p.termYears), rs) + " years",
            percent(p.taxRatePercent),
            percent(p.pmiRatePercent)};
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

// Captions in columns 0 and 2, value texts in bold in columns 1 and 3.
void WriteCaptionedColumns(TvteXLSWorksheet& sheet, int column,
                           const std::array<std::string, 6>& captions,
                           const std::array<std::string, 6>& texts, ReportKind kind)
{
    for (int i = 0; i < 6; ++i) {
        TvteXLSRange& caption = Cell(sheet, column, kFirstParameterRow + i);
        caption.SetValue(captions[static_cast<std::size_t>(i)]);
        if (kind == ReportKind::Excel)
            caption.SetHorizontalAlignment(vtexlHAlignRight);
    }
    for (int i = 0; i < 6; ++i) {
        TvteXLSRange& value = Cell(sheet, column + 1, kFirstParameterRow + i);
        value.SetValue(texts[static_cast<std::size_t>(i)]);
        AddBold(value);
    }
}

void WriteHeading(TvteXLSWorksheet& sheet, ReportKind kind)
{
    TvteXLSRange& heading = Banner(sheet, kHeadingRow, kind);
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

void WriteSchedule(TvteXLSWorksheet& sheet, const ReportSource& source, ReportKind kind)
{
    const LoanViewModel& model = *source.viewModel;
    const int gridColumns = static_cast<int>(source.gridColumns.size());
    int column = 0;
    for (int s = 0; s < gridColumns - 1; ++s) {
        const ReportGridColumn& gridColumn = source.gridColumns[static_cast<std::size_t>(s)];
        if (!gridColumn.visible)
            continue;
        const auto write = [&](int row, const std::string& text) {
            TvteXLSRange& cell = Cell(sheet, column, row);
            cell.SetValue(text);
            if (kind == ReportKind::Excel)
                cell.SetHorizontalAlignment(MapAlignment(gridColumn.alignment));
        };
        write(kGridHeaderRow, gridColumn.header);
        for (int k = 0; k < model.rowCount(); ++k)
            write(kGridHeaderRow + 1 + k, model.cellText(k, s));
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

std::string GeneralNumberText(double value, const RegionalSettings& settings)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return RegionalDigits(buffer, settings);
}

std::unique_ptr<TvteXLSWorkbook> BuildReportWorkbook(const ReportSource& source, ReportKind kind)
{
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
    std::array<std::string, 6> captions;
    for (std::size_t i = 0; i < captions.size(); ++i)
        captions[i] = source.inputCaptions[i] + ":";
    WriteCaptionedColumns(sheet, 0, captions, ParameterTexts(*source.viewModel), kind);

    std::array<std::string, 6> summaryCaptions;
    std::array<std::string, 6> summaryTexts;
    for (std::size_t i = 0; i < 6; ++i) {
        summaryCaptions[i] = source.viewModel->summary()[i].caption;
        summaryTexts[i] = source.viewModel->summary()[i].text;
    }
    WriteCaptionedColumns(sheet, 2, summaryCaptions, summaryTexts, kind);
    WriteHeading(sheet, kind);
    WriteSchedule(sheet, source, kind);
    return workbook;
}

void WriteReport(const ReportSource& source, ReportKind kind, const std::string& path)
{
    const auto workbook = BuildReportWorkbook(source, kind);
    if (kind == ReportKind::Excel) {
        TvteExcelWriter writer;
        writer.Save(*workbook, path);
    } else {
        TvteHTMLWriter writer;
        writer.SaveSheet(workbook->GetXLSWorkSheet(0), path);
    }
}

const char* ReportFileName(ReportKind kind)
{
    return kind == ReportKind::Excel ? "Report.xls" : "Report.html";
}

} // namespace fendrel
