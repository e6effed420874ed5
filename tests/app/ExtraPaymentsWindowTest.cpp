#include "WindowTestSupport.h"

#include "CostsGroup.h"
#include "CurrencyEdit.h"
#include "DesignColours.h"
#include "DisplayFormat.h"
#include "ExtraPaymentsGroup.h"
#include "LoanViewModel.h"
#include "MonthYearDateEdit.h"
#include "PayOffBy.h"
#include "PaymentScheduleView.h"
#include "RateChangesGroup.h"
#include "RepaymentChart.h"
#include "SummaryPanel.h"
#include "SummaryPie.h"

#include <QAccessible>
#include <QAction>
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
#include <optional>
#include <vector>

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
    for (const char* name : {"editExtraMonthly", "editExtraYearly", "cbExtraMonth", "editOneTimeDate",
                             "editOneTimeAmount", "btnOneTimeAdd", "btnOneTimeRemove", "lstOneTime",
                             "editHomeValue", "cbPmiEnds", "editPayOffBy", "btnPayOffBy"}) {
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

// A click on a group's caption, not only on its arrow, opens and closes it, as in any
// collapsible panel; a click inside the open group's inputs does not.
TEST_F(ExtraPaymentsWindowTest, ClickingTheCaptionOpensAndClosesTheGroup)
{
    Open();
    for (const char* name : {"grpExtras", "grpCosts", "grpRateChanges"}) {
        SCOPED_TRACE(name);
        auto* group = Find<CollapsibleGroup>(name);
        auto* caption = group->findChild<QLabel*>(QStringLiteral("groupCaption"));
        ASSERT_NE(caption, nullptr);
        ASSERT_FALSE(group->isExpanded());
        QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(20, caption->height() / 2));
        EXPECT_TRUE(group->isExpanded());
        QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(group->width() / 2, group->height() - 4));
        EXPECT_TRUE(group->isExpanded()) << "a click below the caption";
        QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(caption->width() / 2, 4));
        EXPECT_FALSE(group->isExpanded());
        QTest::mouseClick(caption, Qt::RightButton, {}, QPoint(20, 4));
        EXPECT_FALSE(group->isExpanded()) << "the right button";
    }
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

// Points and fees that leave nothing financed are an invalid input, as a bad rate is: both
// fields are marked (red frame, a screen reader's invalid state and reason), a line under
// them says why, and nothing shows a figure; no message box interrupts the typing. Typing
// the amount down can make them so, and undoing either brings the figures back.
TEST_F(ExtraPaymentsWindowTest, CostsThatLeaveNothingFinancedAreAnInvalidInput)
{
    const QString why = QStringLiteral("The points and lender fees must be less than the loan amount");
    struct Step {
        const char* control;
        const char* text;
    };
    const struct {
        const char* name;
        std::vector<Step> refuse;
        std::vector<Step> correct;
    } cases[] = {
        {"fees equal to the amount", {{"editLenderFees", "200000"}}, {{"editLenderFees", "199999.99"}}},
        {"all of it in points", {{"editPoints", "100"}}, {{"editPoints", "99.999"}}},
        {"points and fees together",
         {{"editPoints", "60"}, {"editLenderFees", "80000"}},
         {{"editLenderFees", "79999.99"}}},
        {"the amount typed down",
         {{"editLenderFees", "1500"}, {"editAmount", "1500"}},
         {{"editAmount", "1500.01"}}},
        {"the fees shrink", {{"editLenderFees", "250000"}}, {{"editLenderFees", "1500"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenForCosts();
        ClearShownErrors();
        auto* costs = Find<CostsGroup>("grpCosts");
        QLabel* hint = Find<QLabel>("hintAmountFinanced");
        const int plainSummaryHeight = Find("grpSummary")->height();
        const std::size_t questions = desktop.questions.size(); // the consent's
        for (const Step& step : c.refuse)
            Type(step.control, step.text);
        QCoreApplication::processEvents();

        EXPECT_EQ(ShownErrors(), QStringList {}) << "no message box";
        EXPECT_EQ(desktop.questions.size(), questions);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (const char* field : {"editPoints", "editLenderFees"}) {
            SCOPED_TRACE(field);
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(Find(field));
            EXPECT_TRUE(spoken->state().invalid);
            EXPECT_EQ(spoken->text(QAccessible::Description), why);
            EXPECT_EQ(Find(field)->toolTip(), why);
        }
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(Find("editOtherCosts"))->state().invalid);
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->text(), why);
        EXPECT_GT(costs->height(), CostsGroup::kExpandedHeight) << "the line below the fields";
        EXPECT_EQ(costs->height(), costs->expandedHeight());
        EXPECT_TRUE(costs->rect().contains(QRect(hint->mapTo(costs, QPoint(0, 0)), hint->size())));

        // No figures anywhere: the summary's values, the grid's rows, the charts, the report.
        EXPECT_EQ(form->currentViewModel(), nullptr);
        for (const char* value : {"lblPaymentValue", "lblDateValue", "lblInterestValue"})
            EXPECT_EQ(Text(value), QString()) << value;
        EXPECT_EQ(ShownSummaryLines("Cost", SummaryPanel::kCostLineCount), QStringList {});
        EXPECT_EQ(Find("grpSummary")->height(), plainSummaryHeight);
        EXPECT_EQ(Find<PaymentScheduleView>("PaymentSchedule")->model()->rowCount(), 0);
        auto* chart = Find<RepaymentChart>("PaymentChart");
        EXPECT_EQ(chart->seBalance()->count(), 0);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(chart)->text(QAccessible::Description), why);
        auto* pie = Find<SummaryPie>("chTotal");
        EXPECT_FALSE(pie->sePie()->isVisible());
        EXPECT_FALSE(pie->emptyNotice()->isHidden());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(pie)->text(QAccessible::Description), why);
        for (QAction* action : form->findChildren<QAction*>()) {
            if (action->objectName().startsWith(QLatin1String("actExport"))) {
                EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
            }
        }

        for (const Step& step : c.correct)
            Type(step.control, step.text);
        QCoreApplication::processEvents();
        ASSERT_NE(form->currentViewModel(), nullptr);
        EXPECT_FALSE(Text("lblPaymentValue").isEmpty());
        EXPECT_EQ(ShownSummaryLines("Cost", SummaryPanel::kCostLineCount).size(), 6);
        EXPECT_GT(Find<PaymentScheduleView>("PaymentSchedule")->model()->rowCount(), 0);
        EXPECT_GT(chart->seBalance()->count(), 0);
        EXPECT_TRUE(pie->sePie()->isVisible());
        for (const char* field : {"editPoints", "editLenderFees"}) {
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(Find(field));
            EXPECT_FALSE(spoken->state().invalid) << field;
            EXPECT_NE(spoken->text(QAccessible::Description), why) << field;
        }
        EXPECT_FALSE(hint->isVisible());
        EXPECT_EQ(costs->height(), CostsGroup::kExpandedHeight);
        for (QAction* action : form->findChildren<QAction*>()) {
            if (action->objectName().startsWith(QLatin1String("actExport"))) {
                EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
            }
        }
        EXPECT_EQ(ShownErrors(), QStringList {});
        Close();
    }
}

