#pragma once

#include "CellFont.h"
#include "TvteXLSBorders.h"
#include "vteExcelTypes.h"

#include <cstdint>
#include <string>

namespace fendrel {

// The format fields of a range. Most ranges of a big sheet keep the defaults, so a range
// holds one only from its first change on (RangeStore keeps them).
struct RangeAppearance {
    TvteXLSBorders Borders;
    CellFont Font;
    TvteXLSHorizontalAlignmentType HorizontalAlignment = vtexlHAlignGeneral;
    TvteXLSVerticalAlignmentType VerticalAlignment = vtexlVAlignBottom;
    bool WrapText = false;
    std::uint8_t Rotation = 0;
    std::string Format;
    TvteXLSFillPattern FillPattern = vtefpNone;
    CellColor ForegroundFillPatternColor = 0;
    CellColor BackgroundFillPatternColor = 0;
};

} // namespace fendrel
