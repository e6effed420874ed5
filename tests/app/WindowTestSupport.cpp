#include "WindowTestSupport.h"

#include "FendrelApplication.h"
#include "QtTestApplication.h"
#include "SettingsStore.h"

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

void RecordErrors(FendrelApplication& app)
{
    app.SetExceptionDisplay([](const QString& message) { Errors().append(message); });
}

// The application runs in English (United States), its exception display recording instead
// of showing a box.
[[maybe_unused]] const auto* const kEnvironment = UseQtTestApplication<FendrelApplication>(
    [] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }, &RecordErrors);

} // namespace

const QStringList& ShownErrors() { return Errors(); }
void ClearShownErrors() { Errors().clear(); }

ShowErrorsInMessageBoxes::ShowErrorsInMessageBoxes()
{
    static_cast<FendrelApplication*>(QCoreApplication::instance())->SetExceptionDisplay({});
}

ShowErrorsInMessageBoxes::~ShowErrorsInMessageBoxes()
{
    RecordErrors(*static_cast<FendrelApplication*>(QCoreApplication::instance()));
}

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
