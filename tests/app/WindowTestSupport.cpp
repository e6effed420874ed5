#include "WindowTestSupport.h"

#include "FendrelApplication.h"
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

// One application object for the whole run, with its exception display recording instead of
// showing a box; gone before static destruction.
class WindowApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        app_ = std::make_unique<FendrelApplication>(argc_, argv_);
        app_->SetExceptionDisplay([](const QString& message) { Errors().append(message); });
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "fendrel-test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<FendrelApplication> app_;
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowApplicationEnvironment);

} // namespace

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
