/*
 * Routes exceptions that escape event handling to one display. notify catches them, MessageOf
 * turns each into text, and ShowExceptionOwnedBy hands that text to the function set by
 * SetExceptionDisplay or, when none is set, to a modal critical message box. The static entry
 * points find the running application through QCoreApplication::instance, so code with no
 * application pointer can report an error.
 */
#include "FendrelApplication.h"

#include <QMessageBox>

namespace fendrel {

namespace {

void ShowInMessageBox(const QString& message, QWidget* owner)
{
    // With no owner the active window owns the box; when there is none either, the box has no
    // parent.
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message, QMessageBox::Ok,
                    owner ? owner : QApplication::activeWindow());
    box.exec();
}

} // namespace

FendrelApplication::FendrelApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // Only the name: a display name would be appended to every window caption.
    setApplicationName(QString::fromLatin1(kTitle));
}

bool FendrelApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        // Returning false reports the event as unhandled, and the event loop carries on.
        return false;
    }
}

QString FendrelApplication::MessageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}

void FendrelApplication::ShowException(const std::exception_ptr& error)
{
    ShowExceptionOwnedBy(error, nullptr);
}

void FendrelApplication::ShowExceptionOwnedBy(const std::exception_ptr& error, QWidget* owner)
{
    const QString message = MessageOf(error);
    // Null when the running instance is not a FendrelApplication, in which case the message box is
    // used.
    auto* app = qobject_cast<FendrelApplication*>(QCoreApplication::instance());
    if (app && app->display_)
        app->display_(message);
    else
        ShowInMessageBox(message, owner);
}

void FendrelApplication::SetExceptionDisplay(ExceptionDisplay display) { display_ = std::move(display); }

} // namespace fendrel
