#pragma once

#include "CellFont.h"
#include "CellValue.h"
#include "TvteXLSBorders.h"
#include "vteExcelTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace fendrel {

class TvteXLSWorkbook;
class TvteXLSWorksheet;

// A block of cells with one value and one format; more than one cell makes a merged cell.
// Its Place is fixed at creation: the sheet indexes ranges by it.
//
// Most ranges of a big sheet keep the default format, so the format fields live in a
// block that is allocated on the first change; reading through a const range never
// allocates. A non-const Font() or Borders() counts as a change.
class TvteXLSRange {
public:
    TvteXLSRange(TvteXLSWorksheet* worksheet, const CellRect& place);
    TvteXLSRange(const TvteXLSRange&) = delete;
    TvteXLSRange& operator=(const TvteXLSRange&) = delete;
    virtual ~TvteXLSRange();

    TvteXLSWorksheet* Worksheet() const { return worksheet_; }
    const CellRect& Place() const { return place_; }
    // The owning sheet's workbook; nullptr for a range without a sheet.
    TvteXLSWorkbook* GetWorkbook() const;

    // True until a format field is first changed (a setter, a non-const Font() or
    // Borders()); such ranges share one format, which lets writers skip comparing them.
    bool HasDefaultFormat() const { return look_ == nullptr; }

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

    const CellValue& Value() const { return value_; }
    // Stores the value; text (8- or 16-bit) is stored as UTF-8 with every CR LF pair
    // reduced to LF.
    void SetValue(CellValue value);
    TvteCellDataType GetCellDataType() const { return value_.GetCellDataType(); }

    // A writer's own per-range record during a save; the model never reads it.
    void* ExportData() const { return exportData_; }
    void SetExportData(void* data) const { exportData_ = data; }

private:
    struct Appearance {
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

    const Appearance& Current() const;
    Appearance& Edit();

    TvteXLSWorksheet* worksheet_;
    CellRect place_;
    CellValue value_;
    std::unique_ptr<Appearance> look_;
    mutable void* exportData_ = nullptr;
};

} // namespace fendrel
