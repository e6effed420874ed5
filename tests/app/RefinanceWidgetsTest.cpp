/*
 * Tests the refinance dialog and the refinance view through the keyboard and Qt's accessibility
 * interfaces. The dialog fixture opens a RefinanceDialog on the loan from Current() and waits
 * until it is active. The helpers TypeInFocus, Tab and FocusName then act on or read whatever
 * widget holds focus, so these tests depend on the dialog's tab order. The view fixture computes
 * figures with ComputeRefinance and checks the table, its headers, the sentence and the bold cells
 * against what RefinanceRows and RefinanceText produce from the same figures.
 */
#include "AccessibleHeaders.h"
#include "CurrencyEdit.h"
#include "DisplayFormat.h"
#include "LoanParameters.h"
#include "LocaleSettings.h"
#include "MonthYearDateEdit.h"
#include "QtTestApplication.h"
#include "Refinance.h"
#include "RefinanceDialog.h"
#include "RefinanceView.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace fendrel::test {
namespace {

// The dialog's fields read and write the default locale's numbers and month names.
[[maybe_unused]] const auto* const kApplication =
    UseQtTestApplication([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });

// 300,000 at 7 % for 30 years from Jan 2026: its payments run from Feb 2026 to Jan 2056.
LoanParameters Current()
{
    // Starts from the defaults for the given start date and overrides only the amount and rate, so
    // the term comes from the defaults.
    LoanParameters loan = inputs::Defaults({2026, 1, 15});
    // Amounts are in ten-thousandths of a currency unit: 300,000.00 × 10,000 = 3,000,000,000, the
    // same scale the dialog test expects for its fees.
    loan.amount = 3'000'000'000;
    loan.annualRatePercent = 7;
    return loan;
}

// Uses EXPECT, not ASSERT: a missing child is reported by name, the test goes on, and null is
// returned to the caller.
template <typename T = QWidget>
T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Types into the focused field as a user would: select all, then the keys.
void TypeInFocus(const QString& text)
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // Ctrl+A selects the field's current text so the keys that follow replace it rather than
    // append to it.
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    // An empty text sends no keys to replace the selection, so Backspace deletes it instead.
    if (text.isEmpty())
        QTest::keyClick(focused, Qt::Key_Backspace);
    QTest::keyClicks(focused, text);
}

// Like TypeInFocus, its ASSERT only returns from this helper; the calling test keeps running after
// a failure.
void Tab()
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_Tab);
}

class RefinanceDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh dialog on the same loan, so focus and entered values never carry
        // over between tests.
        dialog = std::make_unique<RefinanceDialog>(Current());
        dialog->show();
        dialog->activateWindow();
        // Key clicks go to QApplication::focusWidget(), which has no widget until the window is
        // active, so every test waits here first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    // What the focus is in: the widget, or the spin box around a line edit.
    QString FocusName() const
    {
        QWidget* focused = QApplication::focusWidget();
        // A spin box's inner line edit has no object name, so the loop climbs to the named spin
        // box; with no named ancestor the result is an empty string.
        while (focused && focused->objectName().isEmpty())
            focused = focused->parentWidget();
        return focused ? focused->objectName() : QString();
    }

    std::unique_ptr<RefinanceDialog> dialog;
};

