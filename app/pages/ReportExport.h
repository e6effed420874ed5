#pragma once

#include "ReportBuilder.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class QString;
class QWidget;

namespace fendrel {

class DesktopServices;
class LoanViewModel;

// Says a short sentence where it does not interrupt the user (the window's status bar).
using TellUser = std::function<void(const QString& sentence)>;

// "To Excel" / "To HTML": writes the report of what the window shows as Report.xls or
// Report.html into the reports folder (UserFileFolder), tells where it went and opens it
// with the desktop. A per-user reports folder is created when missing; "Reports" beside the
// program never is. When the report cannot be written there, `tell` gets why and a save dialog
// offers another place for this export; cancelled, nothing is written, nothing more is said
// and the result is empty. Returns the written file's path. Other errors, and a failure to
// write where the dialog chose, reach the caller and nothing is opened. When the desktop says
// that nothing opened the file, `notOpened` gets its path, possibly after the return; that is
// no error. A loan with a name has it (and its notes) under the report's title. The captions,
// the columns and their alignment are the core's (kInputCaptions, ReportGridColumnsOf), as
// fendrel-report's, which the grid and the input panel show too.
std::string ExportReport(ReportKind kind, const LoanViewModel& model, DesktopServices& desktop,
                         const TellUser& tell, std::function<void(const std::string& path)> notOpened = {},
                         const std::string& loanName = {}, const std::string& loanNotes = {});

// What ExportReport does for any file of the reports folder named `fileName`: `write` writes
// it to the path it is given (and throws fendrel::Error when it cannot); the same checks,
// messages, save dialog ("Save Report As") and opening.
std::string ExportToReportsFolder(ReportKind kind, const std::string& fileName,
                                  const std::function<void(const std::string& path)>& write,
                                  DesktopServices& desktop, const TellUser& tell,
                                  std::function<void(const std::string& path)> notOpened = {});

// Tells the user, in a box that does not block, that the report at `path` was written but
// no application is set to open its type; its "Open Folder" button opens the report's folder,
// and `tell` says so when nothing could open that.
void ShowReportNotOpened(QWidget* owner, const std::string& path, DesktopServices& desktop, TellUser tell);

} // namespace fendrel
