// The main window with online content allowed, against local_http_server.py on 127.0.0.1:
// a site that does not answer never holds up the window, its late answers are carried out
// as before, closing ends the transfers at once, and a web engine that cannot start
// leaves the window up with a notice in the panes.
#include "EventLoopWait.h"
#include "FakeSettingsStore.h"
#include "FendrelApplication.h"
#include "LocalHttpServer.h"
#include "PaneEngine.h"
#include "QtTestApplication.h"
#include "RecordingDesktopServices.h"
#include "TMainForm.h"
#include "TempFolder.h"
#include "WebPane.h"
#include "WholeSpinEdit.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fendrel {
namespace {

namespace fs = std::filesystem;
using test::FakeSettingsStore;
using test::RecordingDesktopServices;
using test::TempFolder;

QStringList& ShownErrors()
{
    static QStringList errors;
    return errors;
}

[[maybe_unused]] const auto* const kEnvironment = test::UseQtTestApplication<FendrelApplication>(
    [] { ClearProxyEnvironment(); },
    [](FendrelApplication& app) {
        app.SetExceptionDisplay([](const QString& message) { ShownErrors().append(message); });
    });

// The site every window of a test talks to.
std::string& SiteBase()
{
    static std::string base;
    return base;
}

class SiteForm : public TMainForm {
public:
    SiteForm(std::unique_ptr<SettingsStore> settings, DesktopServices& desktop)
        : TMainForm(std::move(settings), desktop)
    {
        updateSite_.baseAddress = SiteBase();
    }
};

// Records, at each question, whether the panes had already been sent to their pages.
class WatchingDesktop : public RecordingDesktopServices {
public:
    WatchingDesktop(std::string folder, bool answer)
    {
        executableFolder = std::move(folder);
        standingAnswer = answer;
    }
    bool AskYesNo(const std::string& text, const std::string& caption, DefaultAnswer defaultAnswer) override
    {
        if (onQuestion)
            onQuestion();
        return RecordingDesktopServices::AskYesNo(text, caption, defaultAnswer);
    }
    std::function<void()> onQuestion;
};

// Requests under the path prefix in the server's log, which lists each header of each.
int CountRequests(const std::string& log, const std::string& prefix)
{
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.rfind(prefix, 0) == 0 && line.find(" Host: ") != std::string::npos ? 1 : 0;
    return count;
}

std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

bool WebEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// A window with consent stored, on the given site, its executable folder a temporary one
// with a Reports folder, as in the build, so that update.dat is kept beside the program.
class OnlineWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShownErrors().clear();
        fs::create_directory(executableFolder_.path() / "Reports");
    }

    void Open(const std::string& base, bool show = true)
    {
        SiteBase() = base;
        auto settings = std::make_unique<FakeSettingsStore>();
        settings->values["AllowContent"] = 1;
        settings_ = settings.get();
        form_ = TMainForm::Create<SiteForm>(std::move(settings), desktop_);
        if (show)
            form_->show();
    }

    std::vector<WebPane*> Panes() const
    {
        std::vector<WebPane*> panes;
        for (const char* name : {"wbInfo", "wbTools", "wbLenders", "wbArticles"})
            panes.push_back(form_->findChild<WebPane*>(QString::fromLatin1(name)));
        return panes;
    }
    bool AnyPaneNavigated() const
    {
        for (WebPane* pane : Panes())
            if (pane->HasView() || !pane->UnavailableReason().isEmpty())
                return true;
        return false;
    }
    QString Text(const char* label) const
    {
        return form_->findChild<QLabel*>(QString::fromLatin1(label))->text();
    }

    TempFolder executableFolder_;
    WatchingDesktop desktop_ {executableFolder_.WithSeparator(), false};
    FakeSettingsStore* settings_ = nullptr;
    std::unique_ptr<TMainForm> form_;
};

// The four probes and the update download, all held by the server.
constexpr int kRequests = 5;

class SilentSite : public OnlineWindowTest {
protected:
    void SetUp() override
    {
        OnlineWindowTest::SetUp();
#ifdef FENDREL_SANITIZED_BUILD
        GTEST_SKIP() << "The web engine aborts under AddressSanitizer; these tests run in the plain build.";
#endif
        // The engine refuses its sandbox as root; these tests are about the network.
        if (::geteuid() == 0)
            ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    }

