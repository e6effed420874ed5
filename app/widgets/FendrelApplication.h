#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace fendrel {

// The application object. Its standard exception display catches every exception that
// escapes an event handler, shows its message and lets the event loop go on.
class FendrelApplication : public QApplication {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Fendrel";

    FendrelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the message of the given exception with the display of the running application
    // (a message box unless replaced, owned by the active window); anything not derived
    // from std::exception shows an empty message.
    static void ShowException(const std::exception_ptr& error);
    // The same with the message box owned by `owner`.
    static void ShowExceptionOwnedBy(const std::exception_ptr& error, QWidget* owner);
    static QString MessageOf(const std::exception_ptr& error);

    using ExceptionDisplay = std::function<void(const QString& message)>;
    // Replaces the message box, e.g. by a recorder in tests; an empty function restores it.
    void SetExceptionDisplay(ExceptionDisplay display);

private:
    ExceptionDisplay display_;
};

} // namespace fendrel
