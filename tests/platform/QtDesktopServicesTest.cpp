#include "QtDesktopServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace fendrel {
namespace {

// Stands in for the desktop: records what openUrl would have launched, for every scheme a test
// passes, so that nothing is really started.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class QtDesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder_, "open");
    }
    void TearDown() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    static constexpr const char* kSchemes[] = {"http", "https",  "file", "javascript",
                                               "ftp",  "mailto", "data", "c"};
    UrlRecorder recorder_;
};

TEST_F(QtDesktopServicesTest, ShellOpenPassesOnlyFilesAndWebAddresses)
{
    struct Case {
        const char* label;
        std::string target;
        QString opened; // empty: refused
    };
    const QString cwd = QString::fromStdString(std::filesystem::current_path().string());
    const Case cases[] = {
        {"reportFile", "/opt/fendrel/Reports/Report.xls",
         QStringLiteral("file:///opt/fendrel/Reports/Report.xls")},
        {"fileWithSpaces", "/home/user/My Reports/Report.html",
         QStringLiteral("file:///home/user/My Reports/Report.html")},
        {"relativeFile", "Reports/Report.html",
         QStringLiteral("file://") + cwd + QStringLiteral("/Reports/Report.html")},
        {"siteLink", "https://www.fendrel.example/?ref=Fendrel&version=1.0",
         QStringLiteral("https://www.fendrel.example/?ref=Fendrel&version=1.0")},
        {"plainHttpUpperCase", "HTTP://example.org/download?version=1.0",
         QStringLiteral("http://example.org/download?version=1.0")},
        {"fileAddress", "file:///usr/bin/xterm", {}},
        {"script", "javascript:alert(1)", {}},
        {"ftp", "ftp://example.org/x", {}},
        {"mail", "mailto:someone@example.org", {}},
        {"data", "data:text/html,<b>x</b>", {}},
        {"windowsDriveOnLinux", "c:\\Reports\\Report.xls", {}},
        {"webWithoutHost", "http:///path", {}},
        {"lineBreak", "https://example.org/\nx", {}},
        {"empty", "", {}},
    };
    QtDesktopServices services;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        recorder_.urls.clear();
        services.ShellOpen(c.target, 1);
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(recorder_.urls.isEmpty()) << recorder_.urls.value(0).toString().toStdString();
        } else {
            ASSERT_EQ(recorder_.urls.size(), 1);
            EXPECT_EQ(recorder_.urls[0].toString().toStdString(), c.opened.toStdString());
        }
    }
}

// xdg-open's exit status decides whether a file counts as opened. A stand-in xdg-open on the
// PATH records what it was given and ends with the status of the case.
TEST_F(QtDesktopServicesTest, ShellOpenCheckedReportsWhatXdgOpenCouldNotOpen)
{
    struct Case {
        const char* label;
        std::string target;
        const char* opener; // the stand-in's exit status; null: no xdg-open on the PATH
        bool failed;
        QStringList openerArguments;
        QList<QUrl> openedByQt;
    };
    const Case cases[] = {
        {"applicationTookIt",
         "/tmp/Reports/Report.xls",
         "0",
         false,
         {QStringLiteral("/tmp/Reports/Report.xls")},
         {}},
        {"noApplicationForTheType", "/tmp/Report.html", "3", true, {QStringLiteral("/tmp/Report.html")}, {}},
        {"openerFailed", "/tmp/Report.html", "4", true, {QStringLiteral("/tmp/Report.html")}, {}},
        {"withoutXdgOpenQtsOwnService",
         "/tmp/Report.xls",
         nullptr,
         false,
         {},
         {QUrl(QStringLiteral("file:///tmp/Report.xls"))}},
        {"refusedTarget", "javascript:alert(1)", "0", true, {}, {}},
    };
    const QByteArray path = qgetenv("PATH");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir bin;
        const QString record = bin.filePath(QStringLiteral("arguments"));
        if (c.opener) {
            QFile script(bin.filePath(QStringLiteral("xdg-open")));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + record.toUtf8() + ".part\"\nmv \""
                         + record.toUtf8() + ".part\" \"" + record.toUtf8() + "\"\nexit " + c.opener + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Without the stand-in, nothing else on the PATH either (the real xdg-open).
        qputenv("PATH", c.opener ? bin.path().toUtf8() + ':' + path : bin.path().toUtf8());
        recorder_.urls.clear();
        int failures = 0;
        QtDesktopServices().ShellOpenChecked(c.target, 1, [&failures] { ++failures; });
        qputenv("PATH", path);
        if (c.failed) {
            EXPECT_TRUE(QTest::qWaitFor([&failures] { return failures > 0; }));
        }
        if (!c.openerArguments.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([&record] { return QFile::exists(record); }));
        }
        // Time for a wrong report to arrive.
        QTest::qWait(200);
        EXPECT_EQ(failures, c.failed ? 1 : 0);
        QFile arguments(record);
        QStringList received;
        if (arguments.open(QIODevice::ReadOnly))
            received = QString::fromUtf8(arguments.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(received, c.openerArguments);
        EXPECT_EQ(recorder_.urls, c.openedByQt);
    }
}