    // The version file's text is what every address under the base answers.
    std::string GatedBase(const std::string& versionFile) const
    {
        std::string encoded;
        for (const unsigned char c : versionFile) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
        return server_.base() + "/gated/body/" + encoded;
    }
    int PendingRequests() const { return CountRequests(server_.RequestLog(), "/gated/"); }

    LocalHttpServer server_;
};

TEST_F(SilentSite, WindowTakesInputAtOnceAndLateAnswersAreCarriedOutInOrder)
{
    bool panesStartedBeforeQuestion = false;
    desktop_.onQuestion = [&] {
        panesStartedBeforeQuestion = true;
        for (WebPane* pane : Panes())
            panesStartedBeforeQuestion = panesStartedBeforeQuestion && pane->HasView();
    };
    // From before the window is made: creating it must not wait on the network either.
    QElapsedTimer sinceStart;
    sinceStart.start();
    Open(GatedBase("1.1\n"));
    const QString payment = Text("lblPaymentValue");
    QTest::keyClick(form_->findChild<WholeSpinEdit*>(QStringLiteral("editTerm")), Qt::Key_Down);
    EXPECT_NE(Text("lblPaymentValue"), payment) << "the 29-year term was not calculated";
    EXPECT_LT(sinceStart.elapsed(), 1000) << "the window was not taking input";

    ASSERT_TRUE(test::WaitUntil([&] { return PendingRequests() == kRequests; })) << server_.RequestLog();
    QTest::qWait(200);
    EXPECT_FALSE(AnyPaneNavigated()) << "a pane navigated before its probe answered";
    EXPECT_TRUE(desktop_.questions.empty());
    EXPECT_TRUE(settings_->writes.empty());

    server_.OpenGate();
    ASSERT_TRUE(test::WaitUntil([&] { return !desktop_.questions.empty(); }));
    EXPECT_TRUE(panesStartedBeforeQuestion) << "the update question came before the panes' start";
    EXPECT_EQ(desktop_.questions[0].caption, "Fendrel 1.1 is available");
    EXPECT_EQ(desktop_.questions[0].text,
              "New version of Fendrel is available to download. "
              "Do you want to get latest version right now?");
    ASSERT_EQ(settings_->writes.size(), 1u);
    EXPECT_EQ(settings_->writes[0], FakeSettingsStore::Write("LatestVersion", double(1.1f)));
    EXPECT_EQ(form_->latestVersion(), 1.1f);
    EXPECT_TRUE(form_->findChild<QAction*>(QStringLiteral("actUpdate"))->isVisible());
    std::ifstream copy(executableFolder_.path() / "update.dat");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "1.1\n");
    for (WebPane* pane : Panes()) {
        SCOPED_TRACE(pane->objectName().toStdString());
        EXPECT_FALSE(pane->Offline()) << "its probe was answered 200";
    }
    EXPECT_TRUE(ShownErrors().isEmpty()) << ShownErrors().join(QStringLiteral("\n")).toStdString();
}

// The panes' first navigation starts the web engine, which holds the GUI thread: a site
// that answers at once must not delay the window's first frame, so nothing starts before it.
TEST_F(SilentSite, OnlineWorkWaitsForTheWindowsFirstFrame)
{
    Open(GatedBase("1.1\n"), false);
    QTest::qWait(300);
    EXPECT_EQ(PendingRequests(), 0) << server_.RequestLog();
    form_->show();
    EXPECT_TRUE(test::WaitUntil([&] { return PendingRequests() == kRequests; })) << server_.RequestLog();
}

TEST_F(SilentSite, ClosingWithRequestsPendingEndsAtOnceAndLeavesNoFile)
{
    Open(GatedBase("1.1\n"));
    ASSERT_TRUE(test::WaitUntil([&] { return PendingRequests() == kRequests; })) << server_.RequestLog();

    QElapsedTimer closing;
    closing.start();
    form_->close();
    form_.reset();
    EXPECT_LT(closing.elapsed(), 1000) << "closing waited for the network";
    EXPECT_EQ(FolderEntries(executableFolder_.path()), std::vector<std::string> {"Reports"});
    EXPECT_TRUE(desktop_.questions.empty());
}

