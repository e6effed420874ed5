#pragma once

#include "ReportBuilder.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class QTableView;
class QWidget;

namespace fendrel {

class DesktopServices;
class LoanViewModel;

// The grid's columns as the window shows them now: header text, visibility, alignment.
std::vector<ReportGridColumn> GridReportColumns(const QTableView& grid);

// "To Excel" / "To HTML": writes the report of what the window shows as Report.xls or
// Report.html into the reports folder (UserFileFolder) and opens it with the desktop.
// A per-user reports folder is created when missing; "Reports" beside the program never is.
// Returns the written file's path. Errors reach the caller and nothing is opened. When the
// desktop says that nothing opened the file, `notOpened` gets its path, possibly after the
// return; that is no error.
std::string ExportReport(ReportKind kind, const LoanViewModel& model,
                         const std::array<std::string, 6>& inputCaptions, const QTableView& grid,
                         DesktopServices& desktop,
                         std::function<void(const std::string& path)> notOpened = {});

// Tells the user, in a box that does not block, that the report at `path` was written but
// no application is set to open its type; its "Open Folder" button opens the report's folder.
void ShowReportNotOpened(QWidget* owner, const std::string& path, DesktopServices& desktop);

} // namespace fendrel
