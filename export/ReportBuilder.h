#pragma once

#include "LoanViewModel.h"
#include "TvteXLSWorkbook.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace fendrel {

enum class ReportKind { Excel, Html };

// One column of the schedule grid as the window shows it at the moment of export.
struct ReportGridColumn {
    std::string header;
    bool visible = true;
    ColumnAlignment alignment = ColumnAlignment::Left;
};

// What the report copies: nothing is computed here, so a report always shows exactly
// what the window shows.
struct ReportSource {
    const LoanViewModel* viewModel = nullptr;
    std::array<std::string, 6> inputCaptions = kInputCaptions;
    std::vector<ReportGridColumn> gridColumns; // all grid columns, the last one included
    // The loan's name and notes as its file keeps them. With a name, the rows below the
    // title say both (the notes only when given); without one, the report is as it was.
    std::string loanName;
    std::string loanNotes;
};

// The grid's columns as the window lays them out by default.
std::vector<ReportGridColumn> DefaultReportGridColumns();
// The grid's columns as the window shows them for this calculation ("Extra paid" while
// extras are paid).
std::vector<ReportGridColumn> ReportGridColumnsOf(const LoanViewModel& model);

// Shortest general decimal form with at most 15 significant digits, the regional digits and
// decimal separator and no grouping: 6.5, 1.25, 0.
std::string GeneralNumberText(double value, const RegionalSettings& settings);

// The captions of the loan's name and notes rows.
inline constexpr const char* kLoanNameCaption = "Loan:";
inline constexpr const char* kLoanNotesCaption = "Notes:";

// The one-sheet report workbook: parameters, summary and schedule as text cells. Extra and
// cost inputs and their summary lines, when used, follow the six of each in the same
// columns and move the schedule down.
std::unique_ptr<TvteXLSWorkbook> BuildReportWorkbook(const ReportSource& source, ReportKind kind);

// Builds the report and writes it to `path` with a writer made for this one save:
// Excel as a whole workbook, HTML as the one self-contained document of its sheet.
// The writer's error (fendrel::Error with the user's message) reaches the caller.
void WriteReport(const ReportSource& source, ReportKind kind, const std::string& path);
// Writes a built workbook as the report files are written: the whole workbook as Excel, its
// first sheet as HTML.
void WriteWorkbook(const TvteXLSWorkbook& workbook, ReportKind kind, const std::string& path);

// "Report.xls" or "Report.html".
const char* ReportFileName(ReportKind kind);

} // namespace fendrel
