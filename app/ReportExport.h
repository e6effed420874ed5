#pragma once

#include "ReportBuilder.h"

#include <array>
#include <string>
#include <vector>

class QTableView;

namespace fendrel {

class DesktopServices;
class LoanViewModel;

// The grid's columns as the window shows them now: header text, visibility, alignment.
std::vector<ReportGridColumn> GridReportColumns(const QTableView& grid);

// "To Excel" / "To HTML": writes the report of what the window shows to
// <executable folder>/Reports/Report.xls or .html and opens it with the desktop.
// The folder is not created; the writer's error reaches the caller and nothing is opened.
void ExportReport(ReportKind kind, const LoanViewModel& model,
                  const std::array<std::string, 6>& inputCaptions, const QTableView& grid,
                  DesktopServices& desktop);

} // namespace fendrel
