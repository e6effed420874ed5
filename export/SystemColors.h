#pragma once

#include "vteExcelTypes.h"

namespace fendrel {

// The RGB value (0x00BBGGRR) of a system colour, by its number (8 = window text), as the
// classic desktop scheme defines it. There is no desktop to ask here, and a report must not
// change with the theme of the machine that wrote it. Unknown numbers give black.
CellColor SystemColorRgb(std::uint32_t index);

} // namespace fendrel
