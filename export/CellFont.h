#pragma once

#include "vteExcelTypes.h"

#include <cstdint>
#include <string>

namespace fendrel {

enum class CellFontStyle : std::uint8_t { Bold, Italic, Underline, StrikeOut };

// The family code the Excel writer stores: 0 default, 1 fixed, 2 variable.
enum class CellFontPitch : std::uint8_t { Default, Fixed, Variable };

// A set of CellFontStyle members.
class CellFontStyles {
public:
    bool Contains(CellFontStyle style) const { return (bits_ & Bit(style)) != 0; }
    void Include(CellFontStyle style) { bits_ = static_cast<std::uint8_t>(bits_ | Bit(style)); }
    bool Empty() const { return bits_ == 0; }

    friend bool operator==(const CellFontStyles&, const CellFontStyles&) = default;

private:
    static std::uint8_t Bit(CellFontStyle style)
    {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(style));
    }

    std::uint8_t bits_ = 0;
};

// The font of a range.
struct CellFont {
    std::string Name = "Arial";
    std::int32_t Size = 10; // points
    CellColor Color = 0;
    CellFontStyles Style;
    std::uint8_t Charset = 1; // the default character set
    CellFontPitch Pitch = CellFontPitch::Default;

    friend bool operator==(const CellFont&, const CellFont&) = default;
};

} // namespace fendrel