// Once the panes have pages, Tab goes from the content tabs into the shown content page, and
// Shift+Tab from the site link into the information strip's page.
TEST_F(SilentSite, LoadedWebPagesAreStopsOfTheTabRing)
{
    Open(server_.base() + "/body/1.0");
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    ASSERT_TRUE(test::WaitUntil([&] {
        for (WebPane* pane : Panes())
            if (!pane->HasView() || pane->IsLoading() || pane->isHidden())
                return false;
        return true;
    })) << server_.RequestLog();
    const auto* tools = form_->findChild<WebPane*>(QStringLiteral("wbTools"));
    const auto* info = form_->findChild<WebPane*>(QStringLiteral("wbInfo"));
    struct Case {
        const char* name;
        QWidget* from;
        Qt::Key key;
        const WebPane* expected;
    };
    const Case cases[] = {
        {"Tab from the content tabs", form_->findChild<QTabWidget*>(QStringLiteral("pcContent"))->tabBar(),
         Qt::Key_Tab, tools},
        {"Shift+Tab from the site link", form_->findChild<QLabel*>(QStringLiteral("Site")), Qt::Key_Backtab,
         info},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.from->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(c.from->hasFocus());
        QTest::keyClick(c.from, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        const QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(c.expected->ViewWidget() == focus || c.expected->ViewWidget()->isAncestorOf(focus))
            << focus->metaObject()->className();
    }
    EXPECT_TRUE(ShownErrors().isEmpty()) << ShownErrors().join(QStringLiteral("\n")).toStdString();
}

// The engine ends the whole process when it cannot start, so this test's process living
// on to the end is part of what it shows.
TEST_F(OnlineWindowTest, EngineThatCannotStartLeavesTheWindowUpAndSaysWhy)
{
    struct Case {
        const char* name;
        bool needsRoot;
        std::vector<std::pair<const char*, const char*>> environment; // value null: unset
        QString notice;
    };
    const std::vector<Case> cases = {
        {"as root with the sandbox on",
         true,
         {{"QTWEBENGINE_DISABLE_SANDBOX", nullptr}, {"QTWEBENGINE_RESOURCES_PATH", nullptr}},
         PaneEngine::RunsAsRootNotice()},
        {"resources missing",
         false,
         {{"QTWEBENGINE_DISABLE_SANDBOX", "1"}, {"QTWEBENGINE_RESOURCES_PATH", "/nonexistent"}},
         PaneEngine::IncompleteNotice()},
        {"helper program missing",
         false,
         {{"QTWEBENGINE_DISABLE_SANDBOX", "1"},
          {"QTWEBENGINE_RESOURCES_PATH", nullptr},
          {"QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess"}},
         PaneEngine::IncompleteNotice()},
    };
    LocalHttpServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        for (const auto& [name, value] : c.environment)
            value ? ::setenv(name, value, 1) : ::unsetenv(name);
        ShownErrors().clear();
        Open(server.base() + "/body/1.0");

        ASSERT_TRUE(test::WaitUntil([&] {
            for (WebPane* pane : Panes())
                if (pane->isHidden())
                    return false;
            return true;
        })) << "a pane was never shown";
        for (WebPane* pane : Panes()) {
            SCOPED_TRACE(pane->objectName().toStdString());
            const bool info = pane->objectName() == QLatin1String("wbInfo");
            EXPECT_EQ(pane->PlaceholderText(), info ? QString() : c.notice);
            EXPECT_FALSE(pane->HasView());
        }
        EXPECT_TRUE(form_->isVisible());
        EXPECT_TRUE(ShownErrors().isEmpty()) << ShownErrors().join(QStringLiteral("\n")).toStdString();
        EXPECT_FALSE(WebEngineLoaded()) << "the engine was started all the same";
        // The window goes on working.
        const QString payment = Text("lblPaymentValue");
        QTest::keyClick(form_->findChild<WholeSpinEdit*>(QStringLiteral("editTerm")), Qt::Key_Down);
        EXPECT_NE(Text("lblPaymentValue"), payment);
        form_->close();
        form_.reset();
    }
    ::unsetenv("QTWEBENGINEPROCESS_PATH");
}

} // namespace
} // namespace fendrel
