#include "WindowTestSupport.h"

#include "CurrencyEdit.h"
#include "DisplayFormat.h"
#include "ExtraPaymentsGroup.h"
#include "LoanViewModel.h"
#include "MonthYearDateEdit.h"
#include "PaymentScheduleView.h"
#include "RepaymentChart.h"
#include "SummaryPie.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QLocale>
#include <QPieSeries>
#include <QTest>

#include <functional>

namespace fendrel::test {
namespace {

class ExtraPaymentsWindowTest : public MainFormTest {
protected:
    ExtraPaymentsGroup* group() const { return Find<ExtraPaymentsGroup>("grpExtras"); }
    const ExtraPayments& shownExtras() const { return form->currentViewModel()->parameters().extras; }

    void Expand()
    {
        QWidget* toggle = Find("btnExtrasToggle");
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Space);
        ASSERT_TRUE(group()->isExpanded());
    }

    void Type(const char* control, const char* text)
    {
        QWidget* edit = Find(control);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }

    QStringList ShownSummaryLines() const
    {
        QStringList lines;
        for (int i = 0; i < 4; ++i) {
            const auto* caption =
                Find<QLabel>(QStringLiteral("lblExtraSummaryCaption%1").arg(i).toLatin1().constData());
            const auto* value =
                Find<QLabel>(QStringLiteral("lblExtraSummaryValue%1").arg(i).toLatin1().constData());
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
    EXPECT_EQ(content->y() - (group()->y() + group()->height()), 4 + Find("grpSummary")->height() + 4);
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

} // namespace
} // namespace fendrel::test
