#include "WindowTestSupport.h"

#include "LinkLabel.h"
#include "LoanParameters.h"
#include "MonthYearDateEdit.h"
#include "ProgramVersion.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QLabel>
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

// Tab visits every stop in reading order (the term second, as designed) and always leaves
// the grid; Shift+Tab walks back the same way. The online content is the link until content
// is allowed, then the content tabs; the site link in the status bar comes last.
TEST_F(KeyboardTest, TabAndShiftTabWalkTheWholeWindow)
{
    const QStringList inputs {QStringLiteral("editAmount"),
                              QStringLiteral("editTerm"),
                              QStringLiteral("editInterest"),
                              QStringLiteral("editDate"),
                              QStringLiteral("editTax"),
                              QStringLiteral("editPMI"),
                              QStringLiteral("btnExtrasToggle"),
                              QStringLiteral("btnCostsToggle"),
                              QStringLiteral("btnRateChangesToggle"),
                              QStringLiteral("PaymentSchedule"),
                              QStringLiteral("ReportPages.tabs")};
    struct Case {
        const char* name;
        bool allowContent;
        QStringList stops;
    };
    const Case cases[] = {
        {"content not allowed", false,
         inputs + QStringList {QStringLiteral("lblAllowContent"), QStringLiteral("Site")}},
        {"content allowed", true,
         inputs + QStringList {QStringLiteral("pcContent.tabs"), QStringLiteral("Site")}},
    };
    for (const Case& c : cases) {
        WriteSettings(std::string("Windows Registry Editor Version 5.00\r\n\r\n"
                                  "[HKEY_CURRENT_USER\\Software\\Fendrel]\r\n\"AllowContent\"=dword:0000000")
                      + (c.allowContent ? "1" : "0") + "\r\n");
        Open({});
        QStringList backwards(c.stops.rbegin(), c.stops.rend());
        backwards.prepend(c.stops.front());
        backwards.removeLast();
        const std::pair<Qt::KeyboardModifiers, QStringList> directions[] = {
            {Qt::NoModifier, c.stops + QStringList {c.stops.front()}},
            {Qt::ShiftModifier, backwards + QStringList {c.stops.front()}},
        };
        for (const auto& [modifiers, expected] : directions) {
            SCOPED_TRACE(std::string(c.name) + (modifiers ? ", Shift+Tab" : ", Tab"));
            Find("editAmount")->setFocus(Qt::OtherFocusReason);
            QStringList walk {FocusName()};
            for (qsizetype i = 1; i < expected.size(); ++i) {
                Press(modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
                walk << FocusName();
            }
            EXPECT_EQ(walk, expected);
        }
        Close();
    }
}

// Enter on the focused site link follows it, as a click does; a screen reader meets the
// status bar's sentence as a link whose press action follows it too.
TEST_F(KeyboardTest, SiteLinkIsFollowedWithEnterOrItsPressAction)
{
    Open({true});
    auto* site = Find<QLabel>("Site");
    site->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(site->hasFocus());
    Press(Qt::Key_Return);
    const RecordingDesktopServices::Opened opened {
        std::string(SiteBaseAddress) + "/?ref=Fendrel&version=" + VersionText(), 0};
    EXPECT_EQ(desktop.opened, std::vector {opened});

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(site);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Link);
    EXPECT_EQ(accessible->text(QAccessible::Name),
              QStringLiteral("Fendrel is free. Rates, tools and news on the Fendrel web site"));
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(desktop.opened, (std::vector {opened, opened}));
}

// The page shortcuts work wherever the focus is, the grid included, and wrap around; the
// focus and the text of a field stay as they were, so typing goes on where it was.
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
        {"Ctrl+Shift+Tab wraps", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3},
        {"Ctrl+Page Up wraps", Qt::Key_PageUp, Qt::ControlModifier, 3},
    };
    Open();
    auto* pages = Find<QTabWidget>("ReportPages");
    for (const char* focus : {"editAmount", "editTerm", "editInterest", "editDate", "editTax", "editPMI",
                              "PaymentSchedule", "lblAllowContent"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " from " + focus);
            pages->setCurrentIndex(0);
            QWidget* widget = Find(focus);
            widget->setFocus(Qt::OtherFocusReason);
            const QString text = widget->property("text").toString();
            Press(c.key, c.modifiers);
            EXPECT_EQ(pages->currentIndex(), c.expectedPage);
            // The grid leaves with its page.
            if (widget != Find("PaymentSchedule")) {
                EXPECT_EQ(FocusName(), QString::fromLatin1(focus));
                EXPECT_EQ(widget->property("text").toString(), text);
            }
        }
    }
    // The digit typed next lands in the field.
    auto* rate = Find<QAbstractSpinBox>("editInterest");
    rate->setFocus(Qt::TabFocusReason);
    rate->selectAll();
    QTest::keyClick(rate, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    EXPECT_EQ(rate->text(), QStringLiteral("7"));
}

