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

    // A change to `rate` in the month `monthsAfterStart` months after the loan's start.
    RateChange MonthAfterStart(int monthsAfterStart, double rate) const
    {
        const Date month = AddMonths(shown().startDate, monthsAfterStart);
        return {month.year, month.month, rate};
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

// "Adjustable rate…" by keyboard: the dialog's settings become the loan's preset, listed
// first, with its adjustments as the preset expands them from the loan's rate, start and
// term, marked as such; the user's own entries stay. The dialog reopens with the last
// settings, "Worst case" leaving the assumed rate out.
TEST_F(RateChangesWindowTest, ThePresetDialogSetsThePreset)
{
    OpenWithGroup();
    AddByKeyboard(12, "5"); // an entry of the user's own: it stays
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

    const AdjustableRate preset {5, 12, 9.5, 2, 1, 5, false};
    EXPECT_EQ(shown().adjustableRate, preset);
    ASSERT_EQ(shown().rateChanges.size(), 1u);
    EXPECT_EQ(shown().rateChanges[0].annualRatePercent, 5);
    EXPECT_EQ(group()->adjustableRate(), preset);
    // From the 5 % the entry set: 7, 8, 9, 9.5, from the 61st period on.
    EXPECT_EQ(ListTexts(),
              (QStringList {"Adjustable 5/12, caps 2/1/5, to 9.5%", MonthText(12) + "  5%",
                            MonthText(61) + "  7%  (adjustable)", MonthText(73) + "  8%  (adjustable)",
                            MonthText(85) + "  9%  (adjustable)", MonthText(97) + "  9.5%  (adjustable)"}));
    EXPECT_TRUE(list()->item(2)->font().italic());
    EXPECT_EQ(ShownSummaryCaptions(), QStringList {"Highest payment:"});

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
    EXPECT_EQ(shown().adjustableRate, worstCase);
    EXPECT_EQ(ListTexts().at(0), "Adjustable 5/12, caps 2/1/5, worst case");
    EXPECT_EQ(ListTexts().last(), MonthText(109) + "  11%  (adjustable)")
        << "5 % + 2, then 1 a year, to 6 % + 5";

    // Escape leaves the preset as it was.
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(shown().adjustableRate, worstCase);
    EXPECT_EQ(ShownErrors(), QStringList {});
}

// The preset's adjustments follow every edit of the loan's rate, start date and term, in the
// list and in the schedule, as the same loan entered afresh has them: 2 points at first,
// 5 over the life of the loan, never before the fixed period ends.
TEST_F(RateChangesWindowTest, AdjustmentsFollowTheRateStartAndTerm)
{
    OpenWithGroup();
    const AdjustableRate worst {5, 12, 0, 2, 2, 5, true};
    group()->setRateChanges({}, worst);
    Type("editInterest", "6.5"); // one recalculation with the preset in
    ASSERT_EQ(shown().adjustableRate, worst);
    auto* grid = Find<PaymentScheduleView>("PaymentSchedule");
    const auto rateIn = [grid](int period) {
        return grid->model()->index(period - 1, kRateColumn).data().toString();
    };
    const auto steps = [this] {
        const LoanParameters& loan = shown();
        return ExpandAdjustableRate(*loan.adjustableRate, loan.annualRatePercent, loan.startDate,
                                    loan.termYears);
    };
    EXPECT_EQ(rateIn(60), "6.5%");
    EXPECT_EQ(rateIn(61), "8.5%");
    EXPECT_EQ(rateIn(85), "11.5%");

    // The case: 3 % rises to 5 % at the first adjustment, 8 % at most.
    Type("editInterest", "3");
    ASSERT_EQ(shown().annualRatePercent, 3);
    EXPECT_EQ(
        steps(),
        (std::vector<RateChange> {MonthAfterStart(61, 5), MonthAfterStart(73, 7), MonthAfterStart(85, 8)}));
    EXPECT_EQ(ListTexts(),
              (QStringList {"Adjustable 5/12, caps 2/2/5, worst case", MonthText(61) + "  5%  (adjustable)",
                            MonthText(73) + "  7%  (adjustable)", MonthText(85) + "  8%  (adjustable)"}));
    EXPECT_EQ(rateIn(60), "3%");
    EXPECT_EQ(rateIn(61), "5%");
    EXPECT_EQ(rateIn(360), "8%");

    // A start 17 months earlier: the first adjustment is still the 61st period.
    auto* date = Find<MonthYearDateEdit>("editDate");
    date->setFocus(Qt::TabFocusReason);
    QTest::keyClick(date, Qt::Key_PageDown);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(date, Qt::Key_Down);
    ASSERT_EQ(ListTexts().at(1), MonthText(61) + "  5%  (adjustable)");
    EXPECT_EQ(steps().front(), MonthAfterStart(61, 5));
    EXPECT_EQ(rateIn(60), "3%");
    EXPECT_EQ(rateIn(61), "5%");

    // Six years: one adjustment is left.
    Type("editTerm", "6");
    QTest::keyClick(Find("editTerm"), Qt::Key_Tab);
    ASSERT_EQ(shown().termYears, 6);
    EXPECT_EQ(
        ListTexts(),
        (QStringList {"Adjustable 5/12, caps 2/2/5, worst case", MonthText(61) + "  5%  (adjustable)"}));
    EXPECT_EQ(rateIn(72), "5%");

    // Each state equals the same loan entered afresh.
    LoanParameters fresh = inputs::Defaults(shown().startDate);
    fresh.amount = shown().amount;
    fresh.annualRatePercent = 3;
    fresh.termYears = 6;
    fresh.adjustableRate = worst;
    EXPECT_EQ(shown(), fresh);
    const LoanViewModel& window = *form->currentViewModel();
    const LoanViewModel afresh(fresh, window.settings());
    ASSERT_EQ(afresh.rowCount(), window.rowCount());
    for (int row = 0; row < afresh.rowCount(); ++row)
        for (int column = 0; column <= kRateColumn; ++column)
            ASSERT_EQ(afresh.cellText(row, column), window.cellText(row, column)) << row << ", " << column;
    EXPECT_EQ(ShownErrors(), QStringList {});
}

// An adjustment is no entry: Delete on it changes nothing. An entry in its month takes its
// place and the next adjustment steps from the entry. Delete on the preset's line removes the
// preset with its adjustments; the entries stay.
TEST_F(RateChangesWindowTest, RemovingThePresetRemovesItsAdjustments)
{
    OpenWithGroup();
    group()->setRateChanges({}, AdjustableRate {5, 12, 0, 2, 2, 5, true});
    Type("editInterest", "6");
    ASSERT_EQ(ListTexts().size(), 4); // 8, 10, 11
    list()->setFocus(Qt::TabFocusReason);
    list()->setCurrentRow(1);
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_EQ(ListTexts().size(), 4);
    EXPECT_TRUE(shown().rateChanges.empty());

    AddByKeyboard(61, "7");
    EXPECT_EQ(ListTexts(),
              (QStringList {"Adjustable 5/12, caps 2/2/5, worst case", MonthText(61) + "  7%",
                            MonthText(73) + "  9%  (adjustable)", MonthText(85) + "  11%  (adjustable)"}));
    EXPECT_EQ(shown().rateChanges.size(), 1u);

    list()->setFocus(Qt::TabFocusReason);
    list()->setCurrentRow(0);
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_EQ(ListTexts(), QStringList {MonthText(61) + "  7%"});
    EXPECT_EQ(shown().adjustableRate, std::nullopt);
    EXPECT_EQ(shown().rateChanges.size(), 1u);
    EXPECT_EQ(EffectiveRateChanges(shown()), shown().rateChanges);
    EXPECT_EQ(ShownErrors(), QStringList {});
}

} // namespace
} // namespace fendrel::test
