#include "QtDesktopServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

namespace fendrel {

QtDesktopServices::QtDesktopServices(QWidget* owner)
    : owner_(owner)
{ }

std::optional<QUrl> QtDesktopServices::OpenableUrl(const std::string& target)
{
    const QString text = QString::fromStdString(target);
    static const QRegularExpression controlChar(QStringLiteral("[\\x00-\\x1f\\x7f]"));
    if (text.isEmpty() || text.contains(controlChar))
        return std::nullopt;
    // Checked before the scheme so that a Windows drive letter is not taken for one.
    if (QDir::isAbsolutePath(text))
        return QUrl::fromLocalFile(QDir::fromNativeSeparators(text));
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch match = scheme.match(text);
    if (!match.hasMatch())
        return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
    const QString name = match.captured(1).toLower();
    if (name != QLatin1String("http") && name != QLatin1String("https"))
        return std::nullopt;
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

void QtDesktopServices::ShellOpen(const std::string& target, int /*showMode*/)
{
    if (auto url = OpenableUrl(target))
        QDesktopServices::openUrl(*url);
}

bool QtDesktopServices::AskYesNo(const std::string& text, const std::string& caption)
{
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, owner_.data());
    box.setTextFormat(Qt::PlainText); // the callers' texts are never markup
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and the window's close button both answer No.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::string QtDesktopServices::ExecutableFolder()
{
    return QCoreApplication::applicationDirPath().toStdString() + '/';
}

} // namespace fendrel
