/*
 * Tests for the repayment line chart, the percentage text of pie slices and the summary pie. Each
 * chart test publishes a LoanViewModel built by ViewModelOf, or from LoanParameters, then reads
 * back series points, axis ranges and labels, legend markers, slices or the texts drawn in the
 * scene. Several tests reuse one chart across cases, so each publish must fully replace what the
 * previous loan left. Tests that depend on layout or drawing show the widget first. The pie's turn
 * is checked by stopping its timer and calling the tick slot by hand.
 */
#include "AmountAxis.h"
#include "GridTestSupport.h"
#include "PieMark.h"
#include "RepaymentChart.h"
#include "SummaryPie.h"

#include <QCategoryAxis>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace fendrel {
namespace {

using test::Loan;
using test::ViewModelOf;

TEST(RepaymentChart, SeriesTitlesColoursAndTheHiddenBalance)
{
    RepaymentChart chart;
    EXPECT_EQ(chart.objectName(), "PaymentChart");
    EXPECT_EQ(chart.chart()->title(), "Payments");
    EXPECT_EQ(chart.bottomAxis()->titleText(), "Period");
    EXPECT_EQ(chart.leftAxis()->titleText(), "Amount");
    const auto series = chart.chart()->series();
    // The series order is fixed by index here, so adding or reordering a series in the chart
    // breaks every check that follows.
    ASSERT_EQ(series.size(), 5);
    EXPECT_EQ(series[0], chart.sePrincipal());
    EXPECT_EQ(series[1], chart.seInterest());
    EXPECT_EQ(series[2], chart.seBalance());
    EXPECT_EQ(series[3], chart.seInterestWithoutExtras());
    EXPECT_EQ(series[4], chart.sePayment());
    // Named for what it shows: the summary's "Monthly payment" adds tax and PMI.
    EXPECT_EQ(chart.sePayment()->name(), "Principal and interest");
    EXPECT_EQ(chart.rightAxis()->titleText(), "Principal and interest");
    // On a freshly built chart the payment line, its right axis and the dashed interest line are
    // all hidden; the rate-change test shows when the payment line and axis appear.
    EXPECT_FALSE(chart.sePayment()->isVisible());
    EXPECT_FALSE(chart.rightAxis()->isVisible());
    EXPECT_FALSE(chart.seInterestWithoutExtras()->isVisible());
    EXPECT_EQ(chart.seInterestWithoutExtras()->pen().style(), Qt::DashLine);
    // A colour of its own; the lines are darker than the designed pastels, which stand at
    // less than 2:1 on the chart's cream.
    EXPECT_EQ(chart.seInterestWithoutExtras()->color(), QColor(176, 92, 0));
    EXPECT_EQ(chart.sePrincipal()->name(), "Principal");
    EXPECT_EQ(chart.seInterest()->name(), "Interest");
    EXPECT_EQ(chart.seBalance()->name(), "Balance");
    EXPECT_EQ(chart.sePrincipal()->color(), QColor(30, 100, 180));
    EXPECT_EQ(chart.seInterest()->color(), QColor(40, 128, 40));
    EXPECT_EQ(chart.seBalance()->color(), QColor(192, 192, 192));
    EXPECT_TRUE(chart.sePrincipal()->isVisible());
    EXPECT_TRUE(chart.seInterest()->isVisible());
    // The balance series receives points on each publish, as the next test checks, but is hidden
    // and has no pen, so its data is kept without being drawn.
    EXPECT_FALSE(chart.seBalance()->isVisible());
    EXPECT_EQ(chart.seBalance()->pen().style(), Qt::NoPen);
}

TEST(RepaymentChart, NPlusOnePointsFromPeriodZero)
{
    struct Case {
        const char* name;
        Loan loan;
        int n;
        double lastPrincipal;
        double lastInterest;
    };
    // Amounts are in ten-thousandths, so the zeroRate amount of 1,200,000,000 is 120,000.00 over
    // 120 periods with no interest. The last principal and interest values are running totals, so
    // the last principal point always equals the amount borrowed.
    const Case cases[] = {
        {"defaults", {}, 360, 250000.0, 318861.22},
        {"oneYear", {.termYears = 1}, 12, 250000.0, 8889.25},
        {"zeroRate", {.amount = 1'200'000'000, .ratePercent = 0, .termYears = 10}, 120, 120000.0, 0},
        {"nothingBorrowed", {.amount = 0}, 360, 0, 0},
    };
    RepaymentChart chart;
    for (const auto& c : cases) {
        chart.publish(*ViewModelOf(c.loan));
        const auto principal = chart.sePrincipal()->points();
        const auto interest = chart.seInterest()->points();
        const auto balance = chart.seBalance()->points();
        // One point per period plus period 0, so a 360-period loan gives 361 points.
        ASSERT_EQ(principal.size(), c.n + 1) << c.name;
        ASSERT_EQ(interest.size(), c.n + 1) << c.name;
        ASSERT_EQ(balance.size(), c.n + 1) << c.name;
        for (int x = 0; x <= c.n; ++x)
            ASSERT_EQ(principal[x].x(), x) << c.name;
        // At period 0 nothing is paid yet, so both running totals start at zero while the balance
        // starts at the full amount.
        EXPECT_EQ(principal.front().y(), 0) << c.name;
        EXPECT_EQ(interest.front().y(), 0) << c.name;
        EXPECT_EQ(balance.front().y(), c.loan.amount / 10000.0) << c.name;
        EXPECT_NEAR(principal.back().y(), c.lastPrincipal, 0.005) << c.name;
        EXPECT_NEAR(interest.back().y(), c.lastInterest, 0.005) << c.name;
        EXPECT_NEAR(balance.back().y(), 0, 0.005) << c.name;
        EXPECT_EQ(chart.bottomAxis()->max(), c.n) << c.name;
        EXPECT_EQ(chart.bottomAxis()->min(), 0) << c.name;
        EXPECT_GE(chart.leftAxis()->max(), std::max(c.lastPrincipal, c.lastInterest)) << c.name;
        // Even with nothing borrowed the left axis keeps a positive maximum, so the axis never
        // collapses to a zero-height range.
        EXPECT_GT(chart.leftAxis()->max(), 0) << c.name;
        EXPECT_EQ(chart.leftAxis()->min(), 0) << c.name;
    }
}

// With rate changes the payment is a stepped line on the right axis, from period 0 to the
// last: level between changes, a vertical step at each change that moves it; without, the
// line, its axis and its legend entry are gone again.
TEST(RepaymentChart, PaymentStepsWhileRatesChange)
{
    // The default loan's parameters, with rate changes added below.
    LoanParameters parameters = ViewModelOf({})->parameters();
    // Periods 61 (8 %), 121 (8 % again: the payment stays), 241 (5 %).
    parameters.rateChanges = {{2011, 2, 8}, {2016, 2, 8}, {2026, 2, 5}};
    const LoanViewModel model(parameters, RegionalSettings {});
    ASSERT_EQ(model.schedule().rateSteps.size(), 3u);
    // Rows are zero-based while periods count from 1, so period p reads row p - 1.
    const auto w = [&model](int period) {
        return static_cast<double>(model.schedule().rows[static_cast<std::size_t>(period - 1)].levelPayment);
    };
    RepaymentChart chart;
    // The chart is shown and exposed before publishing, so the legend marker checks run on a
    // laid-out chart.
    chart.resize(600, 400);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.publish(model);
    ASSERT_TRUE(chart.sePayment()->isVisible());
    EXPECT_TRUE(chart.rightAxis()->isVisible());
    EXPECT_NEAR(w(1), 1580.17, 0.005);
    // Six points: level from 0 to 60, a vertical step at 60, level to 240, a step at 240, then
    // level to 360. The change at period 121 keeps the same rate, so it adds no step.
    const QList<QPointF> expected {{0, w(1)},    {60, w(1)},    {60, w(61)},
                                   {240, w(61)}, {240, w(241)}, {360, w(241)}};
    EXPECT_EQ(chart.sePayment()->points(), expected);
    EXPECT_GT(w(61), w(1));
    EXPECT_GE(chart.rightAxis()->max(), w(61));
    // The marker is looked up once and checked again after the next publish, so the chart must
    // hide this same marker rather than replace it.
    const auto markers = chart.chart()->legend()->markers(chart.sePayment());
    ASSERT_EQ(markers.size(), 1);
    EXPECT_TRUE(markers[0]->isVisible());
    EXPECT_EQ(markers[0]->label(), "Principal and interest");

    chart.publish(*ViewModelOf({}));
    EXPECT_FALSE(chart.sePayment()->isVisible());
    EXPECT_FALSE(chart.rightAxis()->isVisible());
    EXPECT_FALSE(markers[0]->isVisible());
    // Besides being hidden, the payment line is emptied, so no stale steps remain for a later
    // loan.
    EXPECT_EQ(chart.sePayment()->count(), 0);
}

// The amount axis carries one label per tick, the money text of the tick in whole units,
// placed on its value; a loan of nothing still reads 0 to 4 units.
TEST(RepaymentChart, AmountAxisLabelsAreWholeMoneyTexts)
{
    struct Case {
        const char* name;
        Loan loan;
        QStringList labels;
    };
    RegionalSettings german;
    // The pattern places the number, a no-break space, then the currency sign, as the expected
    // labels show.
    german.positiveCurrencyPattern = "#\u00a0¤";
    german.currencySymbol = "€";
    german.thousandSeparator = ".";
    german.decimalSeparator = ",";
    const Case cases[] = {
        {"defaults", {}, {"$0", "$100,000", "$200,000", "$300,000", "$400,000"}},
        {"nothingBorrowed", {.amount = 0}, {"$0", "$1", "$2", "$3", "$4"}},
        {"german",
         {.settings = german},
         {"0\u00a0€", "100.000\u00a0€", "200.000\u00a0€", "300.000\u00a0€", "400.000\u00a0€"}},
    };
    RepaymentChart chart;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart.publish(*ViewModelOf(c.loan));
        QCategoryAxis* axis = chart.leftAxis();
        EXPECT_EQ(axis->categoriesLabels(), c.labels);
        EXPECT_EQ(axis->labelsPosition(), QCategoryAxis::AxisLabelsPositionOnValue);
        EXPECT_EQ(axis->min(), 0);
        // Label i sits at max * i / 4, so five labels mark four equal steps; the default loan's
        // maximum of 400,000 puts them at 0, 100,000 and so on.
        for (qsizetype i = 0; i < axis->categoriesLabels().size(); ++i)
            EXPECT_EQ(axis->endValue(c.labels[i]), axis->max() * static_cast<double>(i) / 4) << i;
    }
}

// Every text the chart's scene draws: titles, legend and axis labels, as plain text.
QStringList DrawnTexts(const RepaymentChart& chart)
{
    QStringList texts;
    // Only plain and simple text items are collected; every other scene item is skipped.
    for (const QGraphicsItem* item : chart.scene()->items()) {
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item))
            texts << text->toPlainText();
        else if (const auto* simple = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
            texts << simple->text();
    }
    return texts;
}

// Both axes draw their labels in the regional digits, the amounts as money texts.
TEST(RepaymentChart, AxesDrawTheRegionalDigits)
{
    struct Case {
        const char* locale;
        QStringList periods;
        QString amount;
    };
    RegionalSettings arabic;
    arabic.digits = {"٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"};
    arabic.thousandSeparator = "٬";
    const Case cases[] = {
        {"en_US", {"0", "90", "180", "270", "360"}, "$200,000"},
        {"ar_EG", {"٠", "٩٠", "١٨٠", "٢٧٠", "٣٦٠"}, "$٢٠٠٬٠٠٠"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        RepaymentChart chart;
        chart.resize(800, 600);
        chart.show();
        chart.publish(
            *ViewModelOf({.settings = c.locale == std::string("ar_EG") ? arabic : RegionalSettings {}}));
        // The short wait lets the shown chart lay out and create its label items before the scene
        // is read.
        QTest::qWait(20);
        const QStringList drawn = DrawnTexts(chart);
        for (const QString& period : c.periods)
            EXPECT_TRUE(drawn.contains(period))
                << period.toStdString() << " in " << drawn.join(u'|').toStdString();
        EXPECT_TRUE(drawn.contains(c.amount)) << drawn.join(u'|').toStdString();
    }
}

TEST(RepaymentChart, EachSeriesIsReplacedInOneStep)
{
    RepaymentChart chart;
    chart.publish(*ViewModelOf({}));
    // The same 15-year loan is published again on each pass, so even a republish of unchanged data
    // must emit exactly one pointsReplaced and no per-point signals.
    for (QLineSeries* series : {chart.sePrincipal(), chart.seInterest(), chart.seBalance()}) {
        QSignalSpy added(series, &QXYSeries::pointAdded);
        QSignalSpy removed(series, &QXYSeries::pointRemoved);
        QSignalSpy replaced(series, &QXYSeries::pointsReplaced);
        chart.publish(*ViewModelOf({.termYears = 15}));
        EXPECT_EQ(added.count(), 0) << series->name().toStdString();
        EXPECT_EQ(removed.count(), 0) << series->name().toStdString();
        EXPECT_EQ(replaced.count(), 1) << series->name().toStdString();
        // 15 years give 180 periods plus period 0.
        EXPECT_EQ(series->count(), 181) << series->name().toStdString();
    }
}

TEST(FormatPieMark, AtMostTwoDecimalsWithoutTrailingZeros)
{
    const RegionalSettings point {};
    RegionalSettings comma;
    comma.decimalSeparator = ",";
    RegionalSettings arabic;
    arabic.digits = {"٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"};
    arabic.decimalSeparator = "٫";
    struct Case {
        double percent;
        // A reference is safe here because the three settings objects outlive the cases array.
        const RegionalSettings& settings;
        const char* text;
    };
    // Values are rounded to two decimals and trailing zeros are dropped: 12.996 rounds to 13.00
    // and prints "13%", and 0.004 rounds to 0.00 and prints "0%".
    const Case cases[] = {
        {35.708245, point, "35.71%"},
        {5.4, point, "5.4%"},
        {100, point, "100%"},
        {0, point, "0%"},
        {12.996, point, "13%"},
        {0.004, point, "0%"},
        {45.54, comma, "45,54%"},
        {7.5, comma, "7,5%"},
        {20, comma, "20%"},
        {35.708245, arabic, "٣٥٫٧١%"},
        {0, arabic, "٠%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPieMark(c.percent, c.settings), c.text) << c.percent;
}

TEST(SummaryPie, FourSlicesInOrderWithTheirColours)
{
    SummaryPie pie;
    EXPECT_EQ(pie.objectName(), "chTotal");
    EXPECT_EQ(pie.chart()->title(), "Summary");
    pie.publish(*ViewModelOf({}));
    const auto slices = pie.sePie()->slices();
    ASSERT_EQ(slices.size(), 4);
    // Sky blue, money green, peach and pink, darkened to 3:1 and more on the background.
    const QColor colours[] = {{30, 100, 180}, {40, 128, 40}, {184, 96, 16}, {168, 56, 168}};
    const char* names[] = {"Principal", "Interest", "Tax", "PMI"};
    // Principal and interest match the running totals at the last period of the repayment chart's
    // default loan.
    const double values[] = {250000.0, 318861.22, 93750.0, 37500.0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(slices[i]->color(), colours[i]) << names[i];
        EXPECT_EQ(slices[i]->borderColor(), QColor(255, 251, 240)) << names[i];
        EXPECT_NEAR(slices[i]->value(), values[i], 0.005) << names[i];
        EXPECT_TRUE(slices[i]->isLabelVisible()) << names[i];
        // The legend names each slice even though the slice's own label shows its percentage.
        EXPECT_EQ(pie.legendLabel(i), names[i]);
    }
}

TEST(SummaryPie, MarksShowEachShareOfTheWhole)
{
    struct Case {
        const char* name;
        Loan loan;
        const char* marks[4];
    };
    RegionalSettings comma;
    comma.decimalSeparator = ",";
    // Each mark is the slice's share of the sum of all four totals: for the default loan, 250,000
    // / 700,111.22 = 35.708 %, shown as "35.71%"; without tax and PMI it is 250,000 / 568,861.22 =
    // 43.947 %, shown as "43.95%".
    const Case cases[] = {
        {"defaults", {}, {"35.71%", "45.54%", "13.39%", "5.36%"}},
        {"noTaxNoPmi", {.taxPercent = 0, .pmiPercent = 0}, {"43.95%", "56.05%", "0%", "0%"}},
        {"decimalComma", {.settings = comma}, {"35,71%", "45,54%", "13,39%", "5,36%"}},
        {"nothingBorrowed", {.amount = 0}, {"0%", "0%", "0%", "0%"}},
    };
    const char* names[] = {"Principal", "Interest", "Tax", "PMI"};
    SummaryPie pie;
    for (const auto& c : cases) {
        pie.publish(*ViewModelOf(c.loan));
        const auto slices = pie.sePie()->slices();
        ASSERT_EQ(slices.size(), 4) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(slices[i]->label(), c.marks[i]) << c.name << " slice " << i;
            // The legend keeps naming the slice while its label turns into the mark.
            EXPECT_EQ(pie.legendLabel(i), names[i]) << c.name << " slice " << i;
        }
    }
}

// With every total zero there is no whole to share: no slice is drawn (Qt would draw one full
// disk) and the page says so; the next loan brings the slices back.
TEST(SummaryPie, NothingToShowWhenEveryTotalIsZero)
{
    SummaryPie pie;
    pie.resize(400, 300);
    pie.show();
    pie.publish(*ViewModelOf({.amount = 0}));
    EXPECT_FALSE(pie.sePie()->isVisible());
    EXPECT_TRUE(pie.emptyNotice()->isVisible());
    EXPECT_EQ(pie.emptyNotice()->text(), "Nothing to show");
    // The notice covers the whole widget, in place of the hidden pie.
    EXPECT_EQ(pie.emptyNotice()->geometry(), pie.rect());

    pie.publish(*ViewModelOf({}));
    EXPECT_TRUE(pie.sePie()->isVisible());
    EXPECT_FALSE(pie.emptyNotice()->isVisible());
    EXPECT_EQ(pie.sePie()->slices().size(), 4);
}

TEST(SummaryPie, TurnsOnceOnTheFirstShowAndStopsAtZero)
{
    SummaryPie pie;
    // The timer stays idle until the first show and ticks every 10 ms.
    EXPECT_FALSE(pie.PieTimer()->isActive());
    EXPECT_EQ(pie.PieTimer()->interval(), 10);
    pie.tabTotalShow();
    ASSERT_TRUE(pie.PieTimer()->isActive());
    // Stopping and restarting keeps the timer active while no events run, so the loop below calls
    // the tick slot by hand instead of letting the timer fire.
    pie.PieTimer()->stop();
    // Drive the ticks by hand: the 72nd tick starts at 355 degrees and ends the turn.
    pie.PieTimer()->start();
    for (int tick = 1; tick <= 71; ++tick) {
        pie.PieTimerTimer();
        ASSERT_TRUE(pie.PieTimer()->isActive()) << "tick " << tick;
        // Each tick turns the pie by 5 degrees, so after tick k the angle is 5k.
        ASSERT_EQ(pie.rotationAngle(), tick * 5);
    }
    pie.PieTimerTimer();
    EXPECT_FALSE(pie.PieTimer()->isActive());
    // The 72nd tick reaches 360 degrees, which is reported as 0, and the slices' start angle is
    // reset to match.
    EXPECT_EQ(pie.rotationAngle(), 0);
    EXPECT_EQ(pie.sePie()->pieStartAngle(), 0);
    pie.tabTotalShow();
    EXPECT_FALSE(pie.PieTimer()->isActive()) << "a second show must not turn the pie again";
}

} // namespace
} // namespace fendrel
