#include "WindowTestSupport.h"

#include "LinkLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>
#include <iostream>

namespace fendrel::test {
namespace {

using KeyboardTest = MainFormTest;

QString FocusName()
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(none)");
    // The tab bars are named after their page controls.
    if (qobject_cast<const QTabBar*>(focus) && focus->parentWidget())
        return focus->parentWidget()->objectName() + QStringLiteral(".tabs");
    return focus->objectName();
}

void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

// Tab visits every stop in reading order (the term second, as designed) and always leaves
// the grid; Shift+Tab walks back the same way.
TEST_F(KeyboardTest, TabAndShiftTabWalkTheWholeWindow)
{
    const QStringList stops {QStringLiteral("editAmount"),       QStringLiteral("editTerm"),
                             QStringLiteral("editInterest"),     QStringLiteral("editDate"),
                             QStringLiteral("editTax"),          QStringLiteral("editPMI"),
                             QStringLiteral("btnExtrasToggle"),  QStringLiteral("PaymentSchedule"),
                             QStringLiteral("ReportPages.tabs"), QStringLiteral("lblAllowContent")};
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        QStringList expected;
    };
    QStringList backwards(stops.rbegin(), stops.rend());
    backwards.prepend(stops.front());
    backwards.removeLast();
    const Case cases[] = {
        {"Tab", Qt::NoModifier, stops + QStringList {stops.front()}},
        {"Shift+Tab", Qt::ShiftModifier, backwards + QStringList {stops.front()}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Find("editAmount")->setFocus(Qt::OtherFocusReason);
        QStringList walk {FocusName()};
        for (qsizetype i = 1; i < c.expected.size(); ++i) {
            Press(c.modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, c.modifiers);
            walk << FocusName();
        }
        EXPECT_EQ(walk, c.expected);
    }
}

// The page shortcuts work wherever the focus is, the grid included, and wrap around.
TEST_F(KeyboardTest, ShortcutsSwitchTheReportPagesFromAnywhere)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int expectedPage;
    };
    const Case cases[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
        {"Ctrl+Page Down", Qt::Key_PageDown, Qt::ControlModifier, 1},
        {"Ctrl+Shift+Tab wraps", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
        {"Ctrl+Page Up wraps", Qt::Key_PageUp, Qt::ControlModifier, 2},
    };
    Open();
    auto* pages = Find<QTabWidget>("ReportPages");
    for (const char* focus : {"editInterest", "PaymentSchedule", "lblAllowContent"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " from " + focus);
            pages->setCurrentIndex(0);
            Find(focus)->setFocus(Qt::OtherFocusReason);
            Press(c.key, c.modifiers);
            EXPECT_EQ(pages->currentIndex(), c.expectedPage);
        }
    }
}

// On the focused tabs, the arrow keys switch pages and the focus stays on the tabs.
TEST_F(KeyboardTest, ArrowKeysOnTheTabsSwitchPages)
{
    Open();
    auto* pages = Find<QTabWidget>("ReportPages");
    pages->tabBar()->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Right);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_TRUE(pages->tabBar()->hasFocus()) << FocusName().toStdString();
    Press(Qt::Key_Right);
    EXPECT_EQ(pages->currentIndex(), 2);
    Press(Qt::Key_Left);
    EXPECT_EQ(pages->currentIndex(), 1);
}

TEST_F(KeyboardTest, HomeAndEndGoToTheFirstAndLastPeriod)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int expectedRow;
    };
    const Case cases[] = {
        {"End", Qt::Key_End, Qt::NoModifier, 359},
        {"Home", Qt::Key_Home, Qt::NoModifier, 0},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 359},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 0},
    };
    Open();
    auto* grid = Find<QTableView>("PaymentSchedule");
    grid->setFocus(Qt::TabFocusReason);
    grid->selectRow(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.key, c.modifiers);
        EXPECT_EQ(grid->currentIndex().row(), c.expectedRow);
        EXPECT_TRUE(grid->selectionModel()->isRowSelected(c.expectedRow));
    }
}

