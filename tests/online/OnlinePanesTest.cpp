#include "EventLoopWait.h"
#include "FakeSettingsStore.h"
#include "MyDocHandler.h"
#include "NetworkHelpers.h"
#include "OnlineContent.h"
#include "PaneEngine.h"
#include "PaneSiteServer.h"
#include "QtTestApplication.h"
#include "RecordingDesktopServices.h"
#include "WebPane.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>
#include <unistd.h>

using namespace fendrel;

namespace {

// The panes must reach the local server directly, never through a proxy; the engine refuses
// to start its sandbox as root, and tests may well run as root.
[[maybe_unused]] const auto* const kEnvironment = test::UseQtTestApplication([] {
    for (const char* name :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(name);
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
});

// Answers No to every question; the executable's folder is the current one.
test::RecordingDesktopServices QuietDesktop()
{
    test::RecordingDesktopServices desktop;
    desktop.standingAnswer = false;
    desktop.executableFolder = "./";
    return desktop;
}

QVariant Eval(WebPane& pane, const QString& script)
{
    QVariant result;
    bool done = false;
    pane.RunScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    test::WaitUntil([&] { return done; });
    return result;
}

// The window's part that holds the panes: the information strip and the three tabs.
struct PaneWindow {
    test::RecordingDesktopServices desktop = QuietDesktop();
    test::FakeSettingsStore settings;
    HostPtr<IDocHostUIHandler> handler = MyDocHandler::Create();
    QWidget window;
    QTabWidget* pcContent = new QTabWidget;
    WebPane* wbInfo = new WebPane("wbInfo", desktop);
    WebPane* wbTools = new WebPane("wbTools", desktop);
    WebPane* wbArticles = new WebPane("wbArticles", desktop);
    WebPane* wbLenders = new WebPane("wbLenders", desktop);
    std::vector<std::string> errors;
    std::unique_ptr<OnlineContent> content;

    explicit PaneWindow(const std::string& base)
    {
        auto* layout = new QVBoxLayout(&window);
        wbInfo->setFixedSize(240, 64);
        layout->addWidget(wbInfo);
        layout->addWidget(pcContent);
        for (auto [pane, caption] :
             {std::pair {wbTools, "Tools"}, {wbArticles, "Articles"}, {wbLenders, "Lenders"}}) {
            auto* page = new QWidget;
            (new QVBoxLayout(page))->addWidget(pane);
            pcContent->addTab(page, caption);
        }
        pcContent->hide();
        content =
            std::make_unique<OnlineContent>(OnlineContent::Panes {wbInfo, wbTools, wbArticles, wbLenders},
                                            *pcContent, desktop, handler.get());
        content->SetBaseAddress(base);
        content->SetErrorDisplay([this](const std::string& m) { errors.push_back(m); });
        content->PreparePanes();
        window.resize(400, 600);
        window.show();
    }
    ~PaneWindow() { content.reset(); }

    std::vector<WebPane*> Tabbed() const { return {wbTools, wbArticles, wbLenders}; }
    std::vector<WebPane*> All() const { return {wbInfo, wbTools, wbArticles, wbLenders}; }
    // What each pane is doing, for failure messages.
    std::string State() const
    {
        std::string text;
        for (WebPane* pane : All()) {
            text += pane->objectName().toStdString() + ": shown " + std::to_string(!pane->isHidden())
                + ", tag " + std::to_string(pane->Tag()) + ", offline " + std::to_string(pane->Offline());
            if (pane->HasView())
                text += ", loading " + std::to_string(pane->IsLoading()) + ", url "
                    + pane->Url().toString().toStdString();
            text += "\n";
        }
        for (const std::string& error : errors)
            text += "error: " + error + "\n";
        return text;
    }
    // Every pane has completed a load, ended its error cycle and been shown.
    bool AllSettled() const
    {
        for (WebPane* pane : All())
            if (pane->isHidden() || pane->Tag() != 0 || pane->IsLoading())
                return false;
        return true;
    }
};

const char* const kPanePaths[] = {"/rates/view.php", "/software/tools.php", "/software/lenders.php",
                                  "/software/articles.php"};

OnlineContent::Network ConnectedTo(bool online)
{
    return {[online] { return online; }, [](const std::string& a) { return ProbeUrl(a); }};
}

// Connected, the tab pages shown, and every pane loaded and settled.
bool LoadEveryPane(PaneWindow& w)
{
    w.content->SetNetwork(ConnectedTo(true));
    w.pcContent->show();
    w.content->StartOnlineContent();
    return test::WaitUntil([&] { return w.AllSettled(); });
}

bool WebEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

bool IsBlank(WebPane* pane) { return pane->Url() == QUrl("about:blank"); }

class WebPanes : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef FENDREL_SANITIZED_BUILD
        // The engine's own code trips AddressSanitizer (a new/delete size mismatch inside
        // the web engine library) before any page loads.
        GTEST_SKIP() << "The web engine aborts under AddressSanitizer; these tests run in the plain build.";
#endif
    }
};

} // namespace

