/*
 * Writes a report into the user's reports folder; if that throws Error, it writes to a place
 * picked in a save dialog instead, then says where the report went and asks the desktop to open
 * it. ExportReport collects the view model, grid columns, name and notes into a ReportSource and
 * passes ExportToReportsFolder a lambda that writes it. ExportToReportsFolder handles the
 * fallback, the status sentence and the opening. ShowReportNotOpened puts up a non-blocking box
 * whose Open Folder button asks the desktop to open the report's folder.
 */
#include "ReportExport.h"

#include "DesktopServices.h"
#include "Error.h"
#include "LoanViewModel.h"
#include "UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace fendrel {
namespace {

// Passed as the show argument of both ShellOpenChecked calls.
constexpr int kShowNormal = 1;

// Paths in messages use the platform's separators.
QString Native(const std::string& path) { return QDir::toNativeSeparators(QString::fromStdString(path)); }

// Where the save dialog starts: the home folder always exists and is the user's own.
std::string SuggestedPath(const std::string& fileName)
{
    return QDir(QDir::homePath()).filePath(QString::fromStdString(fileName)).toStdString();
}

// Any kind other than Excel gets the HTML filter.
std::string SaveFilter(ReportKind kind)
{
    return (kind == ReportKind::Excel
                ? QCoreApplication::translate("ReportExport", "Excel 97-2003 workbook (*.xls)")
                : QCoreApplication::translate("ReportExport", "HTML page (*.html *.htm)"))
        .toStdString();
}

} // namespace

std::string ExportReport(ReportKind kind, const LoanViewModel& model, DesktopServices& desktop,
                         const TellUser& tell, std::function<void(const std::string& path)> notOpened,
                         const std::string& loanName, const std::string& loanNotes)
{
    ReportSource source;
    source.viewModel = &model;
    source.gridColumns = ReportGridColumnsOf(model);
    source.loanName = loanName;
    source.loanNotes = loanNotes;
    // The lambda captures source by reference; this holds because ExportToReportsFolder calls
    // write only before it returns.
    return ExportToReportsFolder(
        kind, ReportFileName(kind),
        [&source, kind](const std::string& path) { WriteReport(source, kind, path); }, desktop, tell,
        std::move(notOpened));
}

std::string ExportToReportsFolder(ReportKind kind, const std::string& fileName,
                                  const std::function<void(const std::string& path)>& write,
                                  DesktopServices& desktop, const TellUser& tell,
                                  std::function<void(const std::string& path)> notOpened)
{
    std::string path;
    try {
        const std::string folder = CreateUserFileFolder(UserFile::Report, desktop.ExecutableFolder());
        path = folder + fileName;
        // An Error from creating the folder or from writing lands in the catch below.
        write(path);
    } catch (const Error& error) {
        // Another place for this export only; the next one tries the usual place again.
        tell(QString::fromUtf8(error.what()));
        path = desktop.AskSaveFileName(
            QCoreApplication::translate("ReportExport", "Save Report As").toStdString(),
            SuggestedPath(fileName), SaveFilter(kind));
        // An empty path means the dialog was cancelled: nothing written, no further message.
        if (path.empty())
            return {};
        // This write is outside the try, so its Error reaches the caller and nothing is told or
        // opened.
        write(path);
    }
    // Said for both the usual folder and the chosen place.
    tell(QCoreApplication::translate("ReportExport", "Report saved to %1").arg(Native(path)));
    std::function<void()> failed;
    // Without notOpened, failed stays empty; the lambda copies path so it outlives this call.
    if (notOpened)
        failed = [notOpened = std::move(notOpened), path] { notOpened(path); };
    desktop.ShellOpenChecked(path, kShowNormal, std::move(failed));
    // The desktop may call notOpened after this returns.
    return path;
}

void ShowReportNotOpened(QWidget* owner, const std::string& path, DesktopServices& desktop, TellUser tell)
{
    const QFileInfo file(QString::fromStdString(path));
    const QString text =
        QCoreApplication::translate(
            "ReportExport", "The report was saved to %1, but no application is set to open .%2 files.")
            .arg(QDir::toNativeSeparators(file.absoluteFilePath()), file.suffix());
    auto* box = new QMessageBox(QMessageBox::Information, QCoreApplication::applicationName(), text,
                                QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("ReportNotOpened"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText); // a path is never markup
    QPushButton* openFolder =
        box->addButton(QCoreApplication::translate("ReportExport", "&Open Folder"), QMessageBox::ActionRole);
    openFolder->setObjectName(QStringLiteral("btnOpenFolder"));
    // Enter opens the folder; Escape only closes the box through Ok.
    box->setDefaultButton(openFolder);
    box->setEscapeButton(QMessageBox::Ok);
    const std::string folder = file.absolutePath().toStdString();
    // The box is gone by the time the desktop answers.
    QObject::connect(openFolder, &QPushButton::clicked, box, [&desktop, folder, tell = std::move(tell)] {
        // The inner callback copies tell and folder, so it does not rely on this lambda or the box
        // still existing.
        desktop.ShellOpenChecked(folder, kShowNormal, [tell, folder] {
            tell(QCoreApplication::translate("ReportExport", "Could not open the folder %1")
                     .arg(Native(folder)));
        });
    });
    // open() shows the box without blocking; WA_DeleteOnClose frees it when it closes.
    box->open();
}

} // namespace fendrel
