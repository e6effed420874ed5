#include "SystemColors.h"

#include <array>

namespace fendrel {
namespace {

constexpr CellColor Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }

// The classic (pre-theme) colours, numbered as the desktop numbers them.
constexpr std::array<CellColor, 31> kClassicScheme = {
    Rgb(192, 192, 192), // 0 scroll bar
    Rgb(0, 128, 128),   // 1 desktop background
    Rgb(0, 0, 128),     // 2 active caption
    Rgb(128, 128, 128), // 3 inactive caption
    Rgb(192, 192, 192), // 4 menu
    Rgb(255, 255, 255), // 5 window
    Rgb(0, 0, 0),       // 6 window frame
    Rgb(0, 0, 0),       // 7 menu text
    Rgb(0, 0, 0),       // 8 window text
    Rgb(255, 255, 255), // 9 caption text
    Rgb(192, 192, 192), // 10 active border
    Rgb(192, 192, 192), // 11 inactive border
    Rgb(128, 128, 128), // 12 application workspace
    Rgb(0, 0, 128),     // 13 highlight
    Rgb(255, 255, 255), // 14 highlight text
    Rgb(192, 192, 192), // 15 button face
    Rgb(128, 128, 128), // 16 button shadow
    Rgb(128, 128, 128), // 17 grey text
    Rgb(0, 0, 0),       // 18 button text
    Rgb(192, 192, 192), // 19 inactive caption text
    Rgb(255, 255, 255), // 20 button highlight
    Rgb(0, 0, 0),       // 21 3D dark shadow
    Rgb(192, 192, 192), // 22 3D light
    Rgb(0, 0, 0),       // 23 tooltip text
    Rgb(255, 255, 225), // 24 tooltip background
    Rgb(0, 0, 0),       // 25 unused
    Rgb(0, 0, 128),     // 26 hot-tracked item
    Rgb(16, 132, 208),  // 27 active caption gradient
    Rgb(180, 180, 180), // 28 inactive caption gradient
    Rgb(0, 0, 128),     // 29 menu highlight
    Rgb(192, 192, 192), // 30 menu bar
};

} // namespace

CellColor SystemColorRgb(std::uint32_t index)
{
    return index < kClassicScheme.size() ? kClassicScheme[index] : 0;
}

} // namespace fendrel
