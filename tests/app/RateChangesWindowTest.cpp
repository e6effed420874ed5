#include "WindowTestSupport.h"

#include "AdjustableRateDialog.h"
#include "DecimalSpinEdit.h"
#include "DisplayFormat.h"
#include "LoanViewModel.h"
#include "MonthYearDateEdit.h"
#include "PaymentScheduleView.h"
#include "RateChanges.h"
#include "RateChangesGroup.h"
#include "RepaymentChart.h"
#include "SummaryPanel.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QScreen>
#include <QTest>

namespace fendrel::test {
namespace {

class RateChangesWindowTest : public MainFormTest {
protected:
    RateChangesGroup* group() const { return Find<RateChangesGroup>("grpRateChanges"); }
    QListWidget* list() const { return Find<QListWidget>("lstRateChanges"); }
    const LoanParameters& shown() const { return form->currentViewModel()->parameters(); }

    // 200,000 at 6 % for 30 years from the first of next month, the group open.
    void OpenWithGroup()
    {
        Open();
        Type("editAmount", "200000");
        Type("editInterest", "6");
        QWidget* toggle = Find("btnRateChangesToggle");
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Space);
        ASSERT_TRUE(group()->isExpanded());
    }

    void Type(const char* control, const QString& text)
    {
        QWidget* edit = Find(control);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    // Month `months` after the loan's start, at `rate`, added with Enter in the rate field.
    void AddByKeyboard(int months, const char* rate)
    {
        const Date start = shown().startDate;
        Find<MonthYearDateEdit>("editRateChangeDate")
            ->setDate(QDate(start.year, start.month, 1).addMonths(months));
        Type("editRateChangeRate", QString::fromLatin1(rate));
        QTest::keyClick(Find("editRateChangeRate"), Qt::Key_Return);
    }

    QStringList ListTexts() const
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->item(i)->text();
        return texts;
    }

    QString MonthText(int monthsAfterStart) const
    {
        const Date start = shown().startDate;
        return QLocale().toString(QDate(start.year, start.month, 1).addMonths(monthsAfterStart),
                                  QStringLiteral("MMM yyyy"));
    }

    // The captions of the extra-payment lines that show.
    QStringList ShownSummaryCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < SummaryPanel::kExtraLineCount; ++i) {
            const auto* caption =
                Find<QLabel>(QStringLiteral("lblExtraSummaryCaption%1").arg(i).toLatin1().constData());
            if (caption->isVisible())
                captions << caption->text();
        }
        return captions;
    }
};

