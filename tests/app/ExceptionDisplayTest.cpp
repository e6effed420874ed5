#include "WindowTestSupport.h"

#include "CurrencyEdit.h"
#include "Error.h"
#include "FendrelApplication.h"
#include "LoanViewModel.h"
#include "SettingsStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>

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
        EXPECT_EQ(ShownErrors(), QStringList {QString::fromUtf8(c.shown)});

        // The next event is handled as usual, also through the event loop.
        handler.onEvent = nullptr;
        QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        EXPECT_EQ(handler.handled, 2);
        EXPECT_EQ(ShownErrors().size(), 1);
    }
}

// A window whose calculation fails while `fail` is set, as an input beyond what the engine
// can show would make it fail.
class FailingCalculationForm : public RecordingMainForm {
public:
    using RecordingMainForm::RecordingMainForm;
    bool fail = false;

    void btnCalculateClick() override
    {
        if (fail)
            throw Error("The amount is too large to show.");
        TMainForm::btnCalculateClick();
    }
};

using GuardedWindowTest = MainFormTest;

// Every way into the calculation ends in the message box, and the window goes on working.
TEST_F(GuardedWindowTest, AFailingCalculationIsShownAndTheWindowGoesOn)
{
    desktop.answers = {false};
    auto created = TMainForm::Create<FailingCalculationForm>(CreateUserSettingsStore(), desktop);
    FailingCalculationForm& window = *created;
    form = std::move(created);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* amount = Find<CurrencyEdit>("editAmount");
    const QString payment = Text("lblPaymentValue");

    struct Case {
        const char* name;
        std::function<void()> drive;
    };
    const Case cases[] = {
        {"typing in an input",
         [&] {
             QTest::keyClick(amount, Qt::Key_Home);
             QTest::keyClick(amount, Qt::Key_1);
         }},
        {"File > New", [&] { Find<QAction>("mnuNew")->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearShownErrors();
        window.fail = true;
        amount->setFocus();
        c.drive();
        EXPECT_EQ(ShownErrors(), QStringList {QStringLiteral("The amount is too large to show.")});
        EXPECT_EQ(Text("lblPaymentValue"), payment) << "the last good figures stay";
    }

    window.fail = false;
    ClearShownErrors();
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("100000"));
    EXPECT_TRUE(ShownErrors().isEmpty());
    EXPECT_EQ(Text("lblPaymentValue"), QStringLiteral("$777.90"));
}

} // namespace
} // namespace fendrel::test
