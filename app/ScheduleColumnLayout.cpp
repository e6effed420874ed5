#include "ScheduleColumnLayout.h"

#include "LoanViewModel.h"

#include <cstdint>

namespace fendrel {

static_assert(kGridColumnCount == kScheduleColumnCount);

ScheduleColumnWidthList ScheduleColumnWidths(int gridWidth)
{
    const auto& columns = ScheduleColumns();
    std::int32_t sum = 0;
    for (const auto& column : columns)
        sum += column.visible ? column.minWidth : 0;

    ScheduleColumnWidthList widths{};
    for (int i = 0; i < kScheduleColumnCount; ++i) {
        const auto& column = columns[i];
        if (!column.visible || sum == 0)
            widths[i] = column.designedWidth;
        else
            widths[i] = static_cast<std::int32_t>(gridWidth * column.minWidth / sum);
    }
    return widths;
}

} // namespace fendrel
