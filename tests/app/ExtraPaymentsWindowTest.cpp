#include "WindowTestSupport.h"

#include "CostsGroup.h"
#include "CurrencyEdit.h"
#include "DesignColours.h"
#include "DisplayFormat.h"
#include "ExtraPaymentsGroup.h"
#include "LoanViewModel.h"
#include "MonthYearDateEdit.h"
#include "PaymentScheduleView.h"
#include "RepaymentChart.h"
#include "SummaryPanel.h"
#include "SummaryPie.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>

#include <functional>

namespace fendrel::test {
namespace {

class ExtraPaymentsWindowTest : public MainFormTest {
protected:
    ExtraPaymentsGroup* group() const { return Find<ExtraPaymentsGroup>("grpExtras"); }
    const ExtraPayments& shownExtras() const { return form->currentViewModel()->parameters().extras; }

    const LoanCosts& shownCosts() const { return form->currentViewModel()->parameters().costs; }

    void Expand(const char* toggleName = "btnExtrasToggle")
    {
        QWidget* toggle = Find(toggleName);
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Space);
        ASSERT_TRUE(toggle->property("checked").toBool());
    }

    // 200,000 at 6 % for 30 years without tax or PMI, the costs group open.
    void OpenForCosts()
    {
        Open();
        Type("editAmount", "200000");
        Type("editInterest", "6");
        Type("editTax", "0");
        Type("editPMI", "0");
        Expand("btnCostsToggle");
    }

    void Type(const char* control, const char* text)
    {
        QWidget* edit = Find(control);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }

    // The extra-payment lines, or with "Cost" the cost lines, that show.
    QStringList ShownSummaryLines(const char* kind = "Extra", int count = SummaryPanel::kExtraLineCount) const
    {
        QStringList lines;
        for (int i = 0; i < count; ++i) {
            const auto* caption = Find<QLabel>(QStringLiteral("lbl%1SummaryCaption%2")
                                                   .arg(QLatin1String(kind))
                                                   .arg(i)
                                                   .toLatin1()
                                                   .constData());
            const auto* value = Find<QLabel>(
                QStringLiteral("lbl%1SummaryValue%2").arg(QLatin1String(kind)).arg(i).toLatin1().constData());
            EXPECT_EQ(caption->isVisible(), value->isVisible());
            // A screen reader meets the value named by its caption, the figure as its
            // description, as on the six lines above.
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(value));
            EXPECT_EQ(spoken->text(QAccessible::Description), value->text());
            EXPECT_EQ(spoken->text(QAccessible::Name),
                      caption->isVisible() ? caption->text().chopped(1) : QString());
            if (caption->isVisible()) {
                EXPECT_TRUE(caption->text().endsWith(u':')) << caption->text().toStdString();
                EXPECT_FALSE(value->text().isEmpty());
                lines << caption->text();
            }
        }
        return lines;
    }
};

