/*
 * Keeps the schedule grid's per-column pixel widths and shares a grid's width among the visible
 * columns in proportion to their minimum widths.
 */
#include "ScheduleColumnLayout.h"

#include "LoanViewModel.h"

#include <cstdint>

namespace fendrel {

// The widths table and the view model's column list must index the same columns in the same order.
static_assert(kGridColumnCount == kScheduleColumnCount);

const std::array<GridColumnWidth, kGridColumnCount>& GridColumnWidths()
{
    // Period, Date, Interest, Principal, Tax, PMI, Extra, Remaining balance, Rate, id.
    static constexpr std::array<GridColumnWidth, kGridColumnCount> kWidths {{
        {60, 60, 1000},
        {80, 80, 1000},
        {100, 100, 1000},
        {100, 100, 1000},
        {100, 100, 1000},
        {40, 100, 1000},
        {100, 100, 1000},
        {0, 140, 1000},
        {70, 70, 1000},
        {120, 120, 10000},
    }};
    return kWidths;
}

ScheduleColumnWidthList ScheduleColumnWidths(int gridWidth)
{
    ScheduleColumnVisibility visible {};
    for (int i = 0; i < kScheduleColumnCount; ++i)
        visible[i] = ScheduleColumns()[i].visible;
    return ScheduleColumnWidths(gridWidth, visible);
}

// With all ten columns visible, the minimums sum to 970. In a 1000-pixel grid, Period gets 1000 ×
// 60 / 970 = 61 and Remaining balance gets 1000 × 140 / 970 = 144. If the visible minimums sum to
// zero, every column keeps its designed width, so nothing divides by zero.
ScheduleColumnWidthList ScheduleColumnWidths(int gridWidth, const ScheduleColumnVisibility& visible)
{
    const auto& pixels = GridColumnWidths();
    std::int32_t sum = 0;
    for (int i = 0; i < kGridColumnCount; ++i)
        sum += visible[i] ? pixels[i].min : 0;

    ScheduleColumnWidthList widths {};
    for (int i = 0; i < kGridColumnCount; ++i) {
        if (!visible[i] || sum == 0)
            widths[i] = pixels[i].designed;
        else
            widths[i] = static_cast<std::int32_t>(gridWidth * pixels[i].min / sum);
    }
    return widths;
}

} // namespace fendrel
