#include "WindowTestSupport.h"

#include "FendrelApplication.h"
#include "QtTestApplication.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QTabBar>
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
// of showing a box. On the offscreen platform it has the screens of screens.json: a desktop
// on which the window has its designed size, first and primary, then a 1366x768 laptop at
// 100 % and one at 150 %. That one has the logical size a scale of 150 % gives (911x512)
// rather than a scale of its own, which would raise the application's device pixel ratio and
// with it the size of every pixmap the other tests draw.
[[maybe_unused]] const auto* const kEnvironment = UseQtTestApplication<FendrelApplication>(
    [] {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + FENDREL_TEST_SCREENS);
    },
    &RecordErrors);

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

QString FocusName()
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(none)");
    if (qobject_cast<const QTabBar*>(focus) && focus->parentWidget())
        return focus->parentWidget()->objectName() + QStringLiteral(".tabs");
    return focus->objectName();
}

void Press(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

const QStringList& ShownErrors() { return Errors(); }

QScreen* TestScreen(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    ADD_FAILURE() << "no screen named " << name.toStdString();
    return nullptr;
}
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
