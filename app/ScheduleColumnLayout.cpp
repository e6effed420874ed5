#include "ScheduleColumnLayout.h"

#include "LoanViewModel.h"

#include <cstdint>

namespace fendrel {

static_assert(kGridColumnCount == kScheduleColumnCount);

ScheduleColumnWidthList ScheduleColumnWidths(int gridWidth)
{
    ScheduleColumnVisibility visible{};
    for (int i = 0; i < kScheduleColumnCount; ++i)
        visible[i] = ScheduleColumns()[i].visible;
    return ScheduleColumnWidths(gridWidth, visible);
}

ScheduleColumnWidthList ScheduleColumnWidths(int gridWidth, const ScheduleColumnVisibility& visible)
{
    const auto& columns = ScheduleColumns();
    std::int32_t sum = 0;
    for (int i = 0; i < kScheduleColumnCount; ++i)
        sum += visible[i] ? columns[i].minWidth : 0;

    ScheduleColumnWidthList widths{};
    for (int i = 0; i < kScheduleColumnCount; ++i) {
        const auto& column = columns[i];
        if (!visible[i] || sum == 0)
            widths[i] = column.designedWidth;
        else
            widths[i] = static_cast<std::int32_t>(gridWidth * column.minWidth / sum);
    }
    return widths;
}

} // namespace fendrel
