#include "QtDesktopServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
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

// Answers the question box that AskYesNo is about to show, once the event loop runs it.
void AnswerNextBox(std::function<void(QMessageBox&)> answer, QMessageBox::Icon* icon, QWidget** parent,
                   QString* title)
{
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *icon = box->icon();
        *parent = box->parentWidget();
        *title = box->windowTitle();
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        answer(*box);
    });
}

TEST_F(QtDesktopServicesTest, AskYesNoIsTrueOnlyForYes)
{
    struct Case {
        const char* label;
        std::function<void(QMessageBox&)> answer;
        bool expected;
    };
    auto press = [](int key) {
        return [key](QMessageBox& box) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&box, &event);
        };
    };
    const Case cases[] = {
        {"yesClicked", [](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); }, true},
        {"noClicked", [](QMessageBox& b) { b.button(QMessageBox::No)->click(); }, false},
        {"enterTakesYes", press(Qt::Key_Return), true},
        {"escape", press(Qt::Key_Escape), false},
        {"closedByWindow", [](QMessageBox& b) { b.close(); }, false},
    };
    QWidget window;
    QtDesktopServices services(&window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QWidget* parent = nullptr;
        QString title;
        AnswerNextBox(c.answer, &icon, &parent, &title);
        EXPECT_EQ(services.AskYesNo("Allow <b>content</b>?", "Fendrel Online Content"), c.expected);
        EXPECT_EQ(icon, QMessageBox::Question);
        EXPECT_EQ(parent, &window);
        EXPECT_EQ(title.toStdString(), "Fendrel Online Content");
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