// Every field by keyboard alone, in the order shown, then Enter takes the terms.
TEST_F(RefinanceDialogTest, FilledByKeyboardAlone)
{
    // The steps are in tab order, and each one checks the focus before typing, so any change to
    // the dialog's focus chain fails here.
    const struct {
        const char* field;
        const char* text;
    } steps[] = {
        {"editRefinanceMonth", "3/2031"},    {"editRefinanceRate", "5.25"},
        {"editRefinanceTerm", "20"},         {"editRefinancePoints", "1.5"},
        {"editRefinanceLenderFees", "1500"}, {"editRefinanceOtherCosts", "2500.5"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(FocusName(), QString::fromLatin1(step.field));
        TypeInFocus(QString::fromLatin1(step.text));
        Tab();
    }
    EXPECT_EQ(FocusName(), "chkFinanceCosts");
    // Space checks the box, and Return then accepts the dialog from the check box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The dialog's refusal reason is printed on failure, so a rejected Enter shows why.
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << dialog->problem().toStdString();
    const RefinanceTerms terms = dialog->terms();
    EXPECT_EQ(terms.year, 2031);
    EXPECT_EQ(terms.month, 3);
    EXPECT_EQ(terms.annualRatePercent, 5.25);
    EXPECT_EQ(terms.termYears, 20);
    // Points are kept in thousandths: 1.5 becomes 1500.
    EXPECT_EQ(terms.costs.points, 1500);
    // 1500 typed becomes 1500 × 10,000; 2500.5 on the next line becomes 25,005,000.
    EXPECT_EQ(terms.costs.lenderFees, 15'000'000);
    EXPECT_EQ(terms.costs.otherCosts, 25'005'000);
    EXPECT_TRUE(terms.financeCosts);
}

TEST_F(RefinanceDialogTest, EscapeCancels)
{
    // Escape rejects and hides the dialog without validating anything.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
}

// Each field is named for a screen reader by its caption; the check box by its text.
TEST_F(RefinanceDialogTest, FieldsHaveAccessibleNames)
{
    const struct {
        const char* field;
        const char* name;
        QAccessible::Role role;
    } fields[] = {
        {"editRefinanceMonth", "Refinance in", QAccessible::EditableText},
        {"editRefinanceRate", "New rate", QAccessible::SpinBox},
        {"editRefinanceTerm", "New term", QAccessible::SpinBox},
        {"editRefinancePoints", "Points", QAccessible::SpinBox},
        {"editRefinanceLenderFees", "Lender fees", QAccessible::EditableText},
        {"editRefinanceOtherCosts", "Other closing costs", QAccessible::EditableText},
        {"chkFinanceCosts", "Add the costs to the new loan", QAccessible::CheckBox},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.field);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(Child(dialog.get(), f.field));
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->text(QAccessible::Name), QString::fromLatin1(f.name));
        EXPECT_EQ(spoken->role(), f.role);
    }
    // The rate field's description carries its unit, which is not part of its name.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Child(dialog.get(), "editRefinanceRate"))
                  ->text(QAccessible::Description),
              "%");
}

