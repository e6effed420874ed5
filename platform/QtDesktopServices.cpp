/*
 * Hands targets and questions from the core to the Qt desktop. Every open first goes through
 * OpenableUrl, which turns a file path or an http/https address into a QUrl or refuses it.
 * ShellOpen passes the result on and reports nothing. ShellOpenChecked sends local files to
 * xdg-open where it exists and reports refusals and failed opens through the caller's callback.
 * The question boxes and file dialogs are modal and parented to the owner held in a QPointer, so
 * they still run, without a parent, once that window has been destroyed.
 */
#include "QtDesktopServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

namespace fendrel {

QtDesktopServices::QtDesktopServices(QWidget* owner)
    : owner_(owner)
{ }

// Control characters, including a NUL carried over from the std::string, refuse the target
// outright. A text without a scheme is made absolute against the current directory, so "notes.txt"
// becomes a file URL under the working folder. A scheme must be http or https in any case
// ("HTTPS:" passes). The address must also parse strictly and name a host, so "http:foo" is
// refused.
std::optional<QUrl> QtDesktopServices::OpenableUrl(const std::string& target)
{
    const QString text = QString::fromStdString(target);
    static const QRegularExpression controlChar(QStringLiteral("[\\x00-\\x1f\\x7f]"));
    if (text.isEmpty() || text.contains(controlChar))
        return std::nullopt;
    // Checked before the scheme so that a Windows drive letter is not taken for one.
    if (QDir::isAbsolutePath(text))
        return QUrl::fromLocalFile(QDir::fromNativeSeparators(text));
    // A letter, then letters, digits, plus, dot or hyphen, as URL schemes are spelled. A text
    // whose part before the first colon breaks this, such as "my file:x", has no scheme and is
    // read as a relative path.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch match = scheme.match(text);
    if (!match.hasMatch())
        return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
    const QString name = match.captured(1).toLower();
    if (name != QLatin1String("http") && name != QLatin1String("https"))
        return std::nullopt;
    // StrictMode leaves malformed input, such as a stray percent sign, invalid instead of
    // correcting it.
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// A refused target and a desktop that cannot open it both pass without a report.
void QtDesktopServices::ShellOpen(const std::string& target, int /*showMode*/)
{
    if (auto url = OpenableUrl(target))
        QDesktopServices::openUrl(*url);
}

namespace {

// Runs the callback on a later turn of the event loop, so the caller sees the failure only after
// ShellOpenChecked has returned. An empty callback is skipped.
void ReportLater(std::function<void()> failed)
{
    if (failed)
        QTimer::singleShot(0, qApp, std::move(failed));
}

// xdg-open ends with 0 once an application has the file and with another status when
// none is set for its type or it failed; the window never waits for it. The process
// object deletes itself when xdg-open ends; one still running when the program quits is
// left to run, so that the opened application is not taken down with us.
bool OpenWithXdgOpen(const QString& file, std::function<void()> failed)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    // Heap-allocated and without a parent because it must outlive this call; the finished or
    // start-failure handler deletes it.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({file});
    process->setStandardInputFile(QProcess::nullDevice());
    // What the opened application prints goes where ours goes, not into memory.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         // A crash and any non-zero status both count as failure.
                         if ((status != QProcess::NormalExit || code != 0) && failed)
                             failed();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failed](QProcess::ProcessError error) {
                         // A crash is also followed by finished, which reports it. Only a failed
                         // start never reaches finished, so only that case reports and deletes
                         // here.
                         if (error != QProcess::FailedToStart)
                             return;
                         if (failed)
                             failed();
                         process->deleteLater();
                     });
    process->start();
    // True means xdg-open was handed the file, not that it opened; the outcome arrives later
    // through the callback.
    return true;
#else
    (void)file;
    (void)failed;
    // False sends the caller on to QDesktopServices.
    return false;
#endif
}

} // namespace

void QtDesktopServices::ShellOpenChecked(const std::string& target, int /*showMode*/,
                                         std::function<void()> failed)
{
    const auto url = OpenableUrl(target);
    if (!url) {
        ReportLater(std::move(failed));
        return;
    }
    // `failed` is copied into the xdg-open handlers, so it is still there to be moved if openUrl
    // runs. openUrl runs only for a non-local URL, or when xdg-open is missing or not used on this
    // platform.
    if (url->isLocalFile() && OpenWithXdgOpen(url->toLocalFile(), failed))
        return;
    if (!QDesktopServices::openUrl(*url))
        ReportLater(std::move(failed));
}

bool QtDesktopServices::AskYesNo(const std::string& text, const std::string& caption,
                                 DefaultAnswer defaultAnswer)
{
    // owner_.data() is null once the owner is gone; the box then has no parent.
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, owner_.data());
    box.setTextFormat(Qt::PlainText); // the callers' texts are never markup
    box.setDefaultButton(defaultAnswer == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    // Escape and the window's close button both answer No.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::string QtDesktopServices::AskSaveFileName(const std::string& caption, const std::string& suggestedPath,
                                               const std::string& filter)
{
    const QString suggested = QString::fromStdString(suggestedPath);
    QFileDialog dialog(owner_.data(), QString::fromStdString(caption), suggested,
                       QString::fromStdString(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets the suggested file's extension. A suggestion without
    // one adds none.
    dialog.setDefaultSuffix(QFileInfo(suggested).suffix());
    // A cancelled dialog returns an empty string, the same as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

std::string QtDesktopServices::AskOpenFileName(const std::string& caption, const std::string& folder,
                                               const std::string& filter)
{
    QFileDialog dialog(owner_.data(), QString::fromStdString(caption), QString::fromStdString(folder),
                       QString::fromStdString(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

SaveChoice QtDesktopServices::AskSaveChanges(const std::string& text, const std::string& caption)
{
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner_.data());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    // Closing the box answers with the escape button, Cancel, so only an explicit Save or Discard
    // leads anywhere.
    switch (box.exec()) {
    case QMessageBox::Save: return SaveChoice::Save;
    case QMessageBox::Discard: return SaveChoice::Discard;
    default: return SaveChoice::Cancel;
    }
}

std::string QtDesktopServices::ExecutableFolder()
{
    // The trailing slash lets callers append a file name directly.
    return QCoreApplication::applicationDirPath().toStdString() + '/';
}

} // namespace fendrel
