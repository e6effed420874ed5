/*
 * A copyable value record of a sheet's print settings: public fields with defaults and no checks,
 * so whatever a caller assigns is kept as given for the writer that reads it.
 */
#pragma once

#include "vteExcelTypes.h"

#include <cstdint>
#include <string>

namespace fendrel {

// Print options of a sheet. Margins are inches and reach the Excel file unconverted;
// the HTML writer ignores the page setup.
class TvteXLSPageSetup {
public:
    TvteXLSPageSetup() = default;
    TvteXLSPageSetup(const TvteXLSPageSetup&) = default;
    TvteXLSPageSetup& operator=(const TvteXLSPageSetup&) = default;
    virtual ~TvteXLSPageSetup() = default;

    bool BlackAndWhite = false;
    std::string CenterFooter;
    std::string CenterHeader;
    bool CenterHorizontally = false;
    bool CenterVertically = false;
    bool Draft = false;
    // Page numbering starts at 1, and fitting defaults to one page tall by one page wide.
    std::int32_t FirstPageNumber = 1;
    std::int32_t FitToPagesTall = 1;
    std::int32_t FitToPagesWide = 1;
    std::string LeftFooter;
    std::string LeftHeader;
    TvteXLSOrderType Order = vtexlDownThenOver;
    TvteXLSOrientationType Orientation = vtexlPortrait;
    TvteXLSPaperSizeType PaperSize = vtexlPaperA4;
    bool PrintGridLines = false;
    bool PrintHeaders = false;
    bool PrintNotes = false;
    std::string RightFooter;
    std::string RightHeader;
    // Default margins are 2.0 left and right and 2.5 top and bottom; the header and footer margins
    // start at zero.
    double LeftMargin = 2.0;
    double RightMargin = 2.0;
    double TopMargin = 2.5;
    double BottomMargin = 2.5;
    double FooterMargin = 0.0;
    double HeaderMargin = 0.0;
    std::int32_t Zoom = 100; // percent
    // A 16-bit count, so it cannot hold more than 32767.
    std::int16_t Copies = 0;
};

} // namespace fendrel
