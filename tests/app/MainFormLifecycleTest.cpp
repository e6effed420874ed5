/*
 * Tests the main window's start and close: the online-content consent question, reading and
 * writing the registry-export settings file, how start-up problems are reported, and the layout,
 * toolbar and menus. Each test goes through the MainFormTest fixture. It prepares the settings
 * file with WriteSettings, or removes it, clears recorded errors, then calls Open with the answers
 * to give any question. It then checks the window, the file and the recorded messages. Cases in
 * one test share the fixture, so each loop resets the file and errors before opening and destroys
 * or closes the window before the next case.
 */
#include "WindowTestSupport.h"

#include "ExplorerBar.h"
#include "GradientBackground.h"
#include "PageControl.h"
#include "ProgramVersion.h"
#include "RegistryFileStore.h"
#include "SettingsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <optional>
#include <vector>

namespace fendrel::test {
namespace {

// Registry export header and key line with CRLF endings; cases append their value lines under it,
// and text without it is rejected as "not in the registry export format".
const char* const kHeader = "Windows Registry Editor Version 5.00\r\n\r\n"
                            "[HKEY_CURRENT_USER\\Software\\Fendrel]\r\n";
const char* const kConsentQuestion =
    "Do you allow online content such as interest rates, list of lenders and links to articles?";

// A null widget counts as not shown; isHidden reads the widget's own hidden flag, so this works
// whether or not the window itself is on screen.
bool ContentShown(const QWidget* pcContent) { return pcContent && !pcContent->isHidden(); }

TEST_F(MainFormTest, ConsentIsAskedOnceAndDecidesTheOnlineContent)
{
    struct Case {
        const char* name;
        // std::nullopt removes the settings file entirely, which is different from a file with the
        // header but no values.
        std::optional<std::string> values; // lines under the key; none: no settings file at all
        // Given to Open in order, one per question the window asks.
        std::vector<bool> answers;
        int questions;
        bool allowContent;
        bool contentShown;
        // Searched as a substring while the window is still open, so the consent must already be
        // in the file before the window closes.
        const char* storedConsent; // the line the file holds afterwards
        // An empty string means no message is expected; the check tests only its first character.
        const char* unusable;      // the value named in the one message, if any
    };
    // "stored 5 reads as Yes" shows that any nonzero dword counts as consent and is left as 5
    // rather than rewritten as 1. "consent as text asks again" shows that a text value is replaced
    // by the dword of the new answer.
    const std::vector<Case> cases = {
        {"first start, No", std::nullopt, {false}, 1, false, false, "\"AllowContent\"=dword:00000000", ""},
        {"first start, Yes", std::nullopt, {true}, 1, true, true, "\"AllowContent\"=dword:00000001", ""},
        {"stored No",
         "\"AllowContent\"=dword:00000000\r\n",
         {},
         0,
         false,
         false,
         "\"AllowContent\"=dword:00000000",
         ""},
        {"stored 5 reads as Yes",
         "\"AllowContent\"=dword:00000005\r\n",
         {},
         0,
         true,
         true,
         "\"AllowContent\"=dword:00000005",
         ""},
        // A value the window cannot use counts as missing and is named once after the window
        // is painted; it never keeps online content or an update offer from starting.
        {"consent as text asks again",
         "\"AllowContent\"=\"1\"\r\n",
         {false},
         1,
         false,
         false,
         "\"AllowContent\"=dword:00000000",
         "AllowContent"},
        {"version as text",
         "\"AllowContent\"=dword:00000001\r\n\"LatestVersion\"=\"1.5\"\r\n",
         {},
         0,
         true,
         true,
         "\"AllowContent\"=dword:00000001",
         "LatestVersion"},
        {"version of four bytes",
         "\"AllowContent\"=dword:00000001\r\n\"LatestVersion\"=hex:00,00,c0,3f\r\n",
         {},
         0,
         true,
         true,
         "\"AllowContent\"=dword:00000001",
         "LatestVersion"},
        {"version infinite",
         "\"AllowContent\"=dword:00000001\r\n\"LatestVersion\"=hex:00,00,00,00,00,00,f0,7f\r\n",
         {},
         0,
         true,
         true,
         "\"AllowContent\"=dword:00000001",
         "LatestVersion"},
        {"version not a number",
         "\"AllowContent\"=dword:00000001\r\n\"LatestVersion\"=hex:00,00,00,00,00,00,f8,7f\r\n",
         {},
         0,
         true,
         true,
         "\"AllowContent\"=dword:00000001",
         "LatestVersion"},
        {"version 1e300",
         "\"AllowContent\"=dword:00000001\r\n\"LatestVersion\"=hex:9c,75,00,88,3c,e4,37,7e\r\n",
         {},
         0,
         true,
         true,
         "\"AllowContent\"=dword:00000001",
         "LatestVersion"},
        {"tab as text",
         "\"AllowContent\"=dword:00000001\r\n\"ActiveTab\"=\"2\"\r\n",
         {},
         0,
         true,
         true,
         "\"AllowContent\"=dword:00000001",
         "ActiveTab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file a previous case wrote, so no case sees another's settings.
        std::filesystem::remove(SettingsFile());
        ClearShownErrors();
        if (c.values)
            WriteSettings(std::string(kHeader) + *c.values);
        desktop.questions.clear();
        // Questions are counted from this call only, because the list was cleared just above.
        Open(c.answers);

        // ASSERT stops the test here, so a wrong count is not followed by confusing per-question
        // failures.
        ASSERT_EQ(static_cast<int>(desktop.questions.size()), c.questions);
        for (const auto& question : desktop.questions) {
            EXPECT_EQ(question.text, kConsentQuestion);
            // Every question must carry this caption and default to No.
            EXPECT_EQ(question.caption, "Fendrel Online Content");
            // Enter declines: consent is a deliberate choice.
            EXPECT_EQ(question.defaultAnswer, DefaultAnswer::No);
        }
        EXPECT_EQ(ContentShown(Find("pcContent")), c.contentShown);
        const QStringList started {QStringLiteral("StartOnlineContent"), QStringLiteral("CheckForUpdate")};
        // The list comparison is ordered: content start comes before the update check, and neither
        // call happens when content stays hidden.
        EXPECT_EQ(OnlineCalls(), c.contentShown ? started : QStringList {});
        EXPECT_EQ(form->allowContent(), c.allowContent);
        // Prints the whole file on failure.
        EXPECT_NE(ReadSettings().find(c.storedConsent), std::string::npos) << ReadSettings();
        // The expected message is built by SettingsStore::UnusableMessage itself, so only the
        // value name and file location are fixed here. For "tab as text" that is
        // UnusableMessage("ActiveTab", where).
        const std::string where = "the settings file " + SettingsFile().string();
        EXPECT_EQ(ShownErrors(),
                  c.unusable[0] ? QStringList {QString::fromStdString(
                      SettingsStore::UnusableMessage(c.unusable, where))}
                                : QStringList {});
        // What the file held is not remembered: nothing hides the Update command or an offer.
        EXPECT_FLOAT_EQ(form->latestVersion(), 0.0f);
        // Stays 0 even when the file held a tab, as in "tab as text".
        EXPECT_EQ(form->activeTab(), 0);
        EXPECT_FALSE(Find<QAction>("actUpdate")->isVisible());
        // The window opens and calculates whatever the settings held.
        EXPECT_TRUE(form->isVisible());
        // Same loan result in every case, so no settings value changes the calculation.
        EXPECT_EQ(Text("lblPaymentValue"), QStringLiteral("$1,944.75"));
        // Destroys the window so the next case builds a fresh one.
        form.reset();
    }
}

TEST_F(MainFormTest, AnsweredConsentIsNotAskedAgain)
{
    // Declines once; the second Open gets no answers, and because questions is not cleared, a
    // repeated question would make the count 2.
    Open({false});
    ASSERT_EQ(desktop.questions.size(), 1u);
    Close();
    Open({});
    EXPECT_EQ(desktop.questions.size(), 1u);
    EXPECT_FALSE(form->allowContent());
    EXPECT_TRUE(Find("pcContent")->isHidden());
    // Checked relative to the group, so it holds whether or not the window is shown: the declined
    // group shows its allow-content label instead of the pages.
    EXPECT_TRUE(Find("lblAllowContent")->isVisibleTo(Find("grpContent")));
}

TEST_F(MainFormTest, StoredVersionAndTabAreRead)
{
    // 1.5 as an 8-byte little-endian double.
    WriteSettings(std::string(kHeader)
                  + "\"AllowContent\"=dword:00000001\r\n"
                    "\"LatestVersion\"=hex:00,00,00,00,00,00,f8,3f\r\n\"ActiveTab\"=dword:00000002\r\n");
    Open({});
    EXPECT_FLOAT_EQ(form->latestVersion(), 1.5f);
    // A dword ActiveTab is taken as stored, unlike the text form in the first test.
    EXPECT_EQ(form->activeTab(), 2);
    // Valid values produce no message at all.
    EXPECT_TRUE(ShownErrors().isEmpty());
}

// A settings file the window cannot use is named in one message; the window opens without
// online content, and the file is exactly as it was after the window closed.
TEST_F(MainFormTest, UnreadableSettingsFileIsToldOnceAndKept)
{
    struct Case {
        const char* name;
        // Builds the broken settings before Open; reason is the clause expected inside the
        // message.
        std::function<void()> make;
        std::string reason;
    };
    const Case cases[] = {
        {"notAnExport", [this] { WriteSettings("this is not a registry export\r\n"); },
         "line 1 is not in the registry export format"},
        {"fifo",
         [this] {
             // mkfifo does not create parent folders.
             std::filesystem::create_directories(Folder());
             ::mkfifo(SettingsFile().c_str(), 0600);
         },
         "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the fifo or file left by the previous case.
        std::filesystem::remove_all(Folder());
        c.make();
        // symlink_status reports the fifo as a fifo without following links. The contents are read
        // only for a regular file, since opening a fifo for reading would block with no writer.
        const auto before = std::filesystem::symlink_status(SettingsFile()).type();
        const std::string text = before == std::filesystem::file_type::regular ? ReadSettings() : "";
        ClearShownErrors();
        // No answers are given because an unreadable file must not lead to the consent question.
        Open({});
        EXPECT_TRUE(desktop.questions.empty());
        EXPECT_FALSE(form->allowContent());
        EXPECT_TRUE(Find("pcContent")->isHidden());
        Close(); // nothing to write to: the window still closes quietly
        // Exactly one message, still one after Close, with the full wording including the path in
        // quotes.
        EXPECT_EQ(ShownErrors(),
                  QStringList {QString::fromStdString(
                      "The settings file \"" + SettingsFile().string() + "\" cannot be read: " + c.reason
                      + ". Fendrel leaves it as it is and keeps online content off "
                        "until the file is fixed or removed.")});
        // The fifo stays a fifo: closing must not replace it with a regular file.
        EXPECT_EQ(std::filesystem::symlink_status(SettingsFile()).type(), before);
        if (before == std::filesystem::file_type::regular) {
            // A damaged regular file is kept byte for byte.
            EXPECT_EQ(ReadSettings(), text);
        }
    }
}

// Another program holding the settings delays the start by its lock wait at most; the window
// asks, works with the answer and says once that it could not save it.
TEST_F(MainFormTest, HeldSettingsLockLetsTheWindowOpen)
{
    std::filesystem::create_directories(Folder());
    // Lock file beside settings.reg. flock locks belong to the open file description, so the
    // window's own flock conflicts with this one even within the same process.
    const int lock = ::open((SettingsFile().string() + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    ClearShownErrors();
    // The question is still asked and the Yes answer is used for the session.
    Open({true});
    EXPECT_TRUE(form->allowContent());
    Close();
    ::close(lock);
    // One message for the whole session, covering both the start and the close.
    EXPECT_EQ(ShownErrors(), QStringList {QString::fromLatin1(RegistryFileStore::kLockHeldMessage)});
    // Nothing was written while the lock was held.
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

// Settings that cannot be saved (settings.reg a link into a folder that is not there) still
// ask for consent; the answer holds for the session and the failure is said once.
TEST_F(MainFormTest, ConsentHoldsWhenSettingsCannotBeSaved)
{
    std::filesystem::create_directories(Folder());
    // A dangling link: the target's folder does not exist, so every save fails with ENOENT.
    std::filesystem::create_symlink(root_ / "missing" / "settings.reg", SettingsFile());
    Open({true});
    ASSERT_EQ(desktop.questions.size(), 1u);
    EXPECT_TRUE(form->allowContent());
    EXPECT_TRUE(ContentShown(Find("pcContent")));
    // Online content and the update check start even though the answer could not be saved.
    EXPECT_EQ(OnlineCalls(),
              (QStringList {QStringLiteral("StartOnlineContent"), QStringLiteral("CheckForUpdate")}));
    Close();
    // The message names the link path, not its target, with the system's ENOENT text.
    EXPECT_EQ(ShownErrors(),
              QStringList {QString::fromStdString(RegistryFileStore::CannotSaveMessage(
                  SettingsFile().string(), "No such file or directory"))});
    EXPECT_TRUE(std::filesystem::is_symlink(SettingsFile()));
    // Saving must not create the missing folder or follow the link into a new file.
    EXPECT_FALSE(std::filesystem::exists(root_ / "missing"));
}

// Sees the first paint of any main window and the message boxes that come up, answering
// each at once.
class StartupMessageWatch : public QObject {
public:
    // One message box as seen: its parent, whether a main window had painted by then, and its
    // text.
    struct Box {
        QWidget* parent;
        bool windowPainted;
        QString text;
    };

    // The application-wide filter sees paint events of every widget. The 5 ms timer polls for a
    // modal message box, records it and closes it with Ok so the modal loop returns and the test
    // keeps running.
    StartupMessageWatch()
    {
        qApp->installEventFilter(this);
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // painted_ is copied at the moment the box is seen, which gives the order of paint and
            // message.
            boxes.push_back({box->parentWidget(), painted_, box->text()});
            box->done(QMessageBox::Ok);
        });
        poll_.start(5);
    }
    // Removes the filter so a destroyed watch is not called by later events.
    ~StartupMessageWatch() override { qApp->removeEventFilter(this); }

    std::vector<Box> boxes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Any TMainForm paint sets the flag, and nothing resets it, so each case needs a new
        // watch.
        if (event->type() == QEvent::Paint && qobject_cast<TMainForm*>(watched))
            painted_ = true;
        // Returning false lets the paint go on to the window.
        return false;
    }

private:
    QTimer poll_;
    bool painted_ = false;
};

// A start-up message comes up owned by the window, once the window has been painted, never
// alone on an empty screen before it.
TEST_F(MainFormTest, StartupMessagesComeAfterTheFirstPaintOwnedByTheWindow)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* part; // of the one message
    };
    // One case each for a damaged file, a fifo and a single unusable value; each must give one
    // message.
    const Case cases[] = {
        {"damaged file", [this] { WriteSettings("this is not a registry export\r\n"); }, "cannot be read"},
        {"not a regular file",
         [this] {
             std::filesystem::create_directories(Folder());
             ::mkfifo(SettingsFile().c_str(), 0600);
         },
         "it is not a regular file"},
        {"value not usable",
         [this] {
             WriteSettings(std::string(kHeader) + "\"AllowContent\"=dword:0\r\n\"ActiveTab\"=\"2\"\r\n");
         },
         "'ActiveTab'"},
    };
    // Constructed once before the loop and alive for every case.
    const ShowErrorsInMessageBoxes boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Folder());
        c.make();
        // Created after the file is prepared, so painted_ starts false for this case.
        StartupMessageWatch watch;
        // false leaves the window unshown; the 50 ms wait gives a premature message time to
        // appear.
        Open({}, false);
        QTest::qWait(50);
        EXPECT_TRUE(watch.boxes.empty()) << "a message before the window was shown";
        form->show();
        // Waits up to 5 s for the first box after showing.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !watch.boxes.empty(); }, 5000));
        // A further 20 ms lets a second box turn up before the count is checked.
        QTest::qWait(20);
        ASSERT_EQ(watch.boxes.size(), 1u);
        EXPECT_EQ(watch.boxes[0].parent, form.get());
        EXPECT_TRUE(watch.boxes[0].windowPainted);
        EXPECT_TRUE(watch.boxes[0].text.contains(QString::fromLatin1(c.part)))
            << watch.boxes[0].text.toStdString();
        Close();
    }
}