// Refused costs in a closed group open it, so that the reason shows. Without costs no amount
// is refused, not even none.
TEST_F(ExtraPaymentsWindowTest, RefusedCostsOpenTheirGroup)
{
    Open();
    Type("editAmount", "0");
    EXPECT_NE(form->currentViewModel(), nullptr);
    EXPECT_TRUE(Find("hintAmountFinanced")->isHidden());
    EXPECT_FALSE(Find<CostsGroup>("grpCosts")->isExpanded());
    Close();
    OpenForCosts();
    Type("editLenderFees", "1500");
    QTest::keyClick(Find("btnCostsToggle"), Qt::Key_Space);
    auto* costs = Find<CostsGroup>("grpCosts");
    ASSERT_FALSE(costs->isExpanded());
    Type("editAmount", "1000");
    EXPECT_TRUE(costs->isExpanded());
    EXPECT_TRUE(Find("hintAmountFinanced")->isVisible());
    EXPECT_EQ(form->currentViewModel(), nullptr);
}

// The one-time payment's month says what it wants below the field while its text is no
// month, as the start date does; the open group grows by that line.
TEST_F(ExtraPaymentsWindowTest, OneTimeDateShowsItsHint)
{
    Open();
    Expand();
    auto* date = Find<MonthYearDateEdit>("editOneTimeDate");
    QLabel* hint = Find<QLabel>("hintOneTimeDate");
    EXPECT_FALSE(hint->isVisible());
    Type("editOneTimeDate", "Smarch");
    EXPECT_TRUE(date->isInvalid());
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), date->hint());
    EXPECT_TRUE(hint->text().startsWith(QLatin1String("Type a month and year")))
        << hint->text().toStdString();
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(date);
    EXPECT_TRUE(spoken->state().invalid);
    EXPECT_EQ(spoken->text(QAccessible::Description), date->hint());
    EXPECT_GT(group()->height(), ExtraPaymentsGroup::kExpandedHeight);
    EXPECT_EQ(group()->height(), group()->expandedHeight());
    EXPECT_TRUE(group()->rect().contains(QRect(hint->mapTo(group(), QPoint(0, 0)), hint->size())));
    // The fields below keep their height and stay inside the group.
    for (const char* below : {"editHomeValue", "cbPmiEnds", "editPayOffBy", "btnPayOffBy"}) {
        QWidget* field = Find(below);
        EXPECT_GE(field->height(), field->minimumSizeHint().height()) << below;
        EXPECT_TRUE(group()->rect().contains(QRect(field->mapTo(group(), QPoint(0, 0)), field->size())))
            << below;
    }
    Type("editOneTimeDate", "3/2030");
    EXPECT_FALSE(date->isInvalid());
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(group()->height(), ExtraPaymentsGroup::kExpandedHeight);
}

