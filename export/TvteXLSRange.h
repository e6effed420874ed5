#pragma once

#include "CellFont.h"
#include "CellValue.h"
#include "RangeAppearance.h"
#include "TvteXLSBorders.h"
#include "vteExcelTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace fendrel {

class RangeStore;
class TvteXLSWorkbook;

// The position of T among a variant's kinds.
template <typename T, typename... Kinds>
constexpr std::uint8_t VariantIndexOf(const std::variant<Kinds...>*)
{
    constexpr bool same[] = {std::is_same_v<T, Kinds>...};
    for (std::uint8_t i = 0; i < sizeof...(Kinds); ++i)
        if (same[i])
            return i;
    return sizeof...(Kinds);
}

class TvteXLSWorksheet;

// A block of cells with one value and one format; more than one cell makes a merged cell.
// Its Place is fixed at creation: the sheet indexes ranges by it.
//
// A big sheet holds hundreds of thousands of ranges, so a range is small: its text lives
// in the sheet's text arena and its format fields in a block of their own that is made on
// the first change (reading through a const range never makes one; a non-const Font() or
// Borders() counts as a change). Ranges are made and destroyed only by their sheet.
class TvteXLSRange {
public:
    TvteXLSRange(TvteXLSWorksheet* worksheet, const CellRect& place);
    TvteXLSRange(const TvteXLSRange&) = delete;
    TvteXLSRange& operator=(const TvteXLSRange&) = delete;
    ~TvteXLSRange() = default; // the sheet's RangeStore frees the text and the format

    TvteXLSWorksheet* Worksheet() const { return worksheet_; }
    const CellRect& Place() const { return place_; }
    // The owning sheet's workbook; nullptr for a range without a sheet.
    TvteXLSWorkbook* GetWorkbook() const;

    // True until a format field is first changed (a setter, a non-const Font() or
    // Borders()); such ranges share one format, which lets writers skip comparing them.
    bool HasDefaultFormat() const { return look_ == 0; }

    const TvteXLSBorders& Borders() const { return Current().Borders; }
    TvteXLSBorders& Borders() { return Edit().Borders; }
    const CellFont& Font() const { return Current().Font; }
    CellFont& Font() { return Edit().Font; }

    TvteXLSHorizontalAlignmentType HorizontalAlignment() const { return Current().HorizontalAlignment; }
    void SetHorizontalAlignment(TvteXLSHorizontalAlignmentType v) { Edit().HorizontalAlignment = v; }
    TvteXLSVerticalAlignmentType VerticalAlignment() const { return Current().VerticalAlignment; }
    void SetVerticalAlignment(TvteXLSVerticalAlignmentType v) { Edit().VerticalAlignment = v; }
    bool WrapText() const { return Current().WrapText; }
    void SetWrapText(bool v) { Edit().WrapText = v; }
    // Text rotation code, written unchanged into the Excel cell format.
    std::uint8_t Rotation() const { return Current().Rotation; }
    void SetRotation(std::uint8_t v) { Edit().Rotation = v; }
    // Number-format string; empty means the general format.
    const std::string& Format() const { return Current().Format; }
    void SetFormat(std::string v) { Edit().Format = std::move(v); }
    TvteXLSFillPattern FillPattern() const { return Current().FillPattern; }
    void SetFillPattern(TvteXLSFillPattern v) { Edit().FillPattern = v; }
    CellColor ForegroundFillPatternColor() const { return Current().ForegroundFillPatternColor; }
    void SetForegroundFillPatternColor(CellColor v) { Edit().ForegroundFillPatternColor = v; }
    CellColor BackgroundFillPatternColor() const { return Current().BackgroundFillPatternColor; }
    void SetBackgroundFillPatternColor(CellColor v) { Edit().BackgroundFillPatternColor = v; }

    // A copy of the stored value.
    CellValue Value() const;
    // Stores the value; text (8- or 16-bit) is stored as UTF-8 with every CR LF pair
    // reduced to LF.
    void SetValue(const CellValue& value);
    TvteCellDataType GetCellDataType() const;

    // Without copying, for writers: whether the value is text, the text itself (valid until
    // the next SetValue on the sheet; empty for other kinds) and the numeric form.
    bool HoldsText() const { return kind_ == kTextKind; }
    std::string_view Text() const;
    double AsNumber() const;

    // A writer's own per-range pointer; the model never reads it. Kept beside the ranges by
    // the sheet, since hardly any range has one.
    void* ExportData() const;
    void SetExportData(void* data) const;

private:
    friend class RangeStore;
    static constexpr std::uint8_t kTextKind =
        VariantIndexOf<std::string>(static_cast<const CellValue::Storage*>(nullptr));

    static const RangeAppearance kDefaultLook;
    const RangeAppearance& Current() const { return look_ ? OwnLook() : kDefaultLook; }
    const RangeAppearance& OwnLook() const;
    RangeAppearance& Edit();
    RangeStore& Store() const;

    CellRect place_;
    // Text: the arena record; any other kind: its bytes.
    union {
        const char* text;
        unsigned char bytes[8];
    } payload_ {};
    TvteXLSWorksheet* worksheet_;
    std::uint32_t look_ = 0;            // 0: the default format, else RangeStore's format number + 1
    std::uint32_t kind_ : 8 = 0;        // the CellValue::Storage index of the value
    std::uint32_t textLength_ : 24 = 0; // TextArena's short length of a text
};

} // namespace fendrel
