#include "WindowTestSupport.h"

#include "FendrelApplication.h"
#include "QtTestApplication.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTest>

namespace fendrel::test {

namespace {

QStringList& Errors()
{
    static QStringList errors;
    return errors;
}

// The application runs in English (United States), its exception display recording instead
// of showing a box.
[[maybe_unused]] const auto* const kEnvironment = UseQtTestApplication<FendrelApplication>(
    [] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); },
    [](FendrelApplication& app) {
        app.SetExceptionDisplay([](const QString& message) { Errors().append(message); });
    });

} // namespace

void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

const QStringList& ShownErrors() { return Errors(); }
void ClearShownErrors() { Errors().clear(); }

void MainFormTest::SetUp()
{
    SettingsTestFolder::SetUp();
    ClearShownErrors();
}

void MainFormTest::TearDown()
{
    form.reset();
    SettingsTestFolder::TearDown();
}

TMainForm& MainFormTest::Open(const std::vector<bool>& answers, bool show)
{
    desktop.answers.assign(answers.begin(), answers.end());
    auto created = TMainForm::Create<RecordingMainForm>(CreateUserSettingsStore(), desktop);
    recorded_ = created.get();
    form = std::move(created);
    if (show) {
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // The consent question comes up once the window is on screen.
        QCoreApplication::processEvents();
    }
    return *form;
}

void MainFormTest::Close()
{
    form->close();
    form.reset();
}

QString MainFormTest::Text(const char* label) const
{
    const QLabel* found = Find<QLabel>(label);
    return found ? found->text() : QString();
}

} // namespace fendrel::test
