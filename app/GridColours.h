#pragma once

#include <QColor>

namespace fendrel::colours {

// The window's named colours, as red, green, blue.
inline QColor SkyBlue() { return {166, 202, 240}; }
inline QColor MoneyGreen() { return {192, 220, 192}; }
inline QColor Silver() { return {192, 192, 192}; }
inline QColor Cream() { return {255, 251, 240}; }
inline QColor Peach() { return {255, 204, 153}; }
inline QColor Pink() { return {255, 204, 255}; }

} // namespace fendrel::colours