TEST_F(ExtraPaymentsWindowTest, EachInputRecalculatesAsItIsTyped)
{
    struct Case {
        const char* name;
        const char* control;
        const char* text;
        std::function<bool(const ExtraPayments&)> reached;
    };
    const Case cases[] = {
        {"monthly", "editExtraMonthly", "100", [](const ExtraPayments& e) { return e.monthly == 1'000'000; }},
        {"yearly", "editExtraYearly", "1200", [](const ExtraPayments& e) { return e.yearly == 12'000'000; }},
        {"homeValue", "editHomeValue", "300000",
         [](const ExtraPayments& e) { return e.homeValue == 3'000'000'000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Expand();
        const QString payoffBefore = Text("lblDateValue");
        const QString pmiBefore = Text("lblPMIValue");
        Type(c.control, c.text);
        EXPECT_TRUE(c.reached(shownExtras()));
        EXPECT_TRUE(Text("lblDateValue") != payoffBefore || Text("lblPMIValue") != pmiBefore);
        Close();
    }
}

// The yearly extra's month shows the start month until the user picks one.
TEST_F(ExtraPaymentsWindowTest, YearlyMonthFollowsTheStartUntilChosen)
{
    Open();
    Expand();
    auto* month = Find<QComboBox>("cbExtraMonth");
    EXPECT_EQ(month->currentIndex() + 1, QDate::currentDate().month());
    Type("editExtraYearly", "1000");
    EXPECT_EQ(shownExtras().yearlyMonth, 0);
    month->setFocus(Qt::TabFocusReason);
    const int picked = month->currentIndex() == 11 ? 10 : month->currentIndex() + 1;
    QTest::keyClick(month, month->currentIndex() == 11 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(shownExtras().yearlyMonth, picked + 1);
}

TEST_F(ExtraPaymentsWindowTest, GroupCollapsesAndExpandsWithTheKeyboard)
{
    Open();
    EXPECT_FALSE(group()->isExpanded()) << "empty, so collapsed";
    EXPECT_EQ(group()->height(), ExplorerGroup::kCaptionHeight);
    EXPECT_FALSE(Find("editExtraMonthly")->isVisible());
    // Tab from the last of the six inputs reaches the group's button.
    Find("editPMI")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Find("btnExtrasToggle"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(group()->isExpanded());
    EXPECT_EQ(group()->height(), ExtraPaymentsGroup::kExpandedHeight);
    EXPECT_TRUE(Find("editExtraMonthly")->isVisible());
    // Every input fits inside the expanded group, none squeezed below its own height (the
    // list scrolls, so only it may be lower).
    for (const char* name :
         {"editExtraMonthly", "editExtraYearly", "cbExtraMonth", "editOneTimeDate", "editOneTimeAmount",
          "btnOneTimeAdd", "btnOneTimeRemove", "lstOneTime", "editHomeValue"}) {
        const QWidget* input = Find(name);
        const QRect inGroup(input->mapTo(group(), QPoint(0, 0)), input->size());
        EXPECT_TRUE(group()->rect().contains(inGroup)) << name;
        if (input != Find("lstOneTime")) {
            EXPECT_GE(input->height(), input->minimumSizeHint().height()) << name;
        }
    }
    QTest::keyClick(Find("btnExtrasToggle"), Qt::Key_Return);
    EXPECT_FALSE(group()->isExpanded());
    EXPECT_EQ(group()->height(), ExplorerGroup::kCaptionHeight);
    // The content group takes what the others leave.
    const QWidget* content = Find("grpContent");
    EXPECT_EQ(content->y() - (group()->y() + group()->height()),
              4 + ExplorerGroup::kCaptionHeight + 4 + ExplorerGroup::kCaptionHeight + 4
                  + Find("grpSummary")->height() + 4);
}

TEST_F(ExtraPaymentsWindowTest, OneTimeListAddsAndRemovesByKeyboard)
{
    Open();
    Expand();
    auto* list = Find<QListWidget>("lstOneTime");
    auto* date = Find<MonthYearDateEdit>("editOneTimeDate");
    const QDate start = QDate::currentDate();
    const struct {
        QDate month;
        const char* amount;
        bool ignored;
    } payments[] = {
        {start.addMonths(24), "5000", false},
        {start.addMonths(24), "2500", false},
        {start.addYears(-1), "100", true}, // before the first period
        {start.addYears(40), "100", true}, // after the last
    };
    for (const auto& p : payments) {
        date->setDate(p.month);
        Type("editOneTimeAmount", p.amount);
        QTest::keyClick(Find("editOneTimeAmount"), Qt::Key_Return);
    }
    ASSERT_EQ(list->count(), 4);
    ASSERT_EQ(shownExtras().oneTime.size(), 4u);
    EXPECT_EQ(Find<CurrencyEdit>("editOneTimeAmount")->value(), 0) << "ready for the next one";
    // Listed by month: the early one first, the late one last.
    EXPECT_TRUE(list->item(0)->text().contains(QStringLiteral("(ignored)")));
    EXPECT_FALSE(list->item(1)->text().contains(QStringLiteral("(ignored)")));
    EXPECT_FALSE(list->item(2)->text().contains(QStringLiteral("(ignored)")));
    EXPECT_TRUE(list->item(3)->text().contains(QStringLiteral("(ignored)")));
    EXPECT_EQ(list->item(1)->text(),
              QLocale().toString(start.addMonths(24), QStringLiteral("MMM yyyy")) + "  $5,000.00");
    EXPECT_EQ(FormatMoney(form->currentViewModel()->schedule().totalExtra, RegionalSettings {}), "$7,500.00");

    list->setFocus(Qt::TabFocusReason);
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(shownExtras().oneTime.size(), 3u);
    EXPECT_EQ(list->currentRow(), 1);
    QTest::keyClick(list, Qt::Key_Delete);
    QTest::keyClick(list, Qt::Key_Delete);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(shownExtras().oneTime.empty());
    QTest::keyClick(list, Qt::Key_Delete); // nothing left: nothing happens
}

TEST_F(ExtraPaymentsWindowTest, SummaryLinesGridAndChartsFollowTheExtras)
{
    Open();
    EXPECT_EQ(ShownSummaryLines(), QStringList {});
    const int plainSummaryHeight = Find("grpSummary")->height();
    auto* grid = Find<PaymentScheduleView>("PaymentSchedule");
    auto* chart = Find<RepaymentChart>("PaymentChart");
    auto* pie = Find<SummaryPie>("chTotal");
    EXPECT_TRUE(grid->isColumnHidden(kExtraPaidColumn));

    Expand();
    Type("editExtraMonthly", "500");
    EXPECT_EQ(ShownSummaryLines(), (QStringList {"Extra payments:", "Interest saved:", "Time saved:"}));
    EXPECT_EQ(Find("grpSummary")->height(), plainSummaryHeight + 3 * TMainForm::kSummaryLineHeight);
    EXPECT_FALSE(grid->isColumnHidden(kExtraPaidColumn));
    EXPECT_EQ(grid->model()->index(0, kExtraPaidColumn).data().toString(), "$500.00");
    EXPECT_TRUE(chart->seInterestWithoutExtras()->isVisible());
    EXPECT_EQ(chart->seInterestWithoutExtras()->count(), 361);
    EXPECT_LT(chart->seInterest()->count(), 361);
    EXPECT_EQ(pie->sePie()->count(), 5);
    // A screen reader hears the dashed line's end and the extra slice too.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(chart)
                    ->text(QAccessible::Description)
                    .endsWith(QStringLiteral("; interest without extra payments $318,861.22")));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(pie)
                    ->text(QAccessible::Description)
                    .contains(QStringLiteral("; Extra $")));

    Type("editHomeValue", "300000");
    EXPECT_EQ(ShownSummaryLines(),
              (QStringList {"Extra payments:", "Interest saved:", "Time saved:", "PMI ends:"}));
    Type("editExtraMonthly", "0");
    EXPECT_EQ(ShownSummaryLines(), QStringList {"PMI ends:"});
    EXPECT_TRUE(grid->isColumnHidden(kExtraPaidColumn));
    EXPECT_FALSE(chart->seInterestWithoutExtras()->isVisible());
    EXPECT_EQ(pie->sePie()->count(), 4);

    // "New" empties and collapses the group and drops the lines.
    form->resetInputs();
    EXPECT_EQ(ShownSummaryLines(), QStringList {});
    EXPECT_FALSE(group()->isExpanded());
    EXPECT_FALSE(shownExtras().Used());
    EXPECT_EQ(Find("grpSummary")->height(), plainSummaryHeight);
}

TEST_F(ExtraPaymentsWindowTest, EachCostRecalculatesAsItIsTyped)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> typed;
        LoanCosts reached;
        const char* apr; // empty: not checked
    };
    const Case cases[] = {
        {"points", {{"editPoints", "1"}}, {1000, 0, 0}, ""},
        {"pointsToThreeDecimals", {{"editPoints", "1.1255"}}, {1125, 0, 0}, ""}, // the fourth is refused
        {"lenderFees", {{"editLenderFees", "1500"}}, {0, 15'000'000, 0}, ""},
        // Not a finance charge: the APR stays the note rate.
        {"otherCosts", {{"editOtherCosts", "2500"}}, {0, 0, 25'000'000}, "6.000%"},
        // The disclosure's worked loan: amount financed 196,500.00.
        {"pointAndFees", {{"editPoints", "1"}, {"editLenderFees", "1500"}}, {1000, 15'000'000, 0}, "6.165%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenForCosts();
        const int plainSummaryHeight = Find("grpSummary")->height();
        EXPECT_EQ(ShownSummaryLines("Cost", SummaryPanel::kCostLineCount), QStringList {});
        for (const auto& [control, text] : c.typed)
            Type(control, text);
        EXPECT_EQ(shownCosts().points, c.reached.points);
        EXPECT_EQ(shownCosts().lenderFees, c.reached.lenderFees);
        EXPECT_EQ(shownCosts().otherCosts, c.reached.otherCosts);
        const QStringList lines = ShownSummaryLines("Cost", SummaryPanel::kCostLineCount);
        EXPECT_EQ(lines,
                  (QStringList {"APR:", "Finance charge:", "Amount financed:", "Total of payments:",
                                "Total interest percentage:", "Closing costs:"}));
        EXPECT_EQ(Find("grpSummary")->height(), plainSummaryHeight + 6 * TMainForm::kSummaryLineHeight);
        if (*c.apr) {
            EXPECT_EQ(Text("lblCostSummaryValue0"), QString::fromLatin1(c.apr));
        }
        // Back to nothing: the lines go and the group shrinks again.
        for (const auto& [control, text] : c.typed)
            Type(control, "0");
        EXPECT_EQ(ShownSummaryLines("Cost", SummaryPanel::kCostLineCount), QStringList {});
        EXPECT_EQ(Find("grpSummary")->height(), plainSummaryHeight);
        EXPECT_EQ(ShownErrors(), QStringList {});
        Close();
    }
}

// Cash to close follows the extra-payment lines' home value; "New" empties the costs.
TEST_F(ExtraPaymentsWindowTest, CostLinesFollowTheHomeValueAndNew)
{
    OpenForCosts();
    Type("editOtherCosts", "2500");
    Expand();
    Type("editHomeValue", "250000");
    EXPECT_EQ(ShownSummaryLines(), QStringList {"PMI ends:"});
    EXPECT_EQ(ShownSummaryLines("Cost", SummaryPanel::kCostLineCount),
              (QStringList {"APR:", "Finance charge:", "Amount financed:", "Total of payments:",
                            "Total interest percentage:", "Closing costs:", "Cash to close:"}));
    EXPECT_EQ(Text("lblCostSummaryValue6"), "$52,500.00");
    form->resetInputs();
    EXPECT_EQ(ShownSummaryLines("Cost", SummaryPanel::kCostLineCount), QStringList {});
    EXPECT_FALSE(shownCosts().Used());
    EXPECT_FALSE(Find<CostsGroup>("grpCosts")->isExpanded());
    EXPECT_EQ(Find<CurrencyEdit>("editOtherCosts")->value(), 0);
}

// Points and fees that leave nothing financed are an invalid input: the message shows, and
// the window goes on with the next keystroke.
TEST_F(ExtraPaymentsWindowTest, CostsThatLeaveNothingFinancedAreRefusedAndTheWindowGoesOn)
{
    OpenForCosts();
    ClearShownErrors();
    Type("editLenderFees", "200000");
    EXPECT_EQ(ShownErrors(), QStringList {"The points and lender fees must be less than the loan amount"});
    ClearShownErrors();
    Type("editLenderFees", "1500");
    EXPECT_EQ(ShownErrors(), QStringList {});
    EXPECT_EQ(shownCosts().lenderFees, 15'000'000);
    EXPECT_EQ(ShownSummaryLines("Cost", SummaryPanel::kCostLineCount).size(), 6);
}

// Under the same loan with extras, the borrower asking at 80 % of the value ends PMI before
// the automatic end at 78 % of the original schedule; the choice is made by keyboard.
TEST_F(ExtraPaymentsWindowTest, PmiEndsChoiceByKeyboard)
{
    Open();
    Expand();
    Type("editExtraMonthly", "500");
    Type("editHomeValue", "300000");
    ASSERT_EQ(ShownSummaryLines().last(), "PMI ends:");
    const QString automatic = Text("lblExtraSummaryValue3");
    auto* rule = Find<QComboBox>("cbPmiEnds");
    EXPECT_EQ(rule->currentText(), "automatically (78 % of value, original schedule)");
    // On Linux a combo box's name is its text; a screen reader names it by its label.
    const auto labels = QAccessible::queryAccessibleInterface(rule)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), "PMI ends");
    rule->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rule, Qt::Key_Down);
    EXPECT_EQ(rule->currentText(), "on request (80 % of value, actual balance)");
    EXPECT_EQ(shownExtras().pmiEnds, PmiTermination::BorrowerRequested);
    const QString requested = Text("lblExtraSummaryValue3");
    EXPECT_NE(requested, automatic);
    QTest::keyClick(rule, Qt::Key_Up);
    EXPECT_EQ(shownExtras().pmiEnds, PmiTermination::Automatic);
    EXPECT_EQ(Text("lblExtraSummaryValue3"), automatic);
    form->resetInputs();
    EXPECT_EQ(rule->currentIndex(), 0);
}

