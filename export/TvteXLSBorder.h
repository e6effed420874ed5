#pragma once

#include "vteExcelTypes.h"

namespace fendrel {

// One border line of a range. A border whose LineStyle is vtelsNone is not drawn.
class TvteXLSBorder {
public:
    TvteXLSBorder() = default;
    TvteXLSBorder(const TvteXLSBorder&) = default;
    TvteXLSBorder& operator=(const TvteXLSBorder&) = default;
    virtual ~TvteXLSBorder() = default;

    friend bool operator==(const TvteXLSBorder& a, const TvteXLSBorder& b)
    {
        return a.Color == b.Color && a.LineStyle == b.LineStyle && a.Weight == b.Weight;
    }

    CellColor Color = 0;
    TvteXLSLineStyleType LineStyle = vtelsNone;
    TvteXLSWeightType Weight = vtexlHairline; // the Excel writer ignores it
};

} // namespace fendrel
