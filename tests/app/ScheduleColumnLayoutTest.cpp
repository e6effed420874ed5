/*
 * Checks how ScheduleColumnWidths splits a grid width among the shown columns, and what
 * GridColumnWidths declares for every column. Each shown column gets its minimum scaled by the
 * grid width over the sum of the shown minimums, truncated, so the shares never add up to more
 * than the grid. Hidden columns keep their designed widths whatever the grid width. By default
 * columns 1, 2, 3 and 7 show; a second overload takes an explicit visibility list.
 */
#include "ScheduleColumnLayout.h"

#include <gtest/gtest.h>

namespace fendrel {
namespace {

// Visible columns: Date 80, Interest 100, Principal 100, Remaining balance 140 (sum 420).
TEST(ScheduleColumnWidths, VisibleColumnsShareTheGridInProportionToTheirMinimums)
{
    struct Case {
        const char* name;
        int gridWidth;
        int date, interest, principal, balance;
    };
    const Case cases[] = {
        {"exactlyTheMinimums", 420, 80, 100, 100, 140},  {"halfAsWideAgain", 630, 120, 150, 150, 210},
        {"truncatesEachColumn", 500, 95, 119, 119, 166}, {"belowTheMinimumsHalf", 210, 40, 50, 50, 70},
        {"belowTheMinimumsOdd", 333, 63, 79, 79, 111},   {"nothing", 0, 0, 0, 0, 0},
    };
    // Truncation explains the uneven cases. At 500 the balance gets 140 × 500 / 420 = 166.67, cut
    // to 166, and the four shares add up to 499. At 333 they add up to 63 + 79 + 79 + 111 = 332.
    for (const auto& c : cases) {
        const auto w = ScheduleColumnWidths(c.gridWidth);
        EXPECT_EQ(w[1], c.date) << c.name;
        EXPECT_EQ(w[2], c.interest) << c.name;
        EXPECT_EQ(w[3], c.principal) << c.name;
        EXPECT_EQ(w[7], c.balance) << c.name;
        EXPECT_LE(w[1] + w[2] + w[3] + w[7], c.gridWidth) << c.name;
    }
}

TEST(GridColumnWidths, DesignedWidthsAndDragLimits)
{
    // Each triple is the designed width, the minimum and the maximum. Column 5 is designed
    // narrower than its minimum. Column 7 has no designed width and gets only its share. Column 9
    // can be dragged ten times wider than the others.
    const GridColumnWidth expected[kGridColumnCount] = {
        {60, 60, 1000},  {80, 80, 1000},   {100, 100, 1000}, {100, 100, 1000}, {100, 100, 1000},
        {40, 100, 1000}, {100, 100, 1000}, {0, 140, 1000},   {70, 70, 1000},   {120, 120, 10000},
    };
    for (int i = 0; i < kGridColumnCount; ++i) {
        const GridColumnWidth& w = GridColumnWidths()[static_cast<std::size_t>(i)];
        EXPECT_EQ(w.designed, expected[i].designed) << "column " << i;
        EXPECT_EQ(w.min, expected[i].min) << "column " << i;
        EXPECT_EQ(w.max, expected[i].max) << "column " << i;
    }
}

TEST(ScheduleColumnWidths, HiddenColumnsKeepTheirDesignedWidths)
{
    for (int gridWidth : {0, 500, 2000}) {
        const auto w = ScheduleColumnWidths(gridWidth);
        EXPECT_EQ(w[0], 60) << gridWidth;
        EXPECT_EQ(w[4], 100) << gridWidth;
        EXPECT_EQ(w[5], 40) << gridWidth;
        EXPECT_EQ(w[6], 100) << gridWidth;
        EXPECT_EQ(w[8], 70) << gridWidth;
        EXPECT_EQ(w[9], 120) << gridWidth;
    }
}

// With extras paid, "Extra paid" (minimum 100) joins the four: the sum becomes 520.
TEST(ScheduleColumnWidths, ShownExtraColumnTakesItsShare)
{
    // Entries follow column order, so columns 1, 2, 3, 6 and 7 show. At 1040, twice 520, every
    // share doubles.
    ScheduleColumnVisibility visible {false, true, true, true, false, false, true, true, false};
    const auto w = ScheduleColumnWidths(520, visible);
    EXPECT_EQ(w[1], 80);
    EXPECT_EQ(w[2], 100);
    EXPECT_EQ(w[3], 100);
    EXPECT_EQ(w[6], 100);
    EXPECT_EQ(w[7], 140);
    const auto wide = ScheduleColumnWidths(1040, visible);
    EXPECT_EQ(wide[6], 200);
    EXPECT_EQ(wide[7], 280);
}

} // namespace
} // namespace fendrel