// The costs group opens and closes by keyboard like the extra payments; Tab goes from the
// extra payments' last control to its button and on through its fields.
TEST_F(ExtraPaymentsWindowTest, CostsGroupCollapsesAndExpandsWithTheKeyboard)
{
    Open();
    auto* costs = Find<CostsGroup>("grpCosts");
    EXPECT_FALSE(costs->isExpanded()) << "empty, so collapsed";
    EXPECT_EQ(costs->height(), ExplorerGroup::kCaptionHeight);
    EXPECT_GT(costs->y(), group()->y()) << "below the extra payments";
    EXPECT_FALSE(Find("editPoints")->isVisible());
    Expand();
    Find("cbPmiEnds")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Find("btnCostsToggle"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(costs->isExpanded());
    EXPECT_EQ(costs->height(), CostsGroup::kExpandedHeight);
    for (const char* name : {"editPoints", "editLenderFees", "editOtherCosts"}) {
        SCOPED_TRACE(name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* input = Find(name);
        EXPECT_TRUE(input == QApplication::focusWidget() || input->isAncestorOf(QApplication::focusWidget()));
        const QRect inGroup(input->mapTo(costs, QPoint(0, 0)), input->size());
        EXPECT_TRUE(costs->rect().contains(inGroup));
        EXPECT_GE(input->height(), input->minimumSizeHint().height());
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Find("editLenderFees"))->text(QAccessible::Name),
              "Lender fees");
    QTest::keyClick(Find("btnCostsToggle"), Qt::Key_Return);
    EXPECT_FALSE(costs->isExpanded());
    EXPECT_EQ(costs->height(), ExplorerGroup::kCaptionHeight);
}

// The pie gets a "Costs" slice of the closing costs, after "Extra" when both show, and a
// screen reader hears it.
TEST_F(ExtraPaymentsWindowTest, PieShowsTheCostsSlice)
{
    OpenForCosts();
    auto* pie = Find<SummaryPie>("chTotal");
    const auto description = [pie] {
        return QAccessible::queryAccessibleInterface(pie)->text(QAccessible::Description);
    };
    EXPECT_EQ(pie->sePie()->count(), 4);
    Type("editLenderFees", "1500");
    ASSERT_EQ(pie->sePie()->count(), 5);
    EXPECT_EQ(pie->legendLabel(4), "Costs");
    EXPECT_EQ(pie->sePie()->slices().at(4)->value(), 1500.0);
    EXPECT_TRUE(description().contains(QStringLiteral("; Costs $1,500.00"))) << description().toStdString();
    Expand();
    Type("editExtraMonthly", "500");
    ASSERT_EQ(pie->sePie()->count(), 6);
    EXPECT_EQ(pie->legendLabel(4), "Extra");
    EXPECT_EQ(pie->legendLabel(5), "Costs");
    EXPECT_EQ(pie->sePie()->slices().at(5)->value(), 1500.0);
    EXPECT_EQ(pie->sePie()->slices().at(5)->brush().color(), colours::CurrentLook().slices[5]);
    Type("editLenderFees", "0");
    EXPECT_EQ(pie->sePie()->count(), 5);
    EXPECT_FALSE(description().contains(QStringLiteral("Costs")));
}

} // namespace
} // namespace fendrel::test
