#pragma once

#include <array>

namespace fendrel {

// Kept free of the core headers so that Qt's moc can read the widget headers that use it.
inline constexpr int kGridColumnCount = 10;
using ScheduleColumnWidthList = std::array<int, kGridColumnCount>;
using ScheduleColumnVisibility = std::array<bool, kGridColumnCount>;

// Column widths of the schedule grid for a grid `gridWidth` pixels wide. Each visible
// column gets gridWidth × its minimum width / (sum of the visible minimum widths), in
// truncating integer division, so the visible columns keep the proportion of their
// minimum widths even when the grid is narrower than that sum; the truncation may leave
// a pixel or two unused. Hidden columns keep their designed widths.
ScheduleColumnWidthList ScheduleColumnWidths(int gridWidth, const ScheduleColumnVisibility& visible);
// The same with the columns' designed visibility.
ScheduleColumnWidthList ScheduleColumnWidths(int gridWidth);

// Pixel widths of one grid column: as designed, and the range a drag by the user keeps to.
struct GridColumnWidth {
    int designed;
    int min;
    int max;
};
// In the order of the grid's columns (ScheduleColumns() of the view model).
const std::array<GridColumnWidth, kGridColumnCount>& GridColumnWidths();

} // namespace fendrel