TEST(PanesBeforeConsent, WaitHiddenOfflineAndSilentWithoutAWebEngine)
{
    PaneWindow w("http://127.0.0.1:1");
    for (WebPane* pane : w.All()) {
        SCOPED_TRACE(pane->objectName().toStdString());
        EXPECT_TRUE(pane->isHidden());
        EXPECT_TRUE(pane->Offline());
        EXPECT_TRUE(pane->Silent());
        EXPECT_EQ(pane->Tag(), 0);
        EXPECT_FALSE(pane->HasView()) << "no web engine view before the panes start";
    }
    EXPECT_FALSE(WebEngineLoaded()) << "a start without consent loads no web engine";
}

TEST(PanesBeforeConsent, AddressesCarryTheEncodedTitleAndTheVersion)
{
    struct Case {
        const char* title;
        const char* query;
    };
    const Case cases[] = {
        {"Fendrel", "?ref=Fendrel&version=1"},
        {"Fendrel Pro", "?ref=Fendrel%20Pro&version=1"},
        {"Caf\xE9/?&", "?ref=Caf%E9/?&&version=1"},
    };
    PaneWindow w("http://127.0.0.1:8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        w.content->SetApplicationTitle(c.title);
        const auto addresses = w.content->PaneAddresses();
        for (std::size_t i = 0; i < addresses.size(); ++i)
            EXPECT_EQ(addresses[i], std::string("http://127.0.0.1:8") + kPanePaths[i] + c.query);
    }
}

TEST(PanesBeforeConsent, SiteLinkOpensItsTargetWithRefAndVersion)
{
    PaneWindow w("http://127.0.0.1:1");
    w.content->SetApplicationTitle("Other Title"); // the site link's ref is fixed
    w.content->SiteLinkClick("http://127.0.0.1:9/");
    ASSERT_EQ(w.desktop.opened.size(), 1u);
    EXPECT_EQ(w.desktop.opened[0].target, "http://127.0.0.1:9/?ref=Fendrel&version=1");
    EXPECT_EQ(w.desktop.opened[0].showMode, 0);
    EXPECT_TRUE(w.wbInfo->isHidden()) << "the site link starts no pane";
}