TEST_F(RateChangesWindowTest, StartsCollapsedAndTabWalksItsControls)
{
    Open();
    EXPECT_FALSE(group()->isExpanded()) << "empty, so collapsed";
    EXPECT_EQ(group()->height(), ExplorerGroup::kCaptionHeight);
    Find("btnCostsToggle")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Find("btnRateChangesToggle"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(group()->isExpanded());
    EXPECT_EQ(group()->height(), RateChangesGroup::kExpandedHeight);
    const char* const order[] = {"editRateChangeDate",  "editRateChangeRate", "btnRateChangeAdd",
                                 "btnRateChangeRemove", "lstRateChanges",     "btnAdjustableRate"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* control = Find(name);
        EXPECT_TRUE(control == QApplication::focusWidget()
                    || control->isAncestorOf(QApplication::focusWidget()))
            << name;
        // Inside the open group, at its own height, and named for a screen reader.
        const QRect inGroup(control->mapTo(group(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(group()->rect().contains(inGroup)) << name;
        if (control != list()) {
            EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name;
        }
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty())
            << name;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find("PaymentSchedule"));
}

// Entries by keyboard, listed by month; a second entry for a month replaces the first; those
// the schedule does not apply are marked; Delete removes. Every change recalculates.
TEST_F(RateChangesWindowTest, EntriesAddReplaceMarkAndRemoveByKeyboard)
{
    OpenWithGroup();
    const QString plainPayment = Text("lblPaymentValue");
    auto* grid = Find<PaymentScheduleView>("PaymentSchedule");
    auto* chart = Find<RepaymentChart>("PaymentChart");
    EXPECT_EQ(ShownSummaryCaptions(), QStringList {});
    EXPECT_TRUE(grid->isColumnHidden(kRateColumn));
    EXPECT_FALSE(chart->sePayment()->isVisible());
    AddByKeyboard(60, "8");
    // The grid's "Rate" column and the chart's payment line come with the first change.
    EXPECT_FALSE(grid->isColumnHidden(kRateColumn));
    EXPECT_EQ(grid->model()->index(58, kRateColumn).data().toString(), "6%");
    EXPECT_EQ(grid->model()->index(59, kRateColumn).data().toString(), "8%");
    EXPECT_TRUE(chart->sePayment()->isVisible());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(chart)
                    ->text(QAccessible::Description)
                    .contains(QStringLiteral("; the principal and interest payment changes once, from ")));
    ASSERT_EQ(shown().rateChanges.size(), 1u);
    EXPECT_EQ(shown().rateChanges[0].annualRatePercent, 8);
    EXPECT_EQ(Text("lblPaymentValue"), plainPayment) << "the first period's payment";
    EXPECT_EQ(ShownSummaryCaptions(), QStringList {"Highest payment:"});
    EXPECT_TRUE(Text("lblExtraSummaryValue0").endsWith(" in " + MonthText(60)))
        << Text("lblExtraSummaryValue0").toStdString();

    AddByKeyboard(24, "7.125");
    AddByKeyboard(60, "8.5"); // the same month: replaces the 8 %
    AddByKeyboard(1, "9");    // the first period: ignored
    AddByKeyboard(-3, "9");   // before the start: ignored
    AddByKeyboard(400, "9");  // after the last period: ignored
    EXPECT_EQ(ListTexts(),
              (QStringList {MonthText(-3) + "  9%  (ignored)", MonthText(1) + "  9%  (ignored)",
                            MonthText(24) + "  7.125%", MonthText(60) + "  8.5%",
                            MonthText(400) + "  9%  (ignored)"}));
    ASSERT_EQ(shown().rateChanges.size(), 5u);
    EXPECT_EQ(shown().rateChanges[3].annualRatePercent, 8.5);
    EXPECT_EQ(form->currentViewModel()->schedule().rateSteps.size(), 2u);

    list()->setFocus(Qt::TabFocusReason);
    list()->setCurrentRow(3);
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_EQ(shown().rateChanges.size(), 4u);
    EXPECT_EQ(list()->currentRow(), 3);
    EXPECT_EQ(form->currentViewModel()->schedule().rateSteps.size(), 1u);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_TRUE(shown().rateChanges.empty());
    EXPECT_EQ(ShownSummaryCaptions(), QStringList {});
    EXPECT_TRUE(grid->isColumnHidden(kRateColumn));
    EXPECT_FALSE(chart->sePayment()->isVisible());
    QTest::keyClick(list(), Qt::Key_Delete); // nothing left: nothing happens
    EXPECT_EQ(ShownErrors(), QStringList {});
}

// The later of two entries for one month wins when a loan's list is set; "New" empties it.
TEST_F(RateChangesWindowTest, SetterKeepsTheLaterOfAMonthAndNewEmpties)
{
    Open();
    const Date start = form->currentViewModel()->parameters().startDate;
    const Date inFiveYears = AddMonths({start.year, start.month, 1}, 60);
    AdjustableRate preset;
    preset.fixedYears = 7;
    group()->setRateChanges(
        {{inFiveYears.year, inFiveYears.month, 8}, {inFiveYears.year, inFiveYears.month, 7}}, preset);
    EXPECT_TRUE(group()->isExpanded());
    ASSERT_EQ(group()->rateChanges().size(), 1u);
    EXPECT_EQ(group()->rateChanges()[0].annualRatePercent, 7);
    EXPECT_EQ(group()->adjustableRate(), preset);
    form->resetInputs();
    EXPECT_TRUE(group()->rateChanges().empty());
    EXPECT_EQ(group()->adjustableRate(), std::nullopt);
    EXPECT_FALSE(group()->isExpanded());
}

// "Adjustable rate…" by keyboard: the dialog's settings fill the list as the preset expands
// them from the loan's rate, start and term; the list stays editable; the dialog reopens
// with the last settings, "Worst case" leaving the assumed rate out.
TEST_F(RateChangesWindowTest, ThePresetDialogFillsTheList)
{
    OpenWithGroup();
    AddByKeyboard(12, "5"); // replaced by the preset
    QWidget* button = Find("btnAdjustableRate");
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    AdjustableRateDialog* dialog = group()->dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->settings().assumedRatePercent, 6) << "the loan's rate until one is chosen";
    // It fits the smallest screen, 1366x768 at 150 %.
    const QSize smallest = TestScreen(QStringLiteral("Laptop150"))->availableGeometry().size();
    EXPECT_LE(dialog->sizeHint().width(), smallest.width());
    EXPECT_LE(dialog->sizeHint().height(), smallest.height());
    const auto type = [dialog](const char* name, const char* text) {
        QWidget* edit = dialog->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(edit, nullptr) << name;
        EXPECT_FALSE(edit->accessibleName().isEmpty()) << name;
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromLatin1(text));
    };
    type("editFixedYears", "5");
    type("editAdjustEvery", "12");
    type("editAssumedRate", "9.5");
    type("editFirstCap", "2");
    type("editPeriodicCap", "1");
    type("editLifetimeCap", "5");
    QTest::keyClick(dialog->findChild<QWidget*>("editLifetimeCap"), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());

    const LoanParameters& loan = shown();
    const AdjustableRate preset {5, 12, 9.5, 2, 1, 5, false};
    const std::vector<RateChange> expected =
        ExpandAdjustableRate(preset, 6, loan.startDate, loan.termYears); // 8, 9, 9.5
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(loan.rateChanges, expected);
    EXPECT_EQ(list()->count(), 3);
    EXPECT_EQ(group()->adjustableRate(), preset);
    EXPECT_EQ(ShownSummaryCaptions(), QStringList {"Highest payment:"});

    // Still editable: one removed by keyboard.
    list()->setFocus(Qt::TabFocusReason);
    list()->setCurrentRow(2);
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_EQ(shown().rateChanges.size(), 2u);

    // Reopened with the last settings; the worst case disables the assumed rate.
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->settings(), preset);
    auto* worst = dialog->findChild<QCheckBox*>("chkWorstCase");
    worst->setFocus(Qt::TabFocusReason);
    QTest::keyClick(worst, Qt::Key_Space);
    EXPECT_FALSE(dialog->findChild<QWidget*>("editAssumedRate")->isEnabled());
    QTest::keyClick(worst, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    AdjustableRate worstCase = preset;
    worstCase.worstCase = true;
    EXPECT_EQ(shown().rateChanges, ExpandAdjustableRate(worstCase, 6, loan.startDate, loan.termYears));
    EXPECT_EQ(shown().rateChanges.back().annualRatePercent, 11);

    // Escape leaves the list as it was.
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(shown().rateChanges, ExpandAdjustableRate(worstCase, 6, loan.startDate, loan.termYears));
    EXPECT_EQ(ShownErrors(), QStringList {});
}

} // namespace
} // namespace fendrel::test