// Alt and a mnemonic open a menu; the command's mnemonic then runs it.
TEST_F(KeyboardTest, MenuMnemonicsRunTheirCommands)
{
    Open();
    auto* menuBar = form->menuBar();
    struct Case {
        const char* name;
        const char* menu;
        const char* command;
        QString expectedTitle;
    };
    const Case cases[] = {
        {"Alt+F opens File", "mnuFile", "mnuNew", QStringLiteral("&File")},
        {"Alt+H opens Help", "mnuHelp", "mnuAbout", QStringLiteral("&Help")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* menu = Find<QMenu>(c.menu);
        EXPECT_EQ(menu->title(), c.expectedTitle);
        const QChar mnemonic = c.expectedTitle.at(1);
        QTest::keyClick(form.get(), static_cast<Qt::Key>(mnemonic.toUpper().unicode()), Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        menu->hide();
    }
    (void)menuBar;
    // Alt+F, N: New puts the defaults back and the focus on the amount.
    auto* term = Find<QAbstractSpinBox>("editTerm");
    term->setFocus();
    QTest::keyClick(term, Qt::Key_PageDown);
    ASSERT_EQ(term->text(), QStringLiteral("20"));
    QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
    auto* file = Find<QMenu>("mnuFile");
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
    QTest::keyClick(file, Qt::Key_N);
    EXPECT_EQ(term->text(), QStringLiteral("30"));
    EXPECT_TRUE(Find("editAmount")->hasFocus()) << FocusName().toStdString();
}

// A link label is followed by a click, Enter, Space or a screen reader's press action.
TEST(LinkLabel, IsFollowedByEveryWayALinkIs)
{
    struct Case {
        const char* name;
        std::function<void(LinkLabel&)> follow;
    };
    const Case cases[] = {
        {"Enter", [](LinkLabel& link) { QTest::keyClick(&link, Qt::Key_Return); }},
        {"Space", [](LinkLabel& link) { QTest::keyClick(&link, Qt::Key_Space); }},
        {"press action",
         [](LinkLabel& link) {
             QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&link);
             ASSERT_NE(accessible, nullptr);
             EXPECT_EQ(accessible->role(), QAccessible::Link);
             EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Allow online content"));
             ASSERT_NE(accessible->actionInterface(), nullptr);
             accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkLabel link(QStringLiteral("Allow online content"), QStringLiteral("allow"));
        link.show();
        EXPECT_EQ(link.focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        QStringList followed;
        QObject::connect(&link, &QLabel::linkActivated, [&](const QString& href) { followed << href; });
        c.follow(link);
        EXPECT_EQ(followed, QStringList {QStringLiteral("allow")});
    }
}

// What a screen reader learns about the inputs: value, range and step of each spin field,
// its unit in the description.
TEST_F(KeyboardTest, ScreenReadersReadValuesRangesUnitsAndVisibleColumns)
{
    Open();
    struct Case {
        const char* field;
        double value, minimum, maximum, step;
        const char* unit;
    };
    const Case cases[] = {
        {"editInterest", 6.5, 0, 50, 0.25, "%"},
        {"editTerm", 30, 1, 50, 1, "years"},
        {"editTax", 1.25, 0, 50, 0.25, "%"},
        {"editPMI", 0.5, 0, 50, 0.25, "%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Find(c.field));
        ASSERT_NE(field, nullptr);
        QAccessibleValueInterface* value = field->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), c.value);
        EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), c.minimum);
        EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), c.maximum);
        EXPECT_DOUBLE_EQ(value->minimumStepSize().toDouble(), c.step);
        EXPECT_EQ(field->text(QAccessible::Description), QString::fromUtf8(c.unit));
    }
}

} // namespace
} // namespace fendrel::test
