#pragma once

#include <QColor>
#include <QPalette>

namespace fendrel::colours {

// The window's designed colours, as red, green, blue.
inline QColor SkyBlue() { return {166, 202, 240}; }
inline QColor MoneyGreen() { return {192, 220, 192}; }
inline QColor Silver() { return {192, 192, 192}; }
inline QColor Cream() { return {255, 251, 240}; }
inline QColor Peach() { return {255, 204, 153}; }
inline QColor Pink() { return {255, 204, 255}; }
inline QColor MarkFrameGrey() { return {159, 159, 159}; }
inline QColor Navy() { return {0, 0, 128}; }
// The caption of the input that has the focus.
inline QColor EnteredCaption() { return {0, 0, 255}; }
inline QColor Text() { return {0, 0, 0}; }
// Links on the cream, sky-blue and money-green areas (at least 4.5:1 on each).
inline QColor Link() { return {0, 0, 192}; }
// The frame and hint of a field whose text stands for no value (6:1 on cream).
inline QColor InvalidInput() { return {192, 0, 0}; }
// The selected grid row: navy under white text stands out from both stripes.
inline QColor Selection() { return Navy(); }
inline QColor SelectedText() { return {255, 255, 255}; }

// The window paints its own light areas, so it draws on them with its own light palette
// whatever the desktop's theme: dark text, white fields, navy selection.
QPalette DesignedPalette();

} // namespace fendrel::colours
