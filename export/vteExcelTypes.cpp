#include "vteExcelTypes.h"

namespace fendrel {

bool PointInRect(std::int32_t x, std::int32_t y, const CellRect& rect)
{
    return rect.Left <= x && x <= rect.Right && rect.Top <= y && y <= rect.Bottom;
}

namespace {

// Corners in the order top-left, top-right, bottom-right, bottom-left.
bool AnyCornerIn(const CellRect& a, const CellRect& b)
{
    return PointInRect(a.Left, a.Top, b) || PointInRect(a.Right, a.Top, b)
        || PointInRect(a.Right, a.Bottom, b) || PointInRect(a.Left, a.Bottom, b);
}

// `a` is narrower and taller than `b` and passes through it: no corner lies in the other.
bool CrossesVertically(const CellRect& a, const CellRect& b)
{
    return a.Left > b.Left && a.Right < b.Right && a.Top < b.Top && a.Bottom > b.Bottom;
}

} // namespace

bool RectOverRect(const CellRect& a, const CellRect& b)
{
    return AnyCornerIn(a, b) || AnyCornerIn(b, a) || CrossesVertically(a, b) || CrossesVertically(b, a);
}

} // namespace fendrel
