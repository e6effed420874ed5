#include "LoanViewModel.h"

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
        {0, {"1", "Jan 2027", "$1,354.17", "$226.00", "$260.42", "$104.17", "$0.00", "$249,774.00", ""}},
        {11, {"12", "Dec 2027", "$1,340.33", "$239.84", "$260.42", "$104.17", "$0.00", "$247,205.69", ""}},
        {359, {"360", "Dec 2056", "$8.51", "$1,571.66", "$260.42", "$104.17", "$0.00", "$0.00", ""}},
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
    const std::pair<int, int> outside[] = {{-1, 0}, {360, 0}, {0, -1}, {0, 9}};
    for (const auto& [row, column] : outside) {
        SCOPED_TRACE(testing::Message() << row << ',' << column);
        EXPECT_THROW(model.cellText(row, column), std::out_of_range);
    }
}

TEST(ScheduleColumns, HeadersVisibilityAndAlignment)
{
    using enum ColumnAlignment;
    const ScheduleColumn expected[kScheduleColumnCount] = {
        {"Period", false, Center},
        {"Date", true, Center},
        {"Interest paid", true, Right},
        {"Principal paid", true, Right},
        {"Tax paid", false, Right},
        {"PMI paid", false, Right},
        {"Extra paid", false, Right},
        {"Remaining balance", true, Right},
        {"id", false, Left},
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
         {{"Home value:", "$250,000.00"}}},
        {"homeValueBelowTheLimit",
         WithExtras([](ExtraPayments& e) { e.homeValue = 5'000'000'000; }),
         {{"PMI ends:", "No PMI"}},
         {{"Home value:", "$500,000.00"}}},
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
