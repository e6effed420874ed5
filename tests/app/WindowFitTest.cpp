#include "WindowTestSupport.h"

#include "CostsGroup.h"
#include "ExplorerBar.h"
#include "ExtraPaymentsGroup.h"
#include "LoanParameters.h"
#include "PageControl.h"
#include "QtDesktopServices.h"
#include "RateChangesGroup.h"
#include "ScreenFit.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace fendrel::test {
namespace {

QRect GlobalRect(const QWidget* widget) { return {widget->mapToGlobal(QPoint(0, 0)), widget->size()}; }

std::string Describe(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

TEST(ScreenFitInside, MovesAFrameIntoTheAreaAndShrinksItToTheArea)
{
    const QRect area(100, 30, 800, 500); // right 899, bottom 529
    const struct {
        const char* name;
        QRect frame;
        QRect expected;
    } cases[] = {
        {"inside", {200, 100, 300, 200}, {200, 100, 300, 200}},
        {"exactlyTheArea", area, area},
        {"aboveTheTop", {200, -92, 300, 200}, {200, 30, 300, 200}},
        {"leftOfTheArea", {-50, 100, 300, 200}, {100, 100, 300, 200}},
        {"pastTheRightAndBottom", {700, 400, 300, 200}, {600, 330, 300, 200}},
        {"tallerThanTheArea", {200, -92, 300, 841}, {200, 30, 300, 500}},
        {"largerThanTheArea", {-10, -10, 2000, 2000}, area},
        {"farAway", {3000, 900, 300, 200}, {600, 330, 300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenFit::Inside(c.frame, area), c.expected);
    }
}

// The window on the test screens, with every group of the bar open.
class WindowFitTest : public MainFormTest {
protected:
    ExplorerBar* bar() const { return Find<ExplorerBar>("barControl"); }

    // Shows the window at its designed size centred on `screen`, where a window restored at
    // that size would come up: taller than a laptop's screen.
    void OpenOn(QScreen* screen)
    {
        Open({false}, false);
        const QRect area = screen->availableGeometry();
        form->move(area.center() - form->rect().center());
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QCoreApplication::processEvents();
    }

    void Type(const char* control, const char* text)
    {
        QWidget* edit = Find(control);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }

    // Extra payments, costs and rate changes open, with a monthly extra, a home value, a point
    // and a rate change, so that the summary shows its savings, highest payment and cost lines
    // too.
    void OpenEveryGroup()
    {
        QWidget* toggle = Find("btnExtrasToggle");
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Space);
        ASSERT_TRUE(Find<ExtraPaymentsGroup>("grpExtras")->isExpanded());
        Type("editExtraMonthly", "500");
        Type("editHomeValue", "300000");
        QWidget* costs = Find("btnCostsToggle");
        costs->setFocus(Qt::TabFocusReason);
        QTest::keyClick(costs, Qt::Key_Space);
        ASSERT_TRUE(Find<CostsGroup>("grpCosts")->isExpanded());
        Type("editPoints", "1");
        QWidget* rates = Find("btnRateChangesToggle");
        rates->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rates, Qt::Key_Space);
        ASSERT_TRUE(Find<RateChangesGroup>("grpRateChanges")->isExpanded());
        Type("editRateChangeRate", "8");
        QTest::keyClick(Find("editRateChangeRate"), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

TEST_F(WindowFitTest, EverythingIsOnALaptopScreenOrScrolledIntoView)
{
    for (const char* name : {"Laptop", "Laptop150"}) {
        SCOPED_TRACE(name);
        QScreen* screen = TestScreen(QString::fromLatin1(name));
        ASSERT_NE(screen, nullptr);
        const QRect area = screen->availableGeometry();
        OpenOn(screen);
        ASSERT_EQ(form->screen(), screen);
        EXPECT_TRUE(area.contains(form->frameGeometry())) << Describe(form->frameGeometry());
        EXPECT_LE(form->minimumWidth(), 640);
        EXPECT_LE(form->minimumHeight(), 540);
        EXPECT_LE(form->frameGeometry().height() - form->height() + form->minimumHeight(), area.height());
        const QSize before = form->size();

        OpenEveryGroup();
        EXPECT_EQ(form->size(), before) << "the window grew";
        // What the window's contents need fits in its minimum size.
        const QSize needed = form->layout()->totalMinimumSize();
        EXPECT_LE(needed.width(), form->minimumWidth());
        EXPECT_LE(needed.height(), form->minimumHeight());
        EXPECT_TRUE(area.contains(form->frameGeometry())) << Describe(form->frameGeometry());
        const QTabBar* tabs = Find<PageControl>("ReportPages")->tabBar();
        EXPECT_TRUE(area.contains(GlobalRect(tabs))) << Describe(GlobalRect(tabs));
        EXPECT_TRUE(area.contains(GlobalRect(Find("StatusBar")))) << Describe(GlobalRect(Find("StatusBar")));
        const QRect view = GlobalRect(bar()->viewport());
        EXPECT_TRUE(area.contains(view)) << Describe(view);
        EXPECT_TRUE(bar()->verticalScrollBar()->isVisible());

        // Each summary line can be scrolled into the bar's view.
        const auto lines = Find("summaryPanel")->findChildren<QLabel*>();
        int shown = 0;
        for (QLabel* line : lines) {
            if (!line->isVisible())
                continue;
            ++shown;
            bar()->ensureWidgetVisible(line, 0, 0);
            EXPECT_TRUE(view.contains(GlobalRect(line))) << line->objectName().toStdString();
        }
        EXPECT_GE(shown, 2 * (6 + 4 + 7)) << "the savings and cost lines show";

        // A control of the bar that takes the focus is scrolled into view, from the bottom
        // of the bar up and from the top down.
        bar()->verticalScrollBar()->setValue(bar()->verticalScrollBar()->maximum());
        std::vector<QWidget*> stops;
        for (QWidget* widget : bar()->findChildren<QWidget*>())
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()
                && !widget->focusProxy())
                stops.push_back(widget);
        EXPECT_GE(stops.size(), 15u);
        for (auto order : {stops, std::vector<QWidget*>(stops.rbegin(), stops.rend())}) {
            for (QWidget* stop : order) {
                stop->setFocus(Qt::TabFocusReason);
                EXPECT_TRUE(view.contains(GlobalRect(stop)))
                    << stop->objectName().toStdString() << " " << Describe(GlobalRect(stop));
            }
        }
        EXPECT_EQ(ShownErrors(), QStringList {});
        form.reset();
    }
}

// The lines that open below fields (the refused costs' reason, a date's hint, the sentence
// of "Pay off by") grow their groups, not the window; each can be scrolled into the bar's view
// and stays inside its group, and the groups below move down rather than overlap.
TEST_F(WindowFitTest, LinesBelowTheFieldsGrowTheirGroupsAndScrollIntoView)
{
    for (const char* name : {"Laptop", "Laptop150"}) {
        SCOPED_TRACE(name);
        QScreen* screen = TestScreen(QString::fromLatin1(name));
        ASSERT_NE(screen, nullptr);
        OpenOn(screen);
        const QSize before = form->size();
        OpenEveryGroup();
        Type("editLenderFees", "500000");
        Type("editPayOffBy", "3/2045");
        QTest::keyClick(Find("editPayOffBy"), Qt::Key_Return);
        // Last: leaving the field would write its month again.
        Type("editOneTimeDate", "Smarch");
        QCoreApplication::processEvents();

        EXPECT_EQ(form->size(), before) << "the window grew";
        EXPECT_GT(Find("grpExtras")->height(), ExtraPaymentsGroup::kExpandedHeight);
        EXPECT_GT(Find("grpCosts")->height(), CostsGroup::kExpandedHeight);
        const QRect view = GlobalRect(bar()->viewport());
        const std::pair<const char*, const char*> lines[] = {{"hintAmountFinanced", "grpCosts"},
                                                             {"hintOneTimeDate", "grpExtras"},
                                                             {"lblPayOffByResult", "grpExtras"}};
        for (const auto& [line, group] : lines) {
            SCOPED_TRACE(line);
            QWidget* label = Find(line);
            ASSERT_TRUE(label->isVisible());
            EXPECT_TRUE(GlobalRect(Find(group)).contains(GlobalRect(label)));
            bar()->ensureWidgetVisible(label, 0, 0);
            EXPECT_TRUE(view.contains(GlobalRect(label))) << Describe(GlobalRect(label));
        }
        EXPECT_LE(GlobalRect(Find("grpExtras")).bottom(), GlobalRect(Find("grpCosts")).top());
        EXPECT_LE(GlobalRect(Find("grpCosts")).bottom(), GlobalRect(Find("grpSummary")).top());
        EXPECT_EQ(ShownErrors(), QStringList {});
        form.reset();
    }
}

// Opening a group never resizes the window nor raises its minimum: the bar scrolls, and only
// then shows a scroll bar, beside the groups rather than over them.
TEST_F(WindowFitTest, OpeningAGroupKeepsTheWindowAndTheBarScrollsOnlyWhenNeeded)
{
    Open();
    QScrollBar* scroll = bar()->verticalScrollBar();
    const QSize size = form->size();
    const QSize minimum = form->minimumSize();
    EXPECT_FALSE(scroll->isVisible());
    EXPECT_EQ(bar()->width(), 300);

    OpenEveryGroup();
    EXPECT_EQ(form->size(), size);
    EXPECT_EQ(form->minimumSize(), minimum);
    const struct {
        const char* name;
        int height;
        bool scrolls;
    } cases[] = {
        {"designed size, everything open", TMainForm::kDesignedHeight,
         bar()->neededHeight() > bar()->height()},
        {"short window", 560, true},
        {"tall window", 1400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->resize(TMainForm::kDesignedWidth, c.height);
        QCoreApplication::processEvents();
        EXPECT_EQ(scroll->isVisible(), c.scrolls);
        EXPECT_EQ(bar()->width(), 300 + (c.scrolls ? scroll->width() : 0));
        EXPECT_EQ(Find("grpParameters")->width(), 296) << "the groups keep their width";
        EXPECT_EQ(Find("grpContent")->height(),
                  c.scrolls ? TMainForm::kContentMinimumHeight
                            : bar()->height() - bar()->neededHeight() + TMainForm::kContentMinimumHeight);
        EXPECT_EQ(scroll->maximum(), c.scrolls ? bar()->neededHeight() - bar()->viewport()->height() : 0);
    }
}

// While the bar scrolls, the wheel over an input without the focus scrolls the bar and leaves
// the input's value alone; over the focused input it steps the value as before. (A wheel event
// a test sends is not handed on to the parents, so each row sends it where it is handled.)
TEST_F(WindowFitTest, WheelScrollsTheBarUnlessTheInputUnderItHasTheFocus)
{
    QScreen* screen = TestScreen(QStringLiteral("Laptop150"));
    ASSERT_NE(screen, nullptr);
    OpenOn(screen);
    OpenEveryGroup();
    QScrollBar* scroll = bar()->verticalScrollBar();
    ASSERT_TRUE(scroll->isVisible());
    QWidget* interest = Find("editInterest");
    QWidget* text = interest->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    const struct {
        const char* name;
        QWidget* receiver;
        bool focused;
        bool scrolls;
        double rate;
    } cases[] = {
        {"unfocused, its text", text, false, true, 6.5},
        {"unfocused, the spin box", interest, false, true, 6.5},
        {"focused", interest, true, false, 6.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (c.focused ? interest : Find("editAmount"))->setFocus(Qt::TabFocusReason);
        scroll->setValue(0);
        const QPointF at(4, 4);
        QWheelEvent wheel(at, c.receiver->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(c.receiver, &wheel);
        EXPECT_EQ(scroll->value() > 0, c.scrolls);
        EXPECT_EQ(form->readParameters().annualRatePercent, c.rate);
    }
}

// A window restored from maximized where it no longer fits (the screen shrank, a larger
// scale) comes back inside the screen's free area.
TEST_F(WindowFitTest, RestoredGeometryOutsideTheScreenComesBackInside)
{
    for (const char* name : {"Laptop", "Laptop150"}) {
        SCOPED_TRACE(name);
        QScreen* screen = TestScreen(QString::fromLatin1(name));
        ASSERT_NE(screen, nullptr);
        const QRect area = screen->availableGeometry();
        OpenOn(screen);
        const struct {
            const char* name;
            QRect geometry;
        } cases[] = {
            {"above the top", {area.x() + 20, area.y() - 92, 700, area.height() - 100}},
            {"taller than the screen", {area.x() + 10, area.y() - 150, 700, area.height() + 300}},
            {"past the right and bottom", {area.right() - 500, area.bottom() - 300, 640, 540}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            form->setGeometry(c.geometry);
            QCoreApplication::processEvents();
            form->showMaximized();
            QCoreApplication::processEvents();
            form->showNormal();
            EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(form->frameGeometry()); }))
                << Describe(form->frameGeometry()) << " outside " << Describe(area);
            EXPECT_EQ(form->screen(), screen);
        }
        form.reset();
    }
}

// The consent question as the desktop shows it: No is the default, so Enter declines.
TEST_F(WindowFitTest, ConsentBoxDefaultsToNo)
{
    QtDesktopServices services;
    form = TMainForm::Create<RecordingMainForm>(CreateUserSettingsStore(), services);
    services.SetOwner(form.get());
    QString text;
    QMessageBox::StandardButton shownDefault = QMessageBox::NoButton;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        text = box->text();
        shownDefault = box->standardButton(box->defaultButton());
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, Qt::Key_Return);
    });
    poll.start();
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Do you allow online content"))) << text.toStdString();
    EXPECT_EQ(shownDefault, QMessageBox::No);
    EXPECT_FALSE(form->allowContent());
    EXPECT_NE(ReadSettings().find("\"AllowContent\"=dword:00000000"), std::string::npos) << ReadSettings();
}

} // namespace
} // namespace fendrel::test
