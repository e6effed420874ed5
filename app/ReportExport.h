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

// "To Excel" / "To HTML": writes the report of what the window shows as Report.xls or
// Report.html into the reports folder (UserFileFolder) and opens it with the desktop.
// A per-user reports folder is created when missing; "Reports" beside the program never is.
// Errors reach the caller and nothing is opened.
void ExportReport(ReportKind kind, const LoanViewModel& model,
                  const std::array<std::string, 6>& inputCaptions, const QTableView& grid,
                  DesktopServices& desktop);

} // namespace fendrel