TEST_F(MainFormTest, ActiveTabIsWrittenOnEveryClose)
{
    struct Case {
        const char* name;
        const char* consent;
        // The value -1 leaves the page the window opened with.
        int tab; // page chosen before closing; -1 leaves it as it is
        const char* written;
    };
    const Case cases[] = {
        {"content never allowed", "dword:00000000", -1, "\"ActiveTab\"=dword:00000000"},
        {"content allowed, Lenders in front", "dword:00000001", 2, "\"ActiveTab\"=dword:00000002"},
        {"content allowed, Articles in front", "dword:00000001", 1, "\"ActiveTab\"=dword:00000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file starts with consent only and no ActiveTab line.
        WriteSettings(std::string(kHeader) + "\"AllowContent\"=" + c.consent + "\r\n");
        Open({});
        // Opening must not write the tab; it is written only when the window closes.
        ASSERT_EQ(ReadSettings().find("ActiveTab"), std::string::npos);
        if (c.tab >= 0)
            Find<PageControl>("pcContent")->setCurrentIndex(c.tab);
        Close();
        // Even with content never allowed and its pages hidden, the tab is written, as 0.
        EXPECT_NE(ReadSettings().find(c.written), std::string::npos) << ReadSettings();
    }
}

TEST_F(MainFormTest, ContentGroupTakesWhatTheBarLeaves)
{
    Open();
    const auto* bar = Find<ExplorerBar>("barControl");
    // Includes the designed size and heights both below and above it, so both sides of the max
    // below are reached.
    const QSize sizes[] = {{736, 841}, {650, 600}, {1024, 900}, {900, 640}, {800, 1200}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        form->resize(size);
        QCoreApplication::processEvents();
        // Each size is above the 640 x 540 minimum, so the resize must be applied exactly.
        ASSERT_EQ(form->size(), size);
        EXPECT_EQ(Find("grpParameters")->height(), 202);
        EXPECT_EQ(Find("grpSummary")->height(), 202);
        // 16 is the height of a collapsed group showing only its caption.
        EXPECT_EQ(Find("grpExtras")->height(), 16);
        EXPECT_EQ(Find("grpCosts")->height(), 16);
        EXPECT_EQ(Find("grpRateChanges")->height(), 16);
        // The bar scrolls when that is less than the content group's least.
        EXPECT_EQ(Find("grpContent")->height(),
                  std::max(bar->height() - 477, TMainForm::kContentMinimumHeight));
        // Bevel and margin, the parameters, the collapsed extra payments', costs' and rate
        // changes' captions, the summary and five spacings above it.
        EXPECT_EQ(Find("grpContent")->y(), 2 + 202 + 4 + 16 + 4 + 16 + 4 + 16 + 4 + 202 + 4);
    }
}

TEST_F(MainFormTest, ReportTabsAreAThirdWiderThanTheirCaptions)
{
    Open();
    auto* pages = Find<PageControl>("ReportPages");
    const QTabBar* tabs = pages->tabBar();
    // Four report pages in a fixed order, starting on the schedule, with tabs along the bottom.
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Amortization schedule"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Repayment chart"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Summary chart"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("Compare"));
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(pages->tabPosition(), QTabWidget::South);
    QFont regular = pages->font();
    // pixelSize returns -1 for a font set in points, so this also checks the font is sized in
    // pixels.
    EXPECT_EQ(regular.pixelSize(), 12);
    QFont bold = regular;
    bold.setBold(true);
    // Makes each tab active in turn, because the active tab is measured in bold and the others in
    // regular.
    for (int active = 0; active < 4; ++active) {
        pages->setCurrentIndex(active);
        QCoreApplication::processEvents();
        for (int i = 0; i < 4; ++i) {
            const QFont& font = i == active ? bold : regular;
            // Truncated, not rounded: an advance of 150 gives 199.5 and so 199.
            const int expected =
                static_cast<int>(QFontMetrics(font).horizontalAdvance(tabs->tabText(i)) * 1.33);
            EXPECT_EQ(tabs->tabRect(i).width(), expected)
                << "tab " << i << " with tab " << active << " active";
            EXPECT_EQ(tabs->tabRect(i).height(), 24);
        }
    }
}

TEST_F(MainFormTest, WindowHasItsDesignedFrame)
{
    // Answers No and stays unshown; only the window's properties are checked.
    Open({false}, false);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Fendrel 1.0"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Fendrel"));
    EXPECT_EQ(form->minimumSize(), QSize(640, 540));
    EXPECT_EQ(form->size(), QSize(736, 841));
    EXPECT_EQ(Find("TopPanel")->height(), 68);
    EXPECT_EQ(Find("pnlInfo")->width(), 242);
    EXPECT_EQ(Find("barControl")->width(), 300);
    // Sky blue at the top to money green at the bottom, in 256 bands.
    const auto* background = Find<GradientBackground>("background");
    EXPECT_EQ(background->bandColor(0), QColor(166, 202, 240));
    // The middle band, 179, 211, 216, fits a linear blend at 128/255 rounded to nearest, for
    // example 166 + 26 × 128 / 255 ≈ 179.05 and 240 − 48 × 128 / 255 ≈ 215.9.
    EXPECT_EQ(background->bandColor(255), QColor(192, 220, 192));
    EXPECT_EQ(background->bandColor(128), QColor(179, 211, 216));
    const std::pair<const char*, const char*> groups[] = {{"grpParameters", "Mortgage parameters"},
                                                          {"grpSummary", "Mortgage summary"},
                                                          {"grpContent", "Online content"}};
    // Groups are found by accessible name, which carries their caption.
    for (const auto& [name, caption] : groups)
        EXPECT_EQ(Find(name)->accessibleName(), QString::fromLatin1(caption));
    EXPECT_TRUE(Text("lblAllowContent").contains(QStringLiteral("Allow online content")));
    // Pages 0 to 2 are the three content tabs; nothing else shows a tab.
    auto* content = Find<PageControl>("pcContent");
    QStringList visibleTabs;
    // pcContent has more pages than it shows tabs, so only visible tabs are collected.
    for (int i = 0; i < content->count(); ++i) {
        if (content->tabBar()->isTabVisible(i))
            visibleTabs << content->tabText(i);
    }
    EXPECT_EQ(visibleTabs,
              (QStringList {QStringLiteral("Tools"), QStringLiteral("Articles"), QStringLiteral("Lenders")}));
    EXPECT_EQ(content->tabText(0), QStringLiteral("Tools"));
    EXPECT_EQ(content->tabText(2), QStringLiteral("Lenders"));
    const QString site = Text("Site");
    // The Site text links to SiteBaseAddress with a trailing slash.
    EXPECT_TRUE(site.contains(QStringLiteral("href=\"%1/\"").arg(QString::fromUtf8(SiteBaseAddress))))
        << site.toStdString();
}

