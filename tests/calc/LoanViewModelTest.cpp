#include "LoanViewModel.h"

#include "DisplayFormat.h"
#include "Error.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fendrel {
namespace {

LoanViewModel DefaultsFrom(Date start) { return LoanViewModel(inputs::Defaults(start), RegionalSettings {}); }

TEST(LoanViewModel, SummaryOfTheDefaults)
{
    const LoanViewModel model = DefaultsFrom({2026, 12, 12});
    const std::pair<const char*, const char*> expected[6] = {
        {"Monthly payment:", "$1,944.75"},  {"Pay-off date:", "Dec 2056"}, {"Number of periods:", "360"},
        {"Total interest:", "$318,861.22"}, {"Total tax:", "$93,750.00"},  {"Total PMI:", "$37,500.00"},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.summary()[i].caption, expected[i].first);
        EXPECT_EQ(model.summary()[i].text, expected[i].second);
    }
}

TEST(LoanViewModel, GridCellsOfTheDefaults)
{
    const LoanViewModel model = DefaultsFrom({2026, 12, 12});
    ASSERT_EQ(model.rowCount(), 360);
    struct {
        int row;
        const char* cells[kScheduleColumnCount];
    } const cases[] = {
        {0,
         {"1", "Jan 2027", "$1,354.17", "$226.00", "$260.42", "$104.17", "$0.00", "$249,774.00", "6.5%", ""}},
        {11,
         {"12", "Dec 2027", "$1,340.33", "$239.84", "$260.42", "$104.17", "$0.00", "$247,205.69", "6.5%",
          ""}},
        {359, {"360", "Dec 2056", "$8.51", "$1,571.66", "$260.42", "$104.17", "$0.00", "$0.00", "6.5%", ""}},
    };
    for (const auto& c : cases) {
        for (int column = 0; column < kScheduleColumnCount; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << column);
            EXPECT_EQ(model.cellText(c.row, column), c.cells[column]);
        }
    }
}

// The pay-off date is counted from the start like every row date, so both texts agree even
// when the start day does not exist in the pay-off month.
TEST(LoanViewModel, PayoffTextEqualsTheLastRowDate)
{
    const Date starts[] = {{2026, 1, 31}, {2028, 2, 29}, {2026, 12, 31}, kMinStartDate, kMaxStartDate};
    for (const Date& start : starts) {
        for (const int years : {1, 15, 50}) {
            SCOPED_TRACE(testing::Message() << start.year << '-' << start.month << '-' << start.day << " for "
                                            << years << " years");
            LoanParameters parameters = inputs::Defaults(start);
            parameters.termYears = years;
            const LoanViewModel model(parameters, RegionalSettings {});
            EXPECT_EQ(model.summary()[1].text, model.cellText(model.rowCount() - 1, 1));
        }
    }
}

TEST(LoanViewModel, RowCountFollowsTheTerm)
{
    LoanParameters parameters = inputs::Defaults({2026, 1, 1});
    parameters.termYears = 15;
    const LoanViewModel model(parameters, RegionalSettings {});
    EXPECT_EQ(model.rowCount(), 180);
    EXPECT_EQ(model.summary()[2].text, "180");
    EXPECT_EQ(model.cellText(179, 0), "180");
}

TEST(LoanViewModel, CellOutsideTheGridIsAnError)
{
    const LoanViewModel model = DefaultsFrom({2026, 1, 1});
    const std::pair<int, int> outside[] = {{-1, 0}, {360, 0}, {0, -1}, {0, 10}};
    for (const auto& [row, column] : outside) {
        SCOPED_TRACE(testing::Message() << row << ',' << column);
        EXPECT_THROW(model.cellText(row, column), std::out_of_range);
    }
}