// What the question box showed while it was open.
struct ShownBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    QString title;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the question box that AskYesNo is about to show, once the event loop runs it.
void AnswerNextBox(std::function<void(QMessageBox&)> answer, ShownBox* shown)
{
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown->icon = box->icon();
        shown->parent = box->parentWidget();
        shown->title = box->windowTitle();
        shown->defaultButton = box->standardButton(box->defaultButton());
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        answer(*box);
    });
}

// The caller chooses the button that Enter takes.
TEST_F(QtDesktopServicesTest, AskYesNoIsTrueOnlyForYes)
{
    struct Case {
        const char* label;
        DefaultAnswer defaultAnswer;
        std::function<void(QMessageBox&)> answer;
        bool expected;
    };
    auto press = [](int key) {
        return [key](QMessageBox& box) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&box, &event);
        };
    };
    const auto yes = [](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); };
    const auto no = [](QMessageBox& b) { b.button(QMessageBox::No)->click(); };
    const Case cases[] = {
        {"yesClicked", DefaultAnswer::Yes, yes, true},
        {"noClicked", DefaultAnswer::Yes, no, false},
        {"yesClickedNoDefault", DefaultAnswer::No, yes, true},
        {"enterTakesYes", DefaultAnswer::Yes, press(Qt::Key_Return), true},
        {"enterTakesNo", DefaultAnswer::No, press(Qt::Key_Return), false},
        {"escape", DefaultAnswer::Yes, press(Qt::Key_Escape), false},
        {"closedByWindow", DefaultAnswer::Yes, [](QMessageBox& b) { b.close(); }, false},
    };
    QWidget window;
    QtDesktopServices services(&window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ShownBox shown;
        AnswerNextBox(c.answer, &shown);
        EXPECT_EQ(services.AskYesNo("Allow <b>content</b>?", "Fendrel Online Content", c.defaultAnswer),
                  c.expected);
        EXPECT_EQ(shown.icon, QMessageBox::Question);
        EXPECT_EQ(shown.parent, &window);
        EXPECT_EQ(shown.title.toStdString(), "Fendrel Online Content");
        EXPECT_EQ(shown.defaultButton,
                  c.defaultAnswer == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    }
}

// The save dialog starts at the suggested file, gives a bare name the suggested extension
// and answers nothing when cancelled.
TEST_F(QtDesktopServicesTest, AskSaveFileNameIsTheChosenPathOrNothing)
{
    QTemporaryDir folder;
    const QString suggested = folder.filePath(QStringLiteral("Report.html"));
    struct Case {
        const char* label;
        std::function<void(QFileDialog&)> answer;
        QString expected;
    };
    const Case cases[] = {
        {"suggestedTaken", [](QFileDialog& d) { static_cast<QDialog&>(d).accept(); }, suggested},
        {"bareNameGetsTheExtension",
         [&](QFileDialog& d) {
             d.selectFile(folder.filePath(QStringLiteral("Mine")));
             static_cast<QDialog&>(d).accept();
         },
         folder.filePath(QStringLiteral("Mine.html"))},
        {"cancelled", [](QFileDialog& d) { d.reject(); }, QString()},
    };
    QWidget window;
    QtDesktopServices services(&window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QString title;
        QWidget* parent = nullptr;
        QStringList selectedAtStart;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            parent = dialog->parentWidget();
            selectedAtStart = dialog->selectedFiles();
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            c.answer(*dialog);
        });
        const std::string chosen =
            services.AskSaveFileName("Save Report As", suggested.toStdString(), "HTML page (*.html)");
        EXPECT_EQ(QString::fromStdString(chosen), c.expected);
        EXPECT_EQ(title, QStringLiteral("Save Report As"));
        EXPECT_EQ(parent, &window);
        EXPECT_EQ(selectedAtStart, QStringList {suggested});
    }
}

TEST_F(QtDesktopServicesTest, ExecutableFolderIsThisProgramsFolderWithSeparator)
{
    const std::string folder = QtDesktopServices().ExecutableFolder();
    const auto self = std::filesystem::canonical("/proc/self/exe");
    EXPECT_EQ(folder, self.parent_path().string() + "/");
}

} // namespace
} // namespace fendrel

#include "QtDesktopServicesTest.moc"
