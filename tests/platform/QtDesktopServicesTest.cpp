#include "QtDesktopServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMessageBox>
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