// OK refuses what cannot be refinanced: the reason below the fields, the focus and the
// reason's description on the field concerned; a change takes the reason away.
TEST_F(RefinanceDialogTest, RefusesInvalidInputWithTheReason)
{
    // The months 1/2026 and 2/2056 lie just before and just after the Feb 2026 to Jan 2056
    // payments. A fee as large as the whole loan puts the focus on the points field rather than on
    // the field typed into.
    const struct {
        const char* name;
        const char* field;
        const char* text;
        const char* focus;
        const char* reason;
    } cases[] = {
        {"beforeTheFirstPayment", "editRefinanceMonth", "1/2026", "editRefinanceMonth",
         "The refinance month must be one of the loan's payment months."},
        {"afterTheLastPayment", "editRefinanceMonth", "2/2056", "editRefinanceMonth",
         "The refinance month must be one of the loan's payment months."},
        {"costsOfTheWholeBalance", "editRefinanceLenderFees", "300000", "editRefinancePoints",
         "The refinancing costs must be less than the new loan amount."},
        {"emptyRate", "editRefinanceRate", "", "editRefinanceRate", "Enter a rate"},
        {"emptyTerm", "editRefinanceTerm", "", "editRefinanceTerm", "Enter a number of years"},
        {"monthNotRead", "editRefinanceMonth", "Smarch 2031", "editRefinanceMonth", "Enter a month and year"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting to valid terms before each case keeps the previous case's bad entry from
        // causing, or hiding, this case's refusal.
        dialog->setTerms(RefinanceTerms {2031, 2, 5.5, 25, {}, false});
        QWidget* field = Child(dialog.get(), c.field);
        field->setFocus(Qt::TabFocusReason);
        TypeInFocus(QString::fromLatin1(c.text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        // A refused OK leaves the dialog open with its result still Rejected.
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(dialog->problem(), QString::fromUtf8(c.reason));
        auto* shown = Child<QLabel>(dialog.get(), "lblRefinanceProblem");
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(shown)->text(QAccessible::Name),
                  QString::fromUtf8(c.reason));
        EXPECT_EQ(FocusName(), QString::fromLatin1(c.focus));
        QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(Child(dialog.get(), c.focus));
        // The check uses contains, not equality: the field's description may hold more than the
        // reason.
        EXPECT_TRUE(focused->text(QAccessible::Description).contains(QString::fromUtf8(c.reason)))
            << focused->text(QAccessible::Description).toStdString();
    }
    // A valid change clears the reason.
    dialog->setTerms(RefinanceTerms {2031, 2, 5.5, 25, {}, false});
    // Setting valid terms alone clears the reason; Return on the rate field then accepts.
    EXPECT_EQ(dialog->problem(), QString());
    QTest::keyClick(Child(dialog.get(), "editRefinanceRate"), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// The terms come back as they were set.
TEST_F(RefinanceDialogTest, TermsRoundTrip)
{
    // The fields are year, month, rate, term, costs as points, lender fees and other costs, and
    // whether the costs are financed. A fractional rate and odd fee amounts test that nothing is
    // rounded on the way through.
    const RefinanceTerms terms {2040, 11, 4.125, 15, {1250, 12'345'600, 500'000}, true};
    dialog->setTerms(terms);
    EXPECT_EQ(dialog->terms(), terms);
}

class RefinanceViewTest : public ::testing::Test {
protected:
    // A 25-year refinance from Feb 2031 at the given rate, with lender fees of 4,000.00
    // (40,000,000 ten-thousandths), against the 7 % loan from Current().
    RefinanceFigures Figures(double rate) const
    {
        RefinanceTerms terms {2031, 2, rate, 25, {}, false};
        terms.costs.lenderFees = 40'000'000;
        return ComputeRefinance(Current(), terms);
    }

    // The same default-constructed settings go to the view and to the expected rows, so both sides
    // format the same way.
    RegionalSettings us;
};

// A screen reader meets a table with both headers and the figures as the core writes them,
// and the sentence as a label of its own.
TEST_F(RefinanceViewTest, ATableWithHeadersAndTheSentence)
{
    RefinanceView view;
    view.resize(600, 500);
    view.show();
    // One rate is below the current 7 % and one is above; the sentence starts with "Refinancing
    // never" only at the higher rate.
    for (const double rate : {5.5, 7.5}) {
        SCOPED_TRACE(rate);
        const RefinanceFigures figures = Figures(rate);
        view.setFigures(figures, us);
        const std::vector<RefinanceRow> rows = RefinanceRows(figures, us);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view.table());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->role(), QAccessible::Table);
        QAccessibleTableInterface* cells = table->tableInterface();
        ASSERT_NE(cells, nullptr);
        ASSERT_EQ(cells->rowCount(), static_cast<int>(rows.size()));
        ASSERT_EQ(cells->columnCount(), 2);
        for (int r = 0; r < cells->rowCount(); ++r) {
            const RefinanceRow& row = rows[static_cast<std::size_t>(r)];
            // Column 0 holds the current loan's figure and column 1 the refinance figure, matching
            // the column headers checked below.
            const std::string expected[] = {row.keep.text, row.refinance.text};
            for (int c = 0; c < 2; ++c) {
                QAccessibleInterface* cell = cells->cellAt(r, c);
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), expected[c]);
                QAccessibleTableCellInterface* place = cell->tableCellInterface();
                ASSERT_NE(place, nullptr);
                const QStringList column = HeaderNames(place->columnHeaderCells());
                ASSERT_EQ(column.size(), 1);
                EXPECT_EQ(column.front(), c == 0 ? "Keep current loan" : "Refinance");
                const QStringList rowHeader = HeaderNames(place->rowHeaderCells());
                ASSERT_EQ(rowHeader.size(), 1);
                EXPECT_EQ(rowHeader.front().toStdString(), row.caption);
            }
        }
        const QString sentence = QString::fromStdString(RefinanceText(figures, us));
        EXPECT_EQ(view.sentence()->text(), sentence);
        EXPECT_TRUE(view.sentence()->isVisible());
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(view.sentence());
        EXPECT_EQ(spoken->role(), QAccessible::StaticText);
        EXPECT_EQ(spoken->text(QAccessible::Name), sentence);
        EXPECT_EQ(sentence.startsWith("Refinancing never"), rate > 7);
    }
    // clear empties the model and hides the sentence.
    view.clear();
    EXPECT_EQ(view.table()->model()->rowCount(), 0);
    EXPECT_FALSE(view.sentence()->isVisible());
}

// The monthly difference and the savings read in words in the window, also in a locale
// that brackets negative amounts: "($261.76)" would say a lower payment is a loss.
TEST_F(RefinanceViewTest, DifferencesReadInWords)
{
    struct Case {
        double rate;
        const char* difference;
        const char* savings;
    };
    // The US-locale settings format negatives in brackets, as the ASSERT confirms, so the view
    // must not use that format for differences.
    const RegionalSettings accounting =
        RegionalSettingsFromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_EQ(FormatCents(-26'176, accounting), "($261.76)");
    RefinanceView view;
    view.show();
    // At 5.5 % the payment falls by 261.76 and the loan saves money; at 7.5 % the payment rises
    // and the loan costs more.
    for (const Case& c : {Case {5.5, "lower by $261.76", "saves $74,526.96"},
                          Case {7.5, "higher by $90.96", "costs $31,289.48 more"}}) {
        SCOPED_TRACE(c.rate);
        view.setFigures(Figures(c.rate), accounting);
        QAccessibleTableInterface* cells =
            QAccessible::queryAccessibleInterface(view.table())->tableInterface();
        ASSERT_NE(cells, nullptr);
        std::map<std::string, std::string> refinance;
        for (int r = 0; r < cells->rowCount(); ++r) {
            // Only the refinance column is read; each row's figure is keyed by its row header so
            // rows can be looked up by caption.
            QAccessibleInterface* cell = cells->cellAt(r, 1);
            const QStringList header = HeaderNames(cell->tableCellInterface()->rowHeaderCells());
            ASSERT_EQ(header.size(), 1);
            refinance[header.front().toStdString()] = cell->text(QAccessible::Name).toStdString();
            EXPECT_FALSE(cell->text(QAccessible::Name).contains('(')) << header.front().toStdString();
        }
        EXPECT_EQ(refinance["Monthly difference"], c.difference);
        EXPECT_EQ(refinance["Savings"], c.savings);
    }
}

// The lower of a row stands out in bold.
TEST_F(RefinanceViewTest, TheLowerOfARowIsBold)
{
    RefinanceView view;
    const RefinanceFigures figures = Figures(5.5);
    view.setFigures(figures, us);
    const std::vector<RefinanceRow> rows = RefinanceRows(figures, us);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const RefinanceRow& row = rows[static_cast<std::size_t>(r)];
        const QAbstractItemModel* model = view.table()->model();
        // A cell is bold exactly when the core marks that side of the row as best, checked for
        // both columns.
        EXPECT_EQ(model->index(r, 0).data(Qt::FontRole).value<QFont>().bold(), row.keep.best) << row.caption;
        EXPECT_EQ(model->index(r, 1).data(Qt::FontRole).value<QFont>().bold(), row.refinance.best)
            << row.caption;
    }
}

} // namespace
} // namespace fendrel::test