// No key typed into a field takes the focus elsewhere or reaches another field: space, digits,
// letters and punctuation all stay in (or are refused by) the field that has the focus. The
// extra-payment fields too.
TEST_F(KeyboardTest, NoTypedKeyLeavesAField)
{
    const char* const fields[] = {"editAmount",        "editTerm",        "editInterest",
                                  "editDate",          "editTax",         "editPMI",
                                  "editExtraMonthly",  "editExtraYearly", "editOneTimeDate",
                                  "editOneTimeAmount", "editHomeValue",   "editPayOffBy"};
    QString printable;
    for (char c = ' '; c <= '~'; ++c)
        printable += QLatin1Char(c);
    for (const char* field : fields) {
        SCOPED_TRACE(field);
        Open();
        QWidget* extras = Find("btnExtrasToggle");
        extras->setFocus(Qt::TabFocusReason);
        QTest::keyClick(extras, Qt::Key_Space);
        QStringList others;
        for (const char* other : fields)
            if (other != field)
                others << Find(other)->property("text").toString();
        QWidget* widget = Find(field);
        widget->setFocus(Qt::TabFocusReason);
        for (const QChar c : printable) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            ASSERT_EQ(FocusName(), QString::fromLatin1(field)) << "after '" << c.toLatin1() << "'";
        }
        QStringList now;
        for (const char* other : fields)
            if (other != field)
                now << Find(other)->property("text").toString();
        EXPECT_EQ(now, others);
        Close();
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
TEST_F(KeyboardTest, ScreenReadersReadValuesRangesAndUnits)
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
        EXPECT_FALSE(field->state().invalid);
    }

    // The start date is an editable text whose value is its text.
    auto* date = Find<QAbstractSpinBox>("editDate");
    static_cast<MonthYearDateEdit*>(date)->setDate(QDate(2030, 3, 1));
    QAccessibleInterface* start = QAccessible::queryAccessibleInterface(date);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->role(), QAccessible::EditableText);
    EXPECT_EQ(start->text(QAccessible::Name), QStringLiteral("Start date"));
    EXPECT_EQ(start->text(QAccessible::Value), QStringLiteral("Mar 2030"));
    EXPECT_EQ(start->valueInterface(), nullptr);
    EXPECT_TRUE(start->state().editable);
    ASSERT_NE(start->textInterface(), nullptr);
    EXPECT_EQ(start->textInterface()->text(0, start->textInterface()->characterCount()),
              QStringLiteral("Mar 2030"));
    // Text written by an assistive tool is read as typed text.
    ASSERT_NE(start->editableTextInterface(), nullptr);
    start->editableTextInterface()->replaceText(0, start->textInterface()->characterCount(),
                                                QStringLiteral("4/2031"));
    EXPECT_EQ(static_cast<MonthYearDateEdit*>(date)->date(), QDate(2031, 4, 1));
    EXPECT_EQ(form->readParameters().startDate, (Date {2031, 4, 1}));

    // The month box of the yearly extra is named for what it is, not by its caption "in":
    // by its own name, and by its label's, which names a combo box under Linux.
    EXPECT_EQ(Find("cbExtraMonth")->accessibleName(), QStringLiteral("Extra each year, month"));
    QAccessibleInterface* month = QAccessible::queryAccessibleInterface(Find("cbExtraMonth"));
    ASSERT_NE(month, nullptr);
    const auto labels = month->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), QStringLiteral("Extra each year, month"));
}