// "Pay off by" by keyboard alone: Tab from "PMI ends" to the month, type it, Enter. A month
// the loan can be paid off by fills in the exact cents the search finds, and the shown
// loan then ends by that month; a month already reached or one before the first payment
// says so and leaves the extra as it was; a text that is no month shows the field's hint.
// Each sentence is what a screen reader hears from the field, and goes when the loan changes.
TEST_F(ExtraPaymentsWindowTest, PayOffByFillsTheExtraEachMonthByKeyboard)
{
    const QDate today = QDate::currentDate();
    const QString beforeFirstPayment = QStringLiteral("%1/%2").arg(today.month()).arg(today.year());
    const struct {
        const char* name;
        QString typed;
        std::optional<PayOffByResult::Outcome> outcome; // none: not a month
        bool byButton;
    } cases[] = {
        {"found", QStringLiteral("3/2045"), PayOffByResult::Outcome::Found, false},
        {"found, the button", QStringLiteral("3/2045"), PayOffByResult::Outcome::Found, true},
        {"already reached", QStringLiteral("12/2099"), PayOffByResult::Outcome::AlreadyReached, false},
        {"before the first payment", beforeFirstPayment, PayOffByResult::Outcome::Impossible, false},
        {"no month", QStringLiteral("Smarch"), std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Type("editAmount", "200000");
        Type("editInterest", "6");
        Expand();
        Type("editExtraMonthly", "100");
        const LoanParameters before = form->readParameters();
        auto* field = Find<MonthYearDateEdit>("editPayOffBy");
        auto* sentence = Find<QLabel>("lblPayOffByResult");

        Find("cbPmiEnds")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(field == QApplication::focusWidget() || field->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        TypeText(QApplication::focusWidget(), c.typed);
        if (c.byButton) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), Find("btnPayOffBy"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(ShownErrors(), QStringList {});

        const std::int64_t extra = form->currentViewModel()->parameters().extras.monthly;
        if (!c.outcome) {
            EXPECT_TRUE(field->isInvalid());
            EXPECT_TRUE(Find("hintPayOffBy")->isVisible());
            EXPECT_FALSE(sentence->isVisible());
            EXPECT_EQ(extra, before.extras.monthly);
            Close();
            continue;
        }
        const QDate by = field->date();
        const PayOffByResult expected = PayOffBy(before, by.year(), by.month());
        ASSERT_EQ(expected.outcome, *c.outcome);
        const QString text = QString::fromStdString(
            PayOffByText(expected, before, by.year(), by.month(), form->currentViewModel()->settings()));
        EXPECT_TRUE(sentence->isVisible());
        EXPECT_EQ(sentence->text(), text);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description), text);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Find("btnPayOffBy"))->text(QAccessible::Description),
                  text);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(sentence)->text(QAccessible::Name), text);
        EXPECT_GT(group()->height(), ExtraPaymentsGroup::kExpandedHeight) << "the sentence's line";
        EXPECT_EQ(group()->height(), group()->expandedHeight());
        EXPECT_TRUE(
            group()->rect().contains(QRect(sentence->mapTo(group(), QPoint(0, 0)), sentence->size())));
        if (*c.outcome == PayOffByResult::Outcome::Found) {
            EXPECT_EQ(extra, expected.monthlyExtra);
            EXPECT_EQ(Find<CurrencyEdit>("editExtraMonthly")->value(), expected.monthlyExtra);
            const Date end = form->currentViewModel()->schedule().payoffDate;
            EXPECT_LE(end.year * 12 + end.month, 2045 * 12 + 3);
            EXPECT_TRUE(text.startsWith(QLatin1String("An extra of $"))) << text.toStdString();
        } else {
            EXPECT_EQ(extra, before.extras.monthly) << "nothing changes";
            EXPECT_EQ(Find<CurrencyEdit>("editExtraMonthly")->value(), before.extras.monthly);
        }
        // Once the loan is another, the sentence no longer speaks of it.
        Type("editExtraYearly", "1");
        EXPECT_TRUE(sentence->isHidden());
        EXPECT_EQ(group()->height(), ExtraPaymentsGroup::kExpandedHeight);
        form->resetInputs();
        EXPECT_TRUE(sentence->isHidden());
        Close();
    }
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
    Find("btnPayOffBy")->setFocus(Qt::TabFocusReason);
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