TEST_F(WebPanes, ConsentLinkLoadsEveryPaneStyledAndWithoutUpdateCheck)
{
    PaneSiteServer server;
    PaneWindow w(server.base());
    w.content->SetNetwork(ConnectedTo(true));
    w.content->SetActiveTab(2);

    w.content->lblAllowContentLinkClick(w.settings);
    ASSERT_EQ(w.settings.writes.size(), 1u);
    EXPECT_EQ(w.settings.writes[0], test::FakeSettingsStore::Write("AllowContent", 1));
    EXPECT_TRUE(w.pcContent->isVisible());
    ASSERT_TRUE(test::WaitUntil([&] { return w.AllSettled(); })) << w.State();
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
    EXPECT_TRUE(WebEngineLoaded()) << "the engine comes with the first navigation";

    // Each address once from the probe, once from its pane; no update file.
    std::map<std::string, std::vector<std::string>> agentsByTarget;
    for (const auto& request : server.Requests())
        if (request.target != "/favicon.ico")
            agentsByTarget[request.target].push_back(request.userAgent);
    ASSERT_EQ(agentsByTarget.size(), 4u) << agentsByTarget.rbegin()->first;
    for (const char* path : kPanePaths) {
        SCOPED_TRACE(path);
        const auto& agents = agentsByTarget[std::string(path) + "?ref=Fendrel&version=1"];
        ASSERT_EQ(agents.size(), 2u);
        EXPECT_EQ(agents[0], "InetURL:/1.0");
        EXPECT_NE(agents[1], "InetURL:/1.0");
    }

    struct Styled {
        WebPane* pane;
        const char* bgColor;
        const char* overflowY;
        bool hasHandler;
    };
    const Styled expected[] = {
        {w.wbInfo, "#a6caf0", "hidden", false},
        {w.wbTools, "#fffbf0", "auto", true},
        {w.wbArticles, "#fffbf0", "auto", true},
        {w.wbLenders, "#fffbf0", "auto", true},
    };
    for (const Styled& e : expected) {
        SCOPED_TRACE(e.pane->objectName().toStdString());
        EXPECT_FALSE(e.pane->Offline());
        EXPECT_EQ(Eval(*e.pane, "document.title").toString().toStdString(),
                  e.pane->Url().path().toStdString())
            << "the site's page is shown";
        EXPECT_EQ(Eval(*e.pane, "document.bgColor").toString().toLower().toStdString(), e.bgColor);
        EXPECT_EQ(Eval(*e.pane, "document.body.style.overflowX").toString(), "hidden");
        EXPECT_EQ(Eval(*e.pane, "document.body.style.overflowY").toString(), e.overflowY);
        EXPECT_EQ(Eval(*e.pane, "document.body.style.borderStyle").toString(), "none");
        EXPECT_EQ(e.pane->UIHandler() != nullptr, e.hasHandler);
    }
    EXPECT_EQ(Eval(*w.wbTools,
                   "getComputedStyle(document.documentElement)"
                   ".getPropertyValue('--scrollbarfacecolor').trim()")
                  .toString(),
              "#D4D0C8");
    EXPECT_EQ(w.content->ActivePageIndex(), 2);

    // The user looks at another tab; a later load in any tabbed pane brings "Lenders" back.
    w.pcContent->setCurrentIndex(0);
    Eval(*w.wbTools, "location.href = '/software/tools.php?next'; 0");
    EXPECT_TRUE(test::WaitUntil([&] {
        return w.wbTools->Url().query() == "next" && w.content->ActivePageIndex() == 2;
    })) << w.State();
    EXPECT_EQ(w.pcContent->tabText(w.pcContent->currentIndex()), "Lenders");
}

TEST_F(WebPanes, FailedProbeKeepsOnlyThatPaneOffTheNetworkAndBlank)
{
    PaneSiteServer server({"--fail", "/rates/view.php", "--fail", "/software/lenders.php"});
    PaneWindow w(server.base());
    w.content->SetNetwork(ConnectedTo(true));
    w.content->StartOnlineContent();
    ASSERT_TRUE(test::WaitUntil([&] { return w.AllSettled() && IsBlank(w.wbInfo) && IsBlank(w.wbLenders); }))
        << w.State();

    struct Outcome {
        WebPane* pane;
        bool offline;
        const char* bgColor;
    };
    const Outcome outcomes[] = {
        {w.wbInfo, true, "#a6caf0"},
        {w.wbTools, false, "#fffbf0"},
        {w.wbLenders, true, "#fffbf0"},
        {w.wbArticles, false, "#fffbf0"},
    };
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(o.pane->objectName().toStdString());
        EXPECT_EQ(o.pane->Offline(), o.offline);
        EXPECT_EQ(IsBlank(o.pane), o.offline);
        EXPECT_EQ(Eval(*o.pane, "document.bgColor").toString().toLower().toStdString(), o.bgColor);
    }
    for (const auto& request : server.Requests()) {
        const bool failingPage =
            request.target.starts_with("/rates/") || request.target.starts_with("/software/lenders.php");
        if (failingPage) {
            EXPECT_EQ(request.userAgent, "InetURL:/1.0") << request.target << " left an offline pane";
        }
    }
    EXPECT_TRUE(w.errors.empty());
}

