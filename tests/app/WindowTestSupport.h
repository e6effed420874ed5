#pragma once

#include "QtPrinters.h"
#include "RecordingDesktopServices.h"
#include "SettingsTestFolder.h"
#include "TMainForm.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QScreen;

#include <memory>
#include <vector>

namespace fendrel::test {

// Types each character as a keystroke carrying that text, as a keyboard of any script does.
void TypeText(QWidget* widget, const QString& text);

// The name of the widget with the focus; a tab bar is named after its page control
// ("ReportPages.tabs"), and "(none)" when nothing has the focus.
QString FocusName();
// A key press with `modifiers` on the widget that has the focus.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Messages the application's exception display showed since the last ClearShownErrors().
const QStringList& ShownErrors();
void ClearShownErrors();

// A screen of the test run by name: "Desktop" (1920x1200, the primary), "Laptop" (1366x768)
// and "Laptop150" (1366x768 at 150 %, in logical pixels: 911x512). Without them (another
// platform) the test fails.
QScreen* TestScreen(const QString& name);
// While it lives, errors come up in the application's own message boxes instead of being
// recorded.
class ShowErrorsInMessageBoxes {
public:
    ShowErrorsInMessageBoxes();
    ~ShowErrorsInMessageBoxes();
    ShowErrorsInMessageBoxes(const ShowErrorsInMessageBoxes&) = delete;
    ShowErrorsInMessageBoxes& operator=(const ShowErrorsInMessageBoxes&) = delete;
};

// The main window with its online start and update check recorded instead of run, so that
// no test reaches beyond this machine.
class RecordingMainForm : public TMainForm {
public:
    using TMainForm::TMainForm;

    QStringList onlineCalls; // "StartOnlineContent", "CheckForUpdate" in call order

protected:
    void StartOnlineContent() override { onlineCalls << QStringLiteral("StartOnlineContent"); }
    void CheckForUpdate() override { onlineCalls << QStringLiteral("CheckForUpdate"); }
};

// A main window on a temporary settings folder with the recording desktop double.
// The application runs in English (United States) regional settings.
class MainFormTest : public SettingsTestFolder {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window (running its creation handler) with the given answers queued for
    // the consent question; `show` also shows and activates it.
    TMainForm& Open(const std::vector<bool>& answers = {false}, bool show = true);
    // Closes and destroys the window, as the user closing it does.
    void Close();

    template <typename T = QWidget>
    T* Find(const char* name) const
    {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << "no control named " << name;
        return found;
    }
    QString Text(const char* label) const;

    // The online calls of the window that Open() created last.
    QStringList OnlineCalls() const { return recorded_ ? recorded_->onlineCalls : QStringList {}; }

    RecordingDesktopServices desktop;
    std::unique_ptr<TMainForm> form;

private:
    RecordingMainForm* recorded_ = nullptr;
};

} // namespace fendrel::test
