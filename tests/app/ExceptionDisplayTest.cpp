#include "WindowTestSupport.h"

#include "Error.h"
#include "FendrelApplication.h"

#include <QCoreApplication>
#include <QEvent>

#include <functional>
#include <stdexcept>

namespace fendrel::test {
namespace {

// An object whose event handler runs the given code.
class Handler : public QObject {
public:
    std::function<void()> onEvent;
    int handled = 0;

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        if (onEvent)
            onEvent();
        return true;
    }
};

TEST(ExceptionDisplay, ShowsWhatEscapesAHandlerAndGoesOn)
{
    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* shown;
    };
    const Case cases[] = {
        {"program error", [] { throw Error("Invalid data type for 'AllowContent'"); },
         "Invalid data type for 'AllowContent'"},
        {"standard exception", [] { throw std::runtime_error("disk full"); }, "disk full"},
        {"not an exception", [] { throw 42; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearShownErrors();
        Handler handler;
        handler.onEvent = c.raise;
        QEvent first(QEvent::User);
        EXPECT_FALSE(QCoreApplication::sendEvent(&handler, &first));
        EXPECT_EQ(ShownErrors(), QStringList{QString::fromUtf8(c.shown)});

        // The next event is handled as usual, also through the event loop.
        handler.onEvent = nullptr;
        QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        EXPECT_EQ(handler.handled, 2);
        EXPECT_EQ(ShownErrors().size(), 1);
    }
}

} // namespace
} // namespace fendrel::test