// An emptied or unreadable field tells a screen reader its entry is invalid and why, and
// shows the same sentence beside it; leaving the field puts its value back and ends both.
TEST_F(KeyboardTest, AnInvalidFieldSaysSoBesideItAndToScreenReaders)
{
    struct Case {
        const char* field;
        const char* typed; // after the text is selected; null: emptied
        const char* hintLabel;
        QString hint;
    };
    const Case cases[] = {
        {"editInterest", nullptr, "hintInterest", QStringLiteral("Enter a rate")},
        {"editTerm", nullptr, "hintTerm", QStringLiteral("Enter a number of years")},
        {"editTax", "-", "hintTax", QStringLiteral("Enter a rate")},
        {"editPMI", nullptr, "hintPMI", QStringLiteral("Enter a rate")},
        {"editDate", "next year", "hintDate",
         QStringLiteral("Type a month and year, e.g. ")
             + QLocale().toString(QDate::currentDate(), QStringLiteral("MMM yyyy"))},
        {"editDate", nullptr, "hintDate",
         QStringLiteral("Type a month and year, e.g. ")
             + QLocale().toString(QDate::currentDate(), QStringLiteral("MMM yyyy"))},
    };
    Open();
    auto* group = Find("grpParameters");
    const int height = group->height();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.typed ? std::string(" typed ") + c.typed : " emptied"));
        auto* field = Find<QAbstractSpinBox>(c.field);
        auto* hint = Find<QLabel>(c.hintLabel);
        const QString text = field->text();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(accessible, nullptr);
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        if (c.typed)
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
        else
            QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_TRUE(accessible->state().invalid);
        EXPECT_EQ(accessible->text(QAccessible::Description), c.hint);
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->text(), c.hint);
        // Beside the field: the line below it, its right edge under the field's.
        EXPECT_GE(hint->geometry().top(), field->geometry().bottom());
        EXPECT_LE(hint->geometry().top(), field->geometry().bottom() + 8);
        EXPECT_GT(group->height(), height) << "the group makes room for the hint";
        // A field below still has its height.
        EXPECT_GE(Find("editPMI")->height(), Find("editPMI")->minimumSizeHint().height());

        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_FALSE(accessible->state().invalid);
        EXPECT_NE(accessible->text(QAccessible::Description), c.hint);
        EXPECT_FALSE(hint->isVisible());
        EXPECT_EQ(field->text(), text);
        EXPECT_EQ(group->height(), height);
    }
}

// The calculator that Alt+Down drops down from the amount is among the application's windows
// while it is open: a dialog "Calculator" holding its display as read-only text with the
// display's value and its keys as buttons, named as they read or, for a symbol, by what it
// does. Its keys work through the tree too.
TEST_F(KeyboardTest, ScreenReadersFindTheOpenCalculator)
{
    Open();
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(application, nullptr);
    const auto openCalculator = [application]() -> QAccessibleInterface* {
        for (int i = 0; i < application->childCount(); ++i) {
            QAccessibleInterface* window = application->child(i);
            if (window && window->role() == QAccessible::Dialog
                && window->text(QAccessible::Name) == QStringLiteral("Calculator")) {
                EXPECT_EQ(application->indexOfChild(window), i);
                EXPECT_EQ(window->parent(), application);
                return window;
            }
        }
        return nullptr;
    };
    EXPECT_EQ(openCalculator(), nullptr) << "closed, so not there";

    Find("editAmount")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Down, Qt::AltModifier);
    QAccessibleInterface* calculator = openCalculator();
    ASSERT_NE(calculator, nullptr);
    QAccessibleInterface* display = nullptr;
    QHash<QString, QAccessibleInterface*> keys;
    for (int i = 0; i < calculator->childCount(); ++i) {
        QAccessibleInterface* child = calculator->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->parent(), calculator);
        if (child->role() == QAccessible::EditableText)
            display = child;
        else if (child->role() == QAccessible::Button)
            keys.insert(child->text(QAccessible::Name), child);
    }
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->text(QAccessible::Name), QStringLiteral("Calculator display"));
    EXPECT_TRUE(display->state().readOnly);
    EXPECT_EQ(display->text(QAccessible::Value), QStringLiteral("250000"));
    const QStringList names {QStringLiteral("0"),
                             QStringLiteral("1"),
                             QStringLiteral("2"),
                             QStringLiteral("3"),
                             QStringLiteral("4"),
                             QStringLiteral("5"),
                             QStringLiteral("6"),
                             QStringLiteral("7"),
                             QStringLiteral("8"),
                             QStringLiteral("9"),
                             QStringLiteral("Decimal point"),
                             QStringLiteral("Equals"),
                             QStringLiteral("Plus"),
                             QStringLiteral("Minus"),
                             QStringLiteral("Multiply"),
                             QStringLiteral("Divide"),
                             QStringLiteral("Memory clear"),
                             QStringLiteral("Memory recall"),
                             QStringLiteral("Memory add"),
                             QStringLiteral("Memory subtract"),
                             QStringLiteral("Backspace"),
                             QStringLiteral("Clear entry"),
                             QStringLiteral("Clear"),
                             QStringLiteral("OK")};
    for (const QString& name : names)
        EXPECT_TRUE(keys.contains(name)) << name.toStdString() << " is not among the keys";
    EXPECT_EQ(keys.size(), names.size());

    // Pressing keys through the tree: 250000 * 2 =.
    for (const char* key : {"Multiply", "2", "Equals"}) {
        QAccessibleInterface* button = keys.value(QString::fromLatin1(key));
        ASSERT_TRUE(button && button->actionInterface()) << key;
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // A press animates the click: the key goes down and clicks a moment later.
        auto* pushed = qobject_cast<QAbstractButton*>(button->object());
        ASSERT_NE(pushed, nullptr) << key;
        EXPECT_TRUE(QTest::qWaitFor([pushed] { return !pushed->isDown(); })) << key;
    }
    EXPECT_EQ(display->text(QAccessible::Value), QStringLiteral("500000"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(openCalculator(), nullptr) << "closed again";
}

// The grid is a table of the columns it shows: headers first, then the cells row by row;
// the hidden period, tax, PMI and "id" columns are not there for a screen reader.
TEST_F(KeyboardTest, ScreenReadersSeeOnlyTheGridsVisibleColumns)
{
    Open();
    auto* grid = Find<QTableView>("PaymentSchedule");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Amortization schedule"));
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    const QStringList headers {QStringLiteral("Date"), QStringLiteral("Interest paid"),
                               QStringLiteral("Principal paid"), QStringLiteral("Remaining balance")};
    ASSERT_EQ(cells->columnCount(), headers.size());
    EXPECT_EQ(cells->rowCount(), 360);
    EXPECT_EQ(table->childCount(), 361 * 4);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(cells->columnDescription(c), headers[c]);
        QAccessibleInterface* header = table->child(c);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(header->text(QAccessible::Name), headers[c]);
    }
    struct Case {
        const char* name;
        int row, column;
        QString text;
    };
    const Case cases[] = {
        {"first interest", 0, 1, QStringLiteral("$1,354.17")},
        {"first principal", 0, 2, QStringLiteral("$226.00")},
        {"first balance", 0, 3, QStringLiteral("$249,774.00")},
        {"last balance", 359, 3, QStringLiteral("$0.00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* cell = cells->cellAt(c.row, c.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name), c.text);
        EXPECT_EQ(table->indexOfChild(cell), (c.row + 1) * 4 + c.column);
        EXPECT_EQ(table->child((c.row + 1) * 4 + c.column), cell);
        ASSERT_NE(cell->tableCellInterface(), nullptr);
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), c.column);
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), c.row);
    }
    EXPECT_EQ(cells->cellAt(0, 4), nullptr);

    // Selection and focus as the grid has them.
    grid->setFocus(Qt::TabFocusReason);
    grid->selectRow(2);
    EXPECT_EQ(cells->selectedRows(), QList<int> {2});
    QAccessibleInterface* selected = cells->cellAt(2, 0);
    EXPECT_TRUE(selected->state().selected);
    EXPECT_TRUE(selected->state().focused);
    EXPECT_EQ(table->focusChild(), selected);
    EXPECT_FALSE(cells->cellAt(3, 0)->state().selected);
}

