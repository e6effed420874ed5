#include "LoanViewModel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace fendrel {
namespace {

LoanViewModel DefaultsFrom(Date start)
{
    return LoanViewModel(inputs::Defaults(start), RegionalSettings{});
}

TEST(LoanViewModel, SummaryOfTheDefaults)
{
    const LoanViewModel model = DefaultsFrom({2026, 12, 12});
    const std::pair<const char*, const char*> expected[6] = {
        {"Monthly payment:", "$1,944.75"},  {"Pay-off date:", "Dec 2056"},
        {"Number of periods:", "360"},      {"Total interest:", "$318,861.22"},
        {"Total tax:", "$93,750.00"},       {"Total PMI:", "$37,500.00"},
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
        const char* cells[8];
    } const cases[] = {
        {0, {"1", "Jan 2027", "$1,354.17", "$226.00", "$260.42", "$104.17", "$249,774.00", ""}},
        {11, {"12", "Dec 2027", "$1,340.33", "$239.84", "$260.42", "$104.17", "$247,205.69", ""}},
        {359, {"360", "Dec 2056", "$8.51", "$1,571.66", "$260.42", "$104.17", "$0.00", ""}},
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
    const Date starts[] = {{2026, 1, 31}, {2028, 2, 29}, {2026, 12, 31}, kMinStartDate,
                           kMaxStartDate};
    for (const Date& start : starts) {
        for (const int years : {1, 15, 50}) {
            SCOPED_TRACE(testing::Message() << start.year << '-' << start.month << '-'
                                            << start.day << " for " << years << " years");
            LoanParameters parameters = inputs::Defaults(start);
            parameters.termYears = years;
            const LoanViewModel model(parameters, RegionalSettings{});
            EXPECT_EQ(model.summary()[1].text, model.cellText(model.rowCount() - 1, 1));
        }
    }
}

TEST(LoanViewModel, RowCountFollowsTheTerm)
{
    LoanParameters parameters = inputs::Defaults({2026, 1, 1});
    parameters.termYears = 15;
    const LoanViewModel model(parameters, RegionalSettings{});
    EXPECT_EQ(model.rowCount(), 180);
    EXPECT_EQ(model.summary()[2].text, "180");
    EXPECT_EQ(model.cellText(179, 0), "180");
}

TEST(LoanViewModel, CellOutsideTheGridIsAnError)
{
    const LoanViewModel model = DefaultsFrom({2026, 1, 1});
    const std::pair<int, int> outside[] = {{-1, 0}, {360, 0}, {0, -1}, {0, 8}};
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

} // namespace
} // namespace fendrel
