#pragma once

#include "LoanComparison.h"
#include "ReportBuilder.h"
#include "TvteXLSWorkbook.h"

#include <memory>
#include <string>
#include <string_view>

namespace fendrel {

// What follows the best value of a row, in the window's table and in the exported files:
// words, so that a screen reader says it and a printout in black and white keeps it.
inline constexpr std::string_view kBestMark = " (best)";
// The line below the table that says what the mark means.
inline constexpr std::string_view kBestMarkNote = "(best): the lowest value of its row";

// A cell's text as the table shows it: its text, followed by kBestMark when it is the best.
std::string MarkedText(const ComparisonCell& cell);

// The comparison sheet: a title, the loans' names over their columns, then one row per
// figure with its caption in the first column; values right-aligned, the best of a row in
// bold with its mark; the note below. In HTML the names and captions are the header cells
// of a table. Nothing is computed here: the sheet shows what CompareLoans gave.
std::unique_ptr<TvteXLSWorkbook> BuildComparisonWorkbook(const LoanComparison& comparison, ReportKind kind);

// Builds the sheet and writes it to `path` (Excel as a workbook, HTML as one document)
// through the writers' atomic save; their error reaches the caller.
void WriteComparisonReport(const LoanComparison& comparison, ReportKind kind, const std::string& path);

// "Comparison.xls" or "Comparison.html".
const char* ComparisonFileName(ReportKind kind);

} // namespace fendrel