// "Rate" shows while a change is applied, each row the rate it is charged at, with at most
// four decimals and no trailing zeros; entries the schedule ignores leave it hidden.
TEST(LoanViewModel, RateColumnShowsWhileARateChangeApplies)
{
    struct Case {
        const char* name;
        std::vector<RateChange> changes;
        bool visible;
        std::vector<std::pair<int, const char*>> cells; // row, text
    };
    const Case cases[] = {
        {"none", {}, false, {{0, "6.5%"}, {359, "6.5%"}}},
        {"ignored only", {{2027, 1, 8}, {2057, 1, 8}}, false, {{0, "6.5%"}, {359, "6.5%"}}},
        {"two",
         {{2032, 1, 7.125}, {2033, 1, 7.12345}},
         true,
         {{0, "6.5%"}, {59, "6.5%"}, {60, "7.125%"}, {71, "7.125%"}, {72, "7.1235%"}, {359, "7.1235%"}}},
        {"to zero", {{2032, 1, 0}}, true, {{59, "6.5%"}, {60, "0%"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanParameters parameters = inputs::Defaults({2026, 12, 12});
        parameters.rateChanges = c.changes;
        const LoanViewModel model(parameters, RegionalSettings {});
        EXPECT_EQ(model.columnVisible(kRateColumn), c.visible);
        for (const auto& [row, text] : c.cells)
            EXPECT_EQ(model.cellText(row, kRateColumn), text) << row;
    }
}

TEST(ScheduleColumns, HeadersVisibilityAndAlignment)
{
    using enum ColumnAlignment;
    const ScheduleColumn expected[kScheduleColumnCount] = {
        {"Period", false, Center},      {"Date", true, Center},
        {"Interest paid", true, Right}, {"Principal paid", true, Right},
        {"Tax paid", false, Right},     {"PMI paid", false, Right},
        {"Extra paid", false, Right},   {"Remaining balance", true, Right},
        {"Rate", false, Right},         {"id", false, Left},
    };
    const auto& columns = ScheduleColumns();
    for (int i = 0; i < kScheduleColumnCount; ++i) {
        SCOPED_TRACE(i);
        const ScheduleColumn& c = columns[static_cast<std::size_t>(i)];
        EXPECT_STREQ(c.header, expected[i].header);
        EXPECT_EQ(c.visible, expected[i].visible);
        EXPECT_EQ(c.alignment, expected[i].alignment);
    }
}

TEST(DurationText, YearsAndMonths)
{
    const std::pair<int, const char*> cases[] = {
        {0, "0 months"},        {1, "1 month"},           {11, "11 months"}, {12, "1 year"},
        {13, "1 year 1 month"}, {65, "5 years 5 months"}, {600, "50 years"},
    };
    for (const auto& [months, text] : cases)
        EXPECT_EQ(DurationText(months, {}), text) << months;
}

LoanParameters WithExtras(void (*change)(ExtraPayments&))
{
    LoanParameters parameters = inputs::Defaults({2026, 1, 15});
    change(parameters.extras);
    return parameters;
}

// Each new line shows only while its input is used; the six stay as they are. PMI of the
// defaults with a home value of 250,000 ends after period 156, the first whose balance is
// at most 195,000 (checked with a plain floating-point amortization).
TEST(LoanViewModel, ExtraSummaryLines)
{
    struct Case {
        const char* name;
        LoanParameters parameters;
        std::vector<std::pair<std::string, std::string>> lines;
        std::vector<std::pair<std::string, std::string>> inputs;
    };
    const Case cases[] = {
        {"none", WithExtras([](ExtraPayments&) {}), {}, {}},
        {"zeroAmounts",
         WithExtras([](ExtraPayments& e) {
             e.oneTime = {{2027, 1, 0}};
         }),
         {},
         {}},
        {"monthly",
         WithExtras([](ExtraPayments& e) { e.monthly = 1'000'000; }),
         {{"Extra payments:", ""}, {"Interest saved:", ""}, {"Time saved:", ""}},
         {{"Extra each month:", "$100.00"}}},
        {"yearlyInTheStartMonth",
         WithExtras([](ExtraPayments& e) { e.yearly = 12'000'000; }),
         {{"Extra payments:", ""}, {"Interest saved:", ""}, {"Time saved:", ""}},
         {{"Extra each year:", "$1,200.00 in Jan"}}},
        {"oneTimeInsideAndOutside",
         WithExtras([](ExtraPayments& e) {
             e.oneTime = {{2027, 6, 50'000'000}, {2025, 6, 10'000}};
         }),
         {{"Extra payments:", "$5,000.00"}, {"Interest saved:", ""}, {"Time saved:", ""}},
         {{"One-time payment:", "$5,000.00 in Jun 2027"},
          {"One-time payment:", "$1.00 in Jun 2025 (ignored)"}}},
        {"homeValueOnly",
         WithExtras([](ExtraPayments& e) { e.homeValue = 2'500'000'000; }),
         {{"PMI ends:", "Jan 2039"}},
         {{"Home value:", "$250,000.00"}, {"PMI ends:", "automatically (78 % of value, original schedule)"}}},
        {"homeValueBelowTheLimit",
         WithExtras([](ExtraPayments& e) { e.homeValue = 5'000'000'000; }),
         {{"PMI ends:", "No PMI"}},
         {{"Home value:", "$500,000.00"}, {"PMI ends:", "automatically (78 % of value, original schedule)"}}},
        {"homeValueOnRequest",
         WithExtras([](ExtraPayments& e) {
             e.homeValue = 2'500'000'000;
             e.pmiEnds = PmiTermination::BorrowerRequested;
         }),
         {{"PMI ends:", ""}},
         {{"Home value:", "$250,000.00"}, {"PMI ends:", "on request (80 % of value, actual balance)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoanViewModel model(c.parameters, RegionalSettings {});
        ASSERT_EQ(model.extraSummary().size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(model.extraSummary()[i].caption, c.lines[i].first);
            if (!c.lines[i].second.empty()) {
                EXPECT_EQ(model.extraSummary()[i].text, c.lines[i].second);
            }
        }
        ASSERT_EQ(model.extraInputs().size(), c.inputs.size());
        for (std::size_t i = 0; i < c.inputs.size(); ++i) {
            EXPECT_EQ(model.extraInputs()[i].caption, c.inputs[i].first);
            EXPECT_EQ(model.extraInputs()[i].text, c.inputs[i].second);
        }
        const bool extraPaid = model.schedule().totalExtra > 0;
        EXPECT_EQ(model.columnVisible(kExtraPaidColumn), extraPaid);
    }
}

// 250,000 at 6.5 % for 30 years with 500 a month: the figures the window shows, from the
// engine's schedule; the texts must agree with the summary and the grid.
TEST(LoanViewModel, ExtrasShowInTheSummaryAndTheGrid)
{
    const LoanViewModel plain(inputs::Defaults({2026, 1, 15}), RegionalSettings {});
    const LoanViewModel model(WithExtras([](ExtraPayments& e) { e.monthly = 5'000'000; }),
                              RegionalSettings {});
    const AmortizationSchedule& s = model.schedule();
    EXPECT_LT(model.rowCount(), 360);
    EXPECT_EQ(model.summary()[0].text, plain.summary()[0].text);
    EXPECT_EQ(model.summary()[2].text, std::to_string(s.periodCount));
    EXPECT_EQ(model.summary()[1].text, model.cellText(model.rowCount() - 1, 1));
    EXPECT_EQ(model.extraSummary()[2].text, DurationText(360 - s.periodCount, {}));
    EXPECT_EQ(model.cellText(0, kExtraPaidColumn), "$500.00");
    EXPECT_EQ(model.cellText(0, kBalanceColumn), "$249,274.00");
    EXPECT_EQ(model.cellText(model.rowCount() - 1, kBalanceColumn), "$0.00");
    EXPECT_TRUE(model.columnVisible(kExtraPaidColumn));
    EXPECT_FALSE(plain.columnVisible(kExtraPaidColumn));
    EXPECT_EQ(plain.cellText(0, kExtraPaidColumn), "$0.00");
}

} // namespace
} // namespace fendrel

namespace fendrel {
namespace {

LoanParameters WithCosts(LoanCosts costs, std::int64_t homeValue = 0)
{
    LoanParameters p = inputs::Defaults({2026, 1, 15});
    p.amount = 2'000'000'000; // 200,000.00 at 6 % for 30 years, no tax or PMI
    p.annualRatePercent = 6;
    p.taxRatePercent = 0;
    p.pmiRatePercent = 0;
    p.costs = costs;
    p.extras.homeValue = homeValue;
    return p;
}

using Lines = std::vector<std::pair<std::string, std::string>>;

Lines Of(const std::vector<CaptionedText>& lines)
{
    Lines out;
    for (const CaptionedText& line : lines)
        out.emplace_back(line.caption, line.text);
    return out;
}

// The cost lines follow the extra-payment lines only when a cost is entered.
TEST(LoanViewModel, CostLines)
{
    struct Case {
        const char* name;
        LoanParameters parameters;
        Lines summary;
        Lines inputs;
    };
    const Case cases[] = {
        {"none", WithCosts({}), {}, {}},
        {"pointAndFees",
         WithCosts({1000, 15'000'000, 0}),
         {{"APR:", "6.165%"},
          {"Finance charge:", "$235,177.06"},
          {"Amount financed:", "$196,500.00"},
          {"Total of payments:", "$431,677.06"},
          {"Total interest percentage:", "115.838%"},
          {"Closing costs:", "$3,500.00"}},
         {{"Points:", "1%"}, {"Lender fees:", "$1,500.00"}}},
        {"otherCostsOnlyWithHomeValue",
         WithCosts({0, 0, 25'000'000}, 2'500'000'000),
         {{"PMI ends:", "No PMI"},
          {"APR:", "6.000%"},
          {"Finance charge:", "$231,677.06"},
          {"Amount financed:", "$200,000.00"},
          {"Total of payments:", "$431,677.06"},
          {"Total interest percentage:", "115.838%"},
          {"Closing costs:", "$2,500.00"},
          {"Cash to close:", "$52,500.00"}},
         {{"Home value:", "$250,000.00"},
          {"PMI ends:", "automatically (78 % of value, original schedule)"},
          {"Other closing costs:", "$2,500.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoanViewModel model(c.parameters, RegionalSettings {});
        Lines summary = Of(model.extraSummary());
        const Lines costs = Of(model.costSummary());
        summary.insert(summary.end(), costs.begin(), costs.end());
        Lines inputs = Of(model.extraInputs());
        const Lines costInputs = Of(model.costInputs());
        inputs.insert(inputs.end(), costInputs.begin(), costInputs.end());
        EXPECT_EQ(summary, c.summary);
        EXPECT_EQ(inputs, c.inputs);
        EXPECT_EQ(model.costFigures().has_value(), c.parameters.costs.Used());
    }
}

TEST(LoanViewModel, CostLinesInTheRegionalForm)
{
    RegionalSettings german;
    german.decimalSeparator = ",";
    german.thousandSeparator = ".";
    german.positiveCurrencyPattern = "#\u00a0\u00a4";
    german.currencySymbol = "\u20ac";
    german.percentPattern = "#\u00a0%";
    const LoanViewModel model(WithCosts({1000, 15'000'000, 0}), german);
    EXPECT_EQ(model.costSummary()[0].text, "6,165\u00a0%");
    EXPECT_EQ(model.costSummary()[2].text, "196.500,00\u00a0\u20ac");
    EXPECT_EQ(model.costInputs()[0].text, "1%");
    EXPECT_EQ(LoanViewModel(WithCosts({125, 0, 0}), german).costInputs()[0].text, "0,125%");
    EXPECT_EQ(LoanViewModel(WithCosts({2500, 0, 0}), {}).costInputs()[0].text, "2.5%");
}

// The last scheduled month is inside the schedule even when its level payment alone clears
// the loan (at 0 % it repays exactly the last 1,000.00); the month after it is not.
TEST(LoanViewModel, OneTimePaymentInTheLastScheduledMonthIsPaid)
{
    LoanParameters p = inputs::Defaults({2026, 1, 15});
    p.amount = 1'200'000'000; // 120,000.00 over 10 years at 0 %
    p.annualRatePercent = 0;
    p.termYears = 10;
    p.extras.oneTime = {{2036, 1, 50'000'000}, {2036, 2, 50'000'000}};
    const LoanViewModel model(p, RegionalSettings {});
    ASSERT_EQ(model.rowCount(), 120);
    EXPECT_EQ(model.schedule().rows.back().date, (Date {2036, 1, 15}));
    EXPECT_EQ(model.schedule().oneTimePeriods, (std::vector<int> {120, 0}));
    EXPECT_EQ(Of(model.extraInputs()),
              (Lines {{"One-time payment:", "$5,000.00 in Jan 2036"},
                      {"One-time payment:", "$5,000.00 in Feb 2036 (ignored)"}}));
}

TEST(LoanViewModel, CostsThatLeaveNothingFinancedAreAnError)
{
    EXPECT_THROW(LoanViewModel(WithCosts({0, 2'000'000'000, 0}), RegionalSettings {}), Error);
}

// "Highest payment:" follows the other lines while a rate change applies; the changes are
// listed with the other inputs, an ignored one marked.
TEST(LoanViewModel, RateChangeLines)
{
    struct Case {
        const char* name;
        std::vector<RateChange> changes;
        Lines summary;
        Lines inputs;
    };
    const Case cases[] = {
        {"none", {}, {}, {}},
        {"rise",
         {{2031, 2, 7.5}, {2020, 1, 3}},
         {{"Highest payment:", "$1,375.33 in Feb 2031"}},
         {{"Rate change:", "7.5% from Feb 2031"}, {"Rate change:", "3% from Jan 2020 (ignored)"}}},
        {"fallKeepsTheFirstPayment",
         {{2031, 2, 4.125}},
         {{"Highest payment:", "$1,199.10 in Feb 2026"}},
         {{"Rate change:", "4.125% from Feb 2031"}}},
        {"onlyIgnored", {{2026, 2, 9}}, {}, {{"Rate change:", "9% from Feb 2026 (ignored)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanParameters p = WithCosts({});
        p.rateChanges = c.changes;
        const LoanViewModel model(p, RegionalSettings {});
        EXPECT_EQ(Of(model.extraSummary()), c.summary);
        EXPECT_EQ(Of(model.extraInputs()), c.inputs);
    }
}

// "Highest payment:" names the first month whose payment, as shown, is the highest: a change
// to the same rate recasts the payment by a fraction of a cent, which shows no new payment.
TEST(LoanViewModel, HighestPaymentIsTheFirstMonthShowingIt)
{
    struct Case {
        const char* name;
        std::vector<RateChange> changes;
        const char* line;
    } const cases[] = {
        {"sameRate", {{2031, 2, 6.5}}, "$1,580.17 in Feb 2026"},
        {"sameRateTwice", {{2031, 2, 6.5}, {2040, 7, 6.5}}, "$1,580.17 in Feb 2026"},
        {"rise", {{2031, 2, 7.5}}, "$1,729.44 in Feb 2031"},
        {"riseThenBack", {{2031, 2, 7.5}, {2036, 2, 6.5}}, "$1,729.44 in Feb 2031"},
        {"fall", {{2031, 2, 5.5}}, "$1,580.17 in Feb 2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanParameters p = WithCosts({});
        p.amount = 2'500'000'000;
        p.annualRatePercent = 6.5;
        p.rateChanges = c.changes;
        EXPECT_EQ(Of(LoanViewModel(p, {}).extraSummary()), (Lines {{"Highest payment:", c.line}}));
    }
}

// The total interest percentage (12 CFR 1026.37(l)(3)) is the summary's "Total interest:"
// over the loan amount as given, so a reader can recompute it: with PMI that a home value
// ends, with a rate change, and the loan whose cents of amount moved the third decimal.
TEST(LoanViewModel, TotalInterestPercentageIsTheSummarysInterestOverTheAmount)
{
    struct Case {
        const char* name;
        std::int64_t amount;
        double rate;
        int years;
        double tax;
        double pmi;
        std::int64_t homeValue;
        std::vector<RateChange> changes;
        const char* percentage;
    } const cases[] = {
        {"amountWithTenThousandths", 11'136'430, 14.5, 35, 2.1119, 1.9511, 0, {}, "410.791%"},
        {"homeValueEndsPmi", 2'250'000'000, 6.5, 30, 1.25, 0.5, 2'500'000'000, {}, "127.544%"},
        {"rateChange", 2'000'000'000, 6, 30, 0, 0, 0, {{2031, 2, 8}}, "151.436%"},
        {"zeroRate", 1'000'000, 0, 1, 0, 0, 0, {}, "0.000%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanParameters p = WithCosts({0, 0, 10'000});
        p.amount = c.amount;
        p.annualRatePercent = c.rate;
        p.termYears = c.years;
        p.taxRatePercent = c.tax;
        p.pmiRatePercent = c.pmi;
        p.extras.homeValue = c.homeValue;
        p.rateChanges = c.changes;
        const LoanViewModel model(p, {});
        std::string interest = model.summary()[3].text;
        ASSERT_EQ(model.summary()[3].caption, "Total interest:");
        std::erase_if(interest, [](char ch) { return ch < '0' || ch > '9'; });
        // Cents × 100 ten-thousandths × 100 % × 1000 thousandths ÷ the amount, half up.
        const long long wide = std::stoll(interest) * 10'000'000LL;
        const long long thousandths = (2 * wide + c.amount) / (2 * c.amount);
        ASSERT_EQ(model.costSummary()[4].caption, "Total interest percentage:");
        EXPECT_EQ(model.costSummary()[4].text, FormatPercentThousandths(thousandths, {}));
        EXPECT_EQ(model.costSummary()[4].text, c.percentage);
    }
}

// The reports list the preset's adjustments as the loan's current rate makes them, then the
// loan's own changes; after an edit of the rate they are listed anew.
TEST(LoanViewModel, PresetAdjustmentLinesFollowTheRate)
{
    LoanParameters p = WithCosts({});
    p.adjustableRate = AdjustableRate {5, 12, 0, 2, 2, 5, true};
    p.rateChanges = {{2020, 1, 3}};
    const LoanViewModel model(p, {});
    EXPECT_EQ(Of(model.extraInputs()),
              (Lines {{"Rate change:", "8% from Feb 2031"},
                      {"Rate change:", "10% from Feb 2032"},
                      {"Rate change:", "11% from Feb 2033"},
                      {"Rate change:", "3% from Jan 2020 (ignored)"}}));
    p.annualRatePercent = 3;
    const LoanViewModel edited(p, {});
    EXPECT_EQ(Of(edited.extraInputs()),
              (Lines {{"Rate change:", "5% from Feb 2031"},
                      {"Rate change:", "7% from Feb 2032"},
                      {"Rate change:", "8% from Feb 2033"},
                      {"Rate change:", "3% from Jan 2020 (ignored)"}}));
}

// With costs, the APR follows the recast payments: a rise after five years raises it.
TEST(LoanViewModel, RateChangeMovesTheApr)
{
    LoanParameters p = WithCosts({0, 15'000'000, 0});
    const LoanViewModel level(p, {});
    p.rateChanges = {{2031, 2, 7.5}};
    const LoanViewModel model(p, {});
    ASSERT_TRUE(level.costFigures() && model.costFigures());
    EXPECT_GT(model.costFigures()->apr, level.costFigures()->apr);
    EXPECT_GT(model.costFigures()->totalOfPayments, level.costFigures()->totalOfPayments);
}

} // namespace
} // namespace fendrel