TEST_F(WebPanes, WithoutConnectionNothingIsProbedAndEveryPaneEndsBlank)
{
    PaneSiteServer server;
    PaneWindow w(server.base());
    int probes = 0;
    w.content->SetNetwork({[] { return false; }, [&](const std::string&) { return ++probes, true; }});
    w.content->StartOnlineContent();
    ASSERT_TRUE(test::WaitUntil([&] {
        return w.AllSettled() && IsBlank(w.wbInfo) && IsBlank(w.wbTools) && IsBlank(w.wbArticles)
            && IsBlank(w.wbLenders);
    })) << w.State();
    EXPECT_EQ(probes, 0);
    EXPECT_TRUE(server.Requests().empty()) << server.Requests().front().target;
    for (WebPane* pane : w.All()) {
        SCOPED_TRACE(pane->objectName().toStdString());
        EXPECT_TRUE(pane->Offline());
        EXPECT_EQ(Eval(*pane, "document.bgColor").toString().toLower(),
                  pane == w.wbInfo ? "#a6caf0" : "#fffbf0");
    }
}

TEST_F(WebPanes, ActiveTabIsBroughtToTheFrontAfterTabbedCompletions)
{
    struct Case {
        int activeTab;
        int selected; // -1: no page
    };
    const Case cases[] = {{2, 2}, {0, 0}, {3, -1}, {7, -1}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activeTab);
        PaneWindow w("http://127.0.0.1:1");
        w.content->SetNetwork(ConnectedTo(false));
        w.content->SetActiveTab(c.activeTab);
        w.pcContent->show();
        w.pcContent->setCurrentIndex(1);
        w.content->StartOnlineContent();
        ASSERT_TRUE(test::WaitUntil([&] { return w.AllSettled() && IsBlank(w.wbLenders); })) << w.State();
        for (WebPane* pane : w.Tabbed())
            Eval(*pane, "0"); // after the styling scripts, so their completions have run
        EXPECT_EQ(w.content->ActivePageIndex(), c.selected);
    }
}

TEST_F(WebPanes, StylingThatFailsEndsTheHandlerAndIsShown)
{
    PaneSiteServer server({"--svg", "/software/tools.php"});
    PaneWindow w(server.base());
    w.content->SetNetwork(ConnectedTo(true));
    w.content->StartOnlineContent();
    ASSERT_TRUE(test::WaitUntil([&] { return !w.errors.empty(); }));
    EXPECT_TRUE(w.errors[0].starts_with("The page could not be styled (row 2: TypeError")) << w.errors[0];
    ASSERT_TRUE(test::WaitUntil([&] {
        return !w.wbInfo->isHidden() && !w.wbArticles->isHidden() && !w.wbLenders->isHidden();
    })) << w.State();
    EXPECT_TRUE(w.wbTools->isHidden()) << "the failing handler never showed its pane";
    EXPECT_EQ(w.errors.size(), 1u);
}