// A report tab is "focused" only while the tabs have the keyboard focus; the current one is
// "selected" either way, and a press action switches to a tab.
TEST_F(KeyboardTest, ReportTabsReportFocusOnlyWhenTheyHaveIt)
{
    Open();
    auto* pages = Find<QTabWidget>("ReportPages");
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(pages->tabBar());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->role(), QAccessible::PageTabList);
    ASSERT_EQ(tabs->childCount(), 4);
    const QStringList names {QStringLiteral("Amortization schedule"), QStringLiteral("Repayment chart"),
                             QStringLiteral("Summary chart"), QStringLiteral("Compare")};
    struct Case {
        const char* name;
        const char* focus; // null: the tabs
        int current;
        int focusedTab; // -1: none
    };
    const Case cases[] = {
        {"focus in the amount", "editAmount", 0, -1},
        {"focus in the grid", "PaymentSchedule", 0, -1},
        {"focus on the tabs", nullptr, 0, 0},
        {"focus on the tabs, second page", nullptr, 1, 1},
        {"focus back in the amount, second page", "editAmount", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pages->setCurrentIndex(c.current);
        (c.focus ? Find(c.focus) : pages->tabBar())->setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            QAccessibleInterface* tab = tabs->child(i);
            ASSERT_NE(tab, nullptr);
            EXPECT_EQ(tab->role(), QAccessible::PageTab);
            EXPECT_EQ(tab->text(QAccessible::Name), names[i]);
            EXPECT_EQ(tab->state().focused, i == c.focusedTab);
            EXPECT_EQ(tab->state().selected, i == c.current);
            EXPECT_EQ(tabs->indexOfChild(tab), i);
        }
        EXPECT_EQ(tabs->focusChild(), c.focusedTab < 0 ? nullptr : tabs->child(c.focusedTab));
    }
    ASSERT_NE(tabs->child(2)->actionInterface(), nullptr);
    tabs->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pages->currentIndex(), 2);
}

} // namespace
} // namespace fendrel::test