TEST_F(MainFormTest, ToolbarActionsHaveTheirCaptionsHintsAndGlyphs)
{
    Open();
    struct Case {
        const char* action;
        const char* caption;
        const char* hint;
        bool visible;
    };
    const Case cases[] = {
        {"actExportXLS", "To Excel", "Export report to MS Excel format", true},
        {"actExportHTML", "To HTML", "Export report to HTML format", true},
        {"actUpdate", "Update", "Update Fendrel", false},
    };
    auto* toolbar = Find<QToolBar>("ToolBar");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        auto* action = Find<QAction>(c.action);
        // The toolbar shows the caption without the menu's mnemonic.
        EXPECT_EQ(action->iconText(), QString::fromLatin1(c.caption));
        EXPECT_EQ(action->toolTip(), QString::fromLatin1(c.hint));
        EXPECT_EQ(action->isVisible(), c.visible);
        // Every toolbar button has the same fixed size.
        EXPECT_EQ(toolbar->widgetForAction(action)->size(), QSize(80, 60));
        // Normal, hot and disabled glyphs are three different drawings.
        const QIcon icon = action->icon();
        // All three glyphs are taken at 32 pixels and must differ from each other.
        const QImage normal = icon.pixmap(32, QIcon::Normal).toImage();
        const QImage hot = icon.pixmap(32, QIcon::Active).toImage();
        const QImage disabled = icon.pixmap(32, QIcon::Disabled).toImage();
        ASSERT_FALSE(normal.isNull());
        EXPECT_EQ(normal.size(), QSize(32, 32));
        EXPECT_NE(normal, hot);
        EXPECT_NE(normal, disabled);
        EXPECT_NE(hot, disabled);
    }
    // The divider before Update follows the action's visibility.
    auto* divider = Find<QAction>("updateDivider");
    EXPECT_FALSE(divider->isVisible());
    Find<QAction>("actUpdate")->setVisible(true);
    // Lets pending events run before the divider's visibility is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(divider->isVisible());
    EXPECT_TRUE(toolbar->widgetForAction(Find<QAction>("actUpdate"))->isVisible());
}

TEST_F(MainFormTest, MenusHoldTheirCommands)
{
    Open();
    struct Case {
        const char* menu;
        QStringList items;
    };
    const Case cases[] = {
        {"mnuFile",
         {"&New", "&Open…", "&Save", "Save &As…", "&Recent Loans", "Loan Na&me and Notes…", "", "To &Excel",
          "To &HTML", "", "E&xit"}},
        {"mnuHelp", {"&About"}},
    };
    for (const Case& c : cases) {
        QStringList items;
        for (const QAction* action : Find<QMenu>(c.menu)->actions())
            items << action->text();
        EXPECT_EQ(items, c.items) << c.menu;
    }
    // Exit uses Alt+F4, and triggering it must hide the window.
    EXPECT_EQ(Find<QAction>("mnuExit")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    Find<QAction>("mnuExit")->trigger();
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace fendrel::test