TEST_F(WebPanes, RightClickShowsNoMenuOnTabbedPanesOnly)
{
    PaneSiteServer server;
    PaneWindow w(server.base());
    w.content->SetActiveTab(0);
    ASSERT_TRUE(LoadEveryPane(w)) << w.State();

    struct Case {
        WebPane* pane;
        bool menu;
    };
    for (const Case& c : {Case {w.wbTools, false}, Case {w.wbInfo, true}}) {
        SCOPED_TRACE(c.pane->objectName().toStdString());
        QWidget* target = c.pane->ViewWidget()->focusProxy();
        ASSERT_NE(target, nullptr);
        // Clicks until the page reports one (the first click into a fresh view may be spent on
        // activating it); then a further wait lets any menu request arrive.
        ASSERT_TRUE(test::WaitUntil([&] {
            QTest::mouseClick(target, Qt::RightButton, {}, QPoint(20, 20));
            return Eval(*c.pane, "document.title").toString() == "right-clicked";
        }));
        const bool menuShown = test::WaitUntil(
            [&] { return !c.pane->ViewWidget()->findChildren<QMenu*>().isEmpty(); }, c.menu ? 60000 : 1500);
        EXPECT_EQ(menuShown, c.menu);
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
}

TEST_F(WebPanes, PagesOpenNoWindowsNoDialogsAndStayOnTheWeb)
{
    PaneSiteServer server;
    PaneWindow w(server.base());
    ASSERT_TRUE(LoadEveryPane(w)) << w.State();
    const auto topLevelsBefore = QApplication::topLevelWidgets().size();

    w.wbTools->Navigate(QString::fromStdString(server.base() + "/popup.html"));
    ASSERT_TRUE(test::WaitUntil([&] { return Eval(*w.wbTools, "document.title").toString() == "popup"; }))
        << w.State();
    const std::string external = server.base() + "/software/articles.php?external";
    for (const std::string& address : {external, std::string("mailto:someone@example.invalid")})
        Eval(*w.wbTools, QString::fromStdString("openWindow('" + address + "')"));
    ASSERT_TRUE(test::WaitUntil([&] { return !w.desktop.opened.empty(); }));
    Eval(*w.wbTools, "location.href = 'mailto:someone@example.invalid'; 0");
    Eval(*w.wbTools, "0");
    ASSERT_EQ(w.desktop.opened.size(), 1u) << "only web addresses go to the user's browser";
    EXPECT_EQ(w.desktop.opened[0].target, external);
    EXPECT_EQ(w.wbTools->Url().path(), "/popup.html") << "the pane left the web";

    w.wbArticles->Navigate(QString::fromStdString(server.base() + "/dialogs.html"));
    ASSERT_TRUE(
        test::WaitUntil([&] { return Eval(*w.wbArticles, "document.title").toString().startsWith("["); }));
    EXPECT_EQ(Eval(*w.wbArticles, "document.title").toString(), "[false,null]");
    EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevelsBefore) << "no window or dialog appeared";
}

namespace {

// Parent of a process as /proc tells it; 0 when it is gone.
pid_t ParentOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // "pid (name) state ppid ...": the name may hold spaces, so read after its ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields[1].toInt() : 0;
}

// Kills the engine's render processes of this test; returns how many there were. The
// engine forks them from its zygote, a child of this process, so they are the engine's
// processes one generation further down.
int KillRenderProcesses()
{
    int killed = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly) || !cmdline.readAll().contains("QtWebEngineProcess"))
            continue;
        pid_t ancestor = ParentOf(pid);
        if (ancestor == getpid())
            continue; // the zygote itself
        while (ancestor > 1 && ancestor != getpid())
            ancestor = ParentOf(ancestor);
        if (ancestor == getpid() && ::kill(pid, SIGKILL) == 0)
            ++killed;
    }
    return killed;
}

} // namespace

TEST_F(WebPanes, CrashedPageIsReloadedOnceThenLeftBlankWithANotice)
{
    PaneSiteServer server;
    PaneWindow w(server.base());
    ASSERT_TRUE(LoadEveryPane(w)) << w.State();
    const auto pageRequests = [&] { return server.Requests().size(); };

    const std::size_t before = pageRequests();
    ASSERT_GT(KillRenderProcesses(), 0);
    ASSERT_TRUE(test::WaitUntil([&] { return pageRequests() >= before + 4 && w.AllSettled(); }))
        << w.State() << "requests " << before << " -> " << pageRequests();
    for (WebPane* pane : w.All())
        EXPECT_EQ(Eval(*pane, "document.title").toString(), pane->Url().path()) << "not reloaded";
    for (WebPane* pane : w.All())
        EXPECT_TRUE(pane->PlaceholderText().isEmpty());

    ASSERT_GT(KillRenderProcesses(), 0);
    ASSERT_TRUE(test::WaitUntil([&] {
        for (WebPane* pane : w.All())
            if (pane->UnavailableReason().isEmpty())
                return false;
        return true;
    })) << w.State();
    for (WebPane* pane : w.All()) {
        SCOPED_TRACE(pane->objectName().toStdString());
        EXPECT_FALSE(pane->isHidden());
        EXPECT_EQ(pane->PlaceholderText(), pane == w.wbInfo ? QString() : PaneEngine::CrashedNotice());
        EXPECT_FALSE(pane->ViewWidget()->isVisibleTo(pane));
    }
    EXPECT_TRUE(w.errors.empty());
}
