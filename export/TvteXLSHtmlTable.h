#pragma once

#include "vteExcelTypes.h"

namespace fendrel {

// How the HTML writer marks up a sheet that is a table of figures, so that a browser and a
// screen reader take it as one: within Headed, the top row's cells head the columns
// (<TH scope="col">) and the left column's cells below it head the rows (<TH scope="row">).
// Every text of such a sheet is written in its cell's font, not as preformatted type.
// The Excel writer ignores it; a sheet without it (the report) is written as always.
struct TvteXLSHtmlTable {
    CellRect Headed; // -1: the sheet is no such table

    bool IsTable() const { return Headed.Top >= 0 && Headed.Left >= 0; }
};

} // namespace fendrel
