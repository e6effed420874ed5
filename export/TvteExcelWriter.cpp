/*
 * Writes a workbook as a BIFF8 byte stream, either as the Workbook stream of a compound file or
 * into a caller's stream. A save first checks every sheet's coordinates and text lengths.
 * BeginSave then sets up the per-save state: one rXLSRangeRec per range across all sheets in sheet
 * order, one rXLSSheetRec per sheet, and a fresh copy of the standard palette. The list builders
 * walk the ranges and fill each record's font, format, XF and shared-string indexes, and colours
 * take palette slots in the order they are met. Once every sheet is written, each sheet's offset
 * is patched back at the position its sheet record holds, and EndSave clears the state even when a
 * write fails.
 */
#include "TvteExcelWriter.h"

#include "AsciiText.h"
#include "CompoundFileWriter.h"
#include "LittleEndian.h"
#include "SystemColors.h"
#include "TextConversion.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

using fendrel::biff::RecordType;

namespace fendrel {
namespace {

// Packs a colour as 0x00BBGGRR, with red in the low byte.
constexpr CellColor Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }

// A colour with the top bit set names a system colour by the number in its low 24 bits, which
// GetColorPaletteIndex turns into RGB; kWindowTextColor is system colour 8.
constexpr CellColor kSystemColorFlag = 0x80000000u;
constexpr CellColor kWindowTextColor = kSystemColorFlag | 8;
// Palette slot i is written as colour index i + 8, so slots 0 to 55 become 8 to 63, which fits the
// 7-bit colour fields of an XF.
constexpr int kPaletteBase = 8; // BIFF colour index of palette slot 0
// Formats that the ranges add are numbered from 50 on, in the order they are first met.
constexpr int kFirstUserFormat = 50;
// List position 0, the default cell XF, is therefore written as XF 15.
constexpr int kFirstListXF = 15; // the XF list follows the 15 style XFs

// Ends a save's bookkeeping also when a write fails.
template <typename F>
struct ScopeExit {
    F f;
    // The function runs in the destructor, so it runs both on a normal return and while an
    // exception leaves the scope.
    ~ScopeExit() { f(); }
};
// This deduction guide lets ScopeExit {lambda} take the lambda's own type.
template <typename F>
ScopeExit(F) -> ScopeExit<F>;

std::string DescribeRect(const CellRect& r)
{
    return "left " + std::to_string(r.Left) + ", top " + std::to_string(r.Top) + ", right "
        + std::to_string(r.Right) + ", bottom " + std::to_string(r.Bottom);
}

// Always throws; the message names the sheet and the range, column or row that lies outside.
[[noreturn]] void CoordinateError(const TvteXLSWorksheet& sheet, const std::string& what)
{
    throw Error("Cannot export sheet \"" + sheet.Title() + "\": " + what
                + " lies outside an Excel worksheet (rows 0 to 65535, columns 0 to 255).");
}

// kMaxRows and kMaxColumns are exclusive upper bounds.
bool ValidRow(std::int32_t r) { return r >= 0 && r < TvteExcelWriter::kMaxRows; }
bool ValidColumn(std::int32_t c) { return c >= 0 && c < TvteExcelWriter::kMaxColumns; }

// An SST entry counts its characters in 16 bits, and Excel keeps 32,767 in a cell: a longer
// text would corrupt the table, so it is refused rather than written.
void CheckTextLength(const TvteXLSWorksheet& sheet, const TvteXLSRange& range)
{
    constexpr std::size_t kMaxCellText = 32767;
    // A UTF-8 text never has fewer bytes than UTF-16 units: only long ones need counting.
    if (!range.HoldsText() || range.Text().size() <= kMaxCellText)
        return;
    // For example, 39,000 bytes of three-byte characters are 13,000 UTF-16 units and pass the
    // check.
    const std::size_t units = Utf8ToUtf16(range.Text()).size();
    if (units > kMaxCellText)
        throw Error("Cannot export sheet \"" + sheet.Title() + "\": the text of the cell range with "
                    + DescribeRect(range.Place()) + " has " + std::to_string(units)
                    + " characters; an Excel cell holds at most 32767.");
}

void CheckSheet(const TvteXLSWorksheet& sheet)
{
    sheet.ForEachRange([&](const TvteXLSRange& range) {
        const CellRect& p = range.Place();
        // Each corner must lie inside the grid and the rectangle must not be inverted; a single
        // cell has Left == Right and Top == Bottom.
        if (!ValidColumn(p.Left) || !ValidColumn(p.Right) || !ValidRow(p.Top) || !ValidRow(p.Bottom)
            || p.Left > p.Right || p.Top > p.Bottom)
            CoordinateError(sheet, "the cell range with " + DescribeRect(p));
        CheckTextLength(sheet, range);
    });
    // Column and row entries are checked by their Index, not by their position in the list.
    for (int i = 0; i < sheet.GetColsCount(); ++i)
        if (!ValidColumn(sheet.GetColByIndex(i).Index))
            CoordinateError(sheet, "column " + std::to_string(sheet.GetColByIndex(i).Index));
    for (int i = 0; i < sheet.GetRowsCount(); ++i)
        if (!ValidRow(sheet.GetRowByIndex(i).Index))
            CoordinateError(sheet, "row " + std::to_string(sheet.GetRowByIndex(i).Index));
}

// BIFF8 fill pattern codes by TvteXLSFillPattern ordinal. The eight kinds that have no
// BIFF code of their own take the nearest one: Automatic is drawn solid, Down/Up/Horizontal/
// Vertical are the dark stripes, Gray25/50/75 the light, medium and dark grey.
constexpr std::array<std::uint8_t, 20> kFillPatternCodes = {
    0,  // vtefpNone
    1,  // vtefpAutomatic -> solid
    9,  // vtefpChecker
    16, // vtefpCrissCross
    7,  // vtefpDown -> dark down
    18, // vtefpGray8
    17, // vtefpGray16
    4,  // vtefpGray25 -> light grey
    2,  // vtefpGray50 -> medium grey
    3,  // vtefpGray75 -> dark grey
    15, // vtefpGrid
    5,  // vtefpHorizontal -> dark horizontal
    13, // vtefpLightDown
    11, // vtefpLightHorizontal
    14, // vtefpLightUp
    12, // vtefpLightVertical
    10, // vtefpSemiGray75
    1,  // vtefpSolid
    8,  // vtefpUp -> dark up
    6,  // vtefpVertical -> dark vertical
};

// A border styled vtelsNone draws nothing, so it takes colour index 0 and uses no palette slot.
bool HasLine(const TvteXLSBorder& border) { return border.LineStyle != vtelsNone; }

} // namespace

// The standard BIFF8 palette, colour indexes 8 to 63.
const std::array<CellColor, 56> TvteExcelWriter::aDefaultColorPalette = {
    Rgb(0x00, 0x00, 0x00), Rgb(0xFF, 0xFF, 0xFF), Rgb(0xFF, 0x00, 0x00), Rgb(0x00, 0xFF, 0x00),
    Rgb(0x00, 0x00, 0xFF), Rgb(0xFF, 0xFF, 0x00), Rgb(0xFF, 0x00, 0xFF), Rgb(0x00, 0xFF, 0xFF),
    Rgb(0x80, 0x00, 0x00), Rgb(0x00, 0x80, 0x00), Rgb(0x00, 0x00, 0x80), Rgb(0x80, 0x80, 0x00),
    Rgb(0x80, 0x00, 0x80), Rgb(0x00, 0x80, 0x80), Rgb(0xC0, 0xC0, 0xC0), Rgb(0x80, 0x80, 0x80),
    Rgb(0x99, 0x99, 0xFF), Rgb(0x99, 0x33, 0x66), Rgb(0xFF, 0xFF, 0xCC), Rgb(0xCC, 0xFF, 0xFF),
    Rgb(0x66, 0x00, 0x66), Rgb(0xFF, 0x80, 0x80), Rgb(0x00, 0x66, 0xCC), Rgb(0xCC, 0xCC, 0xFF),
    Rgb(0x00, 0x00, 0x80), Rgb(0xFF, 0x00, 0xFF), Rgb(0xFF, 0xFF, 0x00), Rgb(0x00, 0xFF, 0xFF),
    Rgb(0x80, 0x00, 0x80), Rgb(0x80, 0x00, 0x00), Rgb(0x00, 0x80, 0x80), Rgb(0x00, 0x00, 0xFF),
    Rgb(0x00, 0xCC, 0xFF), Rgb(0xCC, 0xFF, 0xFF), Rgb(0xCC, 0xFF, 0xCC), Rgb(0xFF, 0xFF, 0x99),
    Rgb(0x99, 0xCC, 0xFF), Rgb(0xFF, 0x99, 0xCC), Rgb(0xCC, 0x99, 0xFF), Rgb(0xFF, 0xCC, 0x99),
    Rgb(0x33, 0x66, 0xFF), Rgb(0x33, 0xCC, 0xCC), Rgb(0x99, 0xCC, 0x00), Rgb(0xFF, 0xCC, 0x00),
    Rgb(0xFF, 0x99, 0x00), Rgb(0xFF, 0x66, 0x00), Rgb(0x66, 0x66, 0x99), Rgb(0x96, 0x96, 0x96),
    Rgb(0x00, 0x33, 0x66), Rgb(0x33, 0x99, 0x66), Rgb(0x00, 0x33, 0x00), Rgb(0x33, 0x33, 0x00),
    Rgb(0x99, 0x33, 0x00), Rgb(0x99, 0x33, 0x66), Rgb(0x33, 0x33, 0x99), Rgb(0x33, 0x33, 0x33),
};

// The sixteen standard colours that replacing a palette slot never overwrites.
const std::array<CellColor, 16> TvteExcelWriter::aDefaultColors = {
    Rgb(0xFF, 0xFF, 0xFF), Rgb(0x00, 0x00, 0x00), Rgb(0xC0, 0xC0, 0xC0), Rgb(0x80, 0x80, 0x80),
    Rgb(0xFF, 0x00, 0x00), Rgb(0x80, 0x00, 0x00), Rgb(0xFF, 0xFF, 0x00), Rgb(0x80, 0x80, 0x00),
    Rgb(0x00, 0xFF, 0x00), Rgb(0x00, 0x80, 0x00), Rgb(0x00, 0xFF, 0xFF), Rgb(0x00, 0x80, 0x80),
    Rgb(0x00, 0x00, 0xFF), Rgb(0x00, 0x00, 0x80), Rgb(0xFF, 0x00, 0xFF), Rgb(0x80, 0x00, 0x80),
};

// Fills offsets 0 to 19 in little-endian order: font, format, type and protection, alignment and
// rotation bytes, the used-attribute flags, border styles, border colours, the 32-bit
// border-and-fill word and the fill colours.
rb8XF::Bytes rb8XF::ToBytes() const
{
    Bytes b {};
    le::Put16(&b[0], ifnt);
    le::Put16(&b[2], ifmt);
    le::Put16(&b[4], typeProtection);
    b[6] = alignment;
    b[7] = rotation;
    le::Put16(&b[8], usedAttributes);
    le::Put16(&b[10], borderStyles);
    le::Put16(&b[12], borderColors);
    le::Put32(&b[14], moreBorderAndFill);
    le::Put16(&b[18], fillColors);
    return b;
}

// A style XF with no parent; `inherits` becomes its used-attribute flags as given, and its fills
// take the default foreground and background colours.
rb8XF rb8XF::StyleXF(std::uint16_t font, std::uint16_t inherits)
{
    rb8XF xf;
    xf.ifnt = font;
    xf.typeProtection = biff::xf::fLocked | biff::xf::fStyle | biff::xf::ixfParentNone;
    xf.alignment = biff::xf::alcVBottom;
    xf.usedAttributes = inherits;
    xf.fillColors = biff::xf::icvForeDefault | biff::xf::icvBackDefault << biff::xf::icvBackShift;
    return xf;
}

// The cell XF at the head of every XF list: locked, bottom-aligned, with style XF 0 as its parent.
rb8XF rb8XF::DefaultCellXF()
{
    rb8XF xf;
    xf.typeProtection = biff::xf::fLocked; // parent style XF 0
    xf.alignment = biff::xf::alcVBottom;
    xf.fillColors = biff::xf::icvForeDefault | biff::xf::icvBackDefault << biff::xf::icvBackShift;
    return xf;
}

// Validation runs first, so a sheet out of range throws before any file is opened; Commit runs
// last, so a write that throws never reaches it.
void TvteExcelWriter::Save(const TvteXLSWorkbook& workbook, const std::string& fileName)
{
    CheckCoordinates(workbook); // before the file is created
    CompoundFileWriter file(fileName);
    ByteStream& stream = file.CreateStream(u"Workbook");
    WriteWorkbookStream(workbook, stream);
    file.Commit();
}

// Writes the same BIFF records without a compound file, starting at the stream's current position.
void TvteExcelWriter::SaveAsBIFFToStream(const TvteXLSWorkbook& workbook, ByteStream& stream)
{
    CheckCoordinates(workbook);
    WriteWorkbookStream(workbook, stream);
}

void TvteExcelWriter::WriteWorkbookStream(const TvteXLSWorkbook& workbook, ByteStream& stream)
{
    BeginSave(workbook, stream);
    // EndSave runs on every way out of this method, so a failed write leaves neither Workbook set
    // nor the per-save vectors filled.
    ScopeExit end {[this] { EndSave(); }};

    WriteGlobals(stream);
    for (int i = 0; i < workbook.GetSheetsCount(); ++i) {
        // A sheet's offset is the stream position where its records begin; BeginSave has already
        // sized SheetRecs to one entry per sheet.
        SheetRecs[i].SheetStreamPos = static_cast<std::int32_t>(stream.Position());
        WriteSheetToStream(stream, workbook.GetXLSWorkSheet(i));
    }
    // The sheet offsets are only known once the sheets are written, so each one is written in
    // place afterwards: seek to BoundSheetPatchPos and write 4 little-endian bytes.
    for (const rXLSSheetRec& rec : SheetRecs) {
        stream.Seek(static_cast<std::size_t>(rec.BoundSheetPatchPos));
        BiffRecordData offset(4);
        offset.U32(static_cast<std::uint32_t>(rec.SheetStreamPos));
        stream.Write(offset.data(), offset.size());
    }
    // Leaves the stream at its end, so later writes append to it.
    stream.SeekEnd();
}

void TvteExcelWriter::CheckCoordinates(const TvteXLSWorkbook& workbook)
{
    for (int i = 0; i < workbook.GetSheetsCount(); ++i)
        CheckSheet(workbook.GetXLSWorkSheet(i));
}

void TvteExcelWriter::BeginSave(const TvteXLSWorkbook& workbook, ByteStream& stream)
{
    Workbook = &workbook;
    std::size_t count = 0;
    for (int s = 0; s < workbook.GetSheetsCount(); ++s)
        count += static_cast<std::size_t>(workbook.GetXLSWorkSheet(s).GetRangesCount());
    // Sizing RangeRecs to the total range count lets FirstRecOf give each sheet its slice of one
    // flat array.
    RangeRecs.assign(count, rXLSRangeRec {});
    SheetRecs.assign(static_cast<std::size_t>(workbook.GetSheetsCount()), rXLSSheetRec {});
    // The palette is reset for every save, so a slot that one save filled never carries over into
    // the next.
    Palette = aDefaultColorPalette;
    PaletteModified = false;
    UsedColors.clear();
    StreamStart = static_cast<std::int32_t>(stream.Position());
}

void TvteExcelWriter::EndSave()
{
    UsedColors.clear();
    RangeRecs.clear();
    SheetRecs.clear();
    Workbook = nullptr;
}

const rXLSRangeRec* TvteExcelWriter::FirstRecOf(const TvteXLSWorksheet& sheet) const
{
    // Finds the sheet by address. For example, with sheets of 3 and 5 ranges, the second sheet's
    // records start at index 3. The lookup needs Workbook, which EndSave sets back to null.
    std::size_t first = 0;
    for (int s = 0; s < Workbook->GetSheetsCount(); ++s) {
        const TvteXLSWorksheet& other = Workbook->GetXLSWorkSheet(s);
        if (&other == &sheet)
            return RangeRecs.data() + first;
        first += static_cast<std::size_t>(other.GetRangesCount());
    }
    throw std::invalid_argument("the sheet is not part of the workbook being saved");
}

void TvteExcelWriter::WriteRecord(ByteStream& stream, RecordType id, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Most records are cell records of a few bytes: one write of header and data.
    if (size <= 124) {
        std::uint8_t record[128];
        le::Put16(record, static_cast<std::uint16_t>(id));
        le::Put16(record + 2, static_cast<std::uint16_t>(size));
        if (size > 0)
            std::memcpy(record + 4, bytes, size);
        stream.Write(record, 4 + size);
        return;
    }
    // Longer data is cut into pieces of at most biff::kMaxRecordData bytes, each with its own
    // header. The first piece keeps `id` and the rest become CONTINUE records, so data of 2.5
    // times the limit gives one record and two CONTINUE records.
    do {
        const std::size_t len = std::min(size, biff::kMaxRecordData);
        std::uint8_t header[4];
        le::Put16(header, static_cast<std::uint16_t>(id));
        le::Put16(header + 2, static_cast<std::uint16_t>(len));
        stream.Write(header, sizeof header);
        stream.Write(bytes, len);
        bytes += len;
        size -= len;
        id = RecordType::Continue;
    } while (size > 0);
}

void TvteExcelWriter::BuildFontList(FontList& fonts)
{
    // The list opens with four copies of the standard font in window-text colour, so fonts 0 to 3
    // always exist.
    CellFont standard;
    standard.Color = kWindowTextColor;
    fonts.assign(4, standard);
    const CellFont* lastFont = nullptr;
    std::uint16_t lastIndex = 0;
    ForEachSavedRange([&](const TvteXLSRange& range, rXLSRangeRec& rec) {
        const CellFont& font = range.Font();
        // Ranges that never changed their font share one default object: skip the search.
        if (&font != lastFont) {
            // The search compares fonts with CellFont's operator==, so each distinct font is kept
            // once, in the order first met.
            auto it = std::find(fonts.begin(), fonts.end(), font);
            if (it == fonts.end())
                it = fonts.insert(fonts.end(), font);
            const auto position = static_cast<std::size_t>(it - fonts.begin());
            // For example, list position 4 is written as font 5, and position 6 as font 7.
            lastIndex =
                static_cast<std::uint16_t>(position >= 4 ? position + 1 : position); // BIFF has no font 4
            lastFont = &font;
        }
        rec.FontIndex = lastIndex;
    });
}

void TvteExcelWriter::BuildFormatList(FormatList& formats)
{
    // 0xF0 of the writer's code page 1252 is U+00F0; the model's text is UTF-8.
    formats = {
        {"#,##0\"\u00F0.\";\\-#,##0\"\u00F0.\"", 5},
        {"#,##0\"\u00F0.\";[Red]\\-#,##0\"\u00F0.\"", 6},
        {"#,##0.00\"\u00F0.\";\\-#,##0.00\"\u00F0.\"", 7},
        {"#,##0.00\"\u00F0.\";[Red]\\-#,##0.00\"\u00F0.\"", 8},
        {"_-* #,##0\"\u00F0.\"_-;\\-* #,##0\"\u00F0.\"_-;_-* \"-\"\"\u00F0.\"_-;_-@_-", 42},
        {"_-* #,##0_\u00F0_._-;\\-* #,##0_\u00F0_._-;_-* \"-\"_\u00F0_._-;_-@_-", 41},
        {"_-* #,##0.00\"\u00F0.\"_-;\\-* #,##0.00\"\u00F0.\"_-;_-* \"-\"??\"\u00F0.\"_-;_-@_-", 44},
        {"_-* #,##0.00_\u00F0_._-;\\-* #,##0.00_\u00F0_._-;_-* \"-\"??_\u00F0_._-;_-@_-", 43},
    };
    // The eight built-in entries keep their fixed indexes (5 to 8 and 41 to 44). Formats the
    // ranges add continue from 50, so the first two new ones get 50 and 51.
    int appended = 0;
    ForEachSavedRange([&](const TvteXLSRange& range, rXLSRangeRec& rec) {
        const std::string& format = range.Format();
        // An empty format is written as format 0.
        if (format.empty()) {
            rec.FormatIndex = 0;
            return;
        }
        // Matching ignores ASCII case, so formats that differ only in letter case share the entry
        // met first, which may be a built-in one.
        auto it = std::find_if(formats.begin(), formats.end(), [&](const FormatEntry& e) {
            return EqualsIgnoringAsciiCase(e.Format, format);
        });
        if (it == formats.end())
            it = formats.insert(formats.end(),
                                {format, static_cast<std::uint16_t>(kFirstUserFormat + appended++)});
        rec.FormatIndex = it->Index;
    });
}

int TvteExcelWriter::GetColorPaletteIndex(CellColor color)
{
    // For example, kWindowTextColor resolves to classic colour 8, black, so the palette only ever
    // holds plain RGB values.
    if (color & kSystemColorFlag)
        color = SystemColorRgb(color & 0x00FFFFFF);
    // Every colour asked for in this save is noted as used, so a slot holding one is never taken
    // for a later colour.
    if (std::find(UsedColors.begin(), UsedColors.end(), color) == UsedColors.end())
        UsedColors.push_back(color);
    // The first slot already holding the colour wins; the standard palette holds some colours
    // twice, for example navy in slots 10 and 24.
    const auto found = std::find(Palette.begin(), Palette.end(), color);
    if (found != Palette.end())
        return static_cast<int>(found - Palette.begin());
    // Otherwise the colour overwrites the first slot whose colour is neither one of the sixteen
    // standard colours nor already used in this save. The new colour was noted as used above, so
    // it keeps its slot for the rest of the save.
    for (std::size_t slot = 0; slot < Palette.size(); ++slot) {
        const CellColor held = Palette[slot];
        if (std::find(aDefaultColors.begin(), aDefaultColors.end(), held) == aDefaultColors.end()
            && std::find(UsedColors.begin(), UsedColors.end(), held) == UsedColors.end()) {
            Palette[slot] = color;
            PaletteModified = true;
            return static_cast<int>(slot);
        }
    }
    // Slot 1 holds white in the standard palette, and white is a standard colour, so that slot is
    // never overwritten and this fallback always gives white.
    return 1; // no free slot: white
}

void TvteExcelWriter::BuildXFRecord(const TvteXLSRange& range, rb8XF& xf, const rXLSRangeRec& rec)
{
    xf = rb8XF {};
    xf.ifnt = rec.FontIndex;
    xf.ifmt = rec.FormatIndex;
    xf.typeProtection = biff::xf::fLocked; // cell XF, parent style XF 0
    // Horizontal alignment fills the low 3 bits, fWrap sets its own bit, and vertical alignment
    // takes 3 bits starting at alcVShift.
    xf.alignment = static_cast<std::uint8_t>((range.HorizontalAlignment() & 0x07)
                                             | (range.WrapText() ? biff::xf::fWrap : 0)
                                             | (range.VerticalAlignment() & 0x07) << biff::xf::alcVShift);
    xf.rotation = range.Rotation();
    using namespace biff::xf;
    // A cell XF sets all of its attributes itself instead of taking them from its style; the merge
    // flag is added only for a merged place.
    xf.usedAttributes = static_cast<std::uint16_t>(fAtrNum | fAtrFnt | fAtrAlc | fAtrBdr | fAtrPat
                                                   | (IsMergedCell(range.Place()) ? fMergeCell : 0));

    // Colours are looked up in this order: it decides which palette slot a new colour takes.
    const TvteXLSBorders& borders = range.Borders();
    auto colorIndex = [this](const TvteXLSBorder& b) -> std::uint32_t {
        return HasLine(b) ? static_cast<std::uint32_t>(GetColorPaletteIndex(b.Color) + kPaletteBase) : 0;
    };
    std::uint32_t diagonalColor = 0, diagonalStyle = 0;
    std::uint16_t diagonalFlags = 0;
    // When both diagonals are drawn, both flags are set, but the up diagonal's style and colour
    // win because it is read second.
    for (const auto& [type, flag] :
         {std::pair {vtexlDiagonalDown, grbitDiagDown}, std::pair {vtexlDiagonalUp, grbitDiagUp}}) {
        const TvteXLSBorder& diagonal = borders.GetItem(type);
        if (HasLine(diagonal)) {
            diagonalFlags |= flag;
            diagonalStyle = diagonal.LineStyle;
            diagonalColor = colorIndex(diagonal);
        }
    }
    const TvteXLSBorder& left = borders.GetItem(vtexlEdgeLeft);
    const TvteXLSBorder& right = borders.GetItem(vtexlEdgeRight);
    const TvteXLSBorder& top = borders.GetItem(vtexlEdgeTop);
    const TvteXLSBorder& bottom = borders.GetItem(vtexlEdgeBottom);
    const std::uint32_t leftColor = colorIndex(left), rightColor = colorIndex(right);
    const std::uint32_t topColor = colorIndex(top), bottomColor = colorIndex(bottom);
    const auto foreground =
        static_cast<std::uint32_t>(GetColorPaletteIndex(range.ForegroundFillPatternColor()) + kPaletteBase);
    const auto background =
        static_cast<std::uint32_t>(GetColorPaletteIndex(range.BackgroundFillPatternColor()) + kPaletteBase);
    // at() throws std::out_of_range for a pattern ordinal beyond the twenty in the table.
    const std::uint32_t pattern = kFillPatternCodes.at(range.FillPattern());

    // Four 4-bit styles: left in bits 0 to 3, right 4 to 7, top 8 to 11, bottom 12 to 15.
    xf.borderStyles = static_cast<std::uint16_t>(left.LineStyle | right.LineStyle << 4 | top.LineStyle << 8
                                                 | bottom.LineStyle << 12);
    // The left colour takes bits 0 to 6 and the right colour bits 7 to 13; the diagonal flags sit
    // above them.
    xf.borderColors = static_cast<std::uint16_t>(leftColor | rightColor << 7 | diagonalFlags);
    // Top colour in bits 0 to 6, bottom 7 to 13, diagonal colour 14 to 20, diagonal style from bit
    // 21 and fill pattern from bit 26.
    xf.moreBorderAndFill =
        topColor | bottomColor << 7 | diagonalColor << 14 | diagonalStyle << 21 | pattern << 26;
    // Foreground fill colour in bits 0 to 6, background in bits 7 to 13.
    xf.fillColors = static_cast<std::uint16_t>(foreground | background << 7);
}

void TvteExcelWriter::BuildXFList(XFList& xfs)
{
    // Position 0 is the default cell XF, so XF 15 exists even in a workbook without ranges.
    xfs.assign(1, rb8XF::DefaultCellXF().ToBytes());
    std::size_t last = 0;
    const CellFont* lastFont = nullptr;
    bool lastMerged = false;
    bool first = true;
    ForEachSavedRange([&](const TvteXLSRange& range, rXLSRangeRec& rec) {
        // Ranges that never changed their format share one format object (and so one font
        // object): the same object and merge state give the same XF, with the same colours
        // already looked up.
        const bool merged = IsMergedCell(range.Place());
        if (!first && &range.Font() == lastFont && merged == lastMerged) {
            rec.XFIndex = static_cast<std::uint16_t>(last + kFirstListXF);
            return;
        }
        first = false;
        lastFont = &range.Font();
        lastMerged = merged;
        rb8XF xf;
        // BuildXFRecord reads rec.FontIndex and rec.FormatIndex, so BuildFontList and
        // BuildFormatList must already have run over these records.
        BuildXFRecord(range, xf, rec);
        const rb8XF::Bytes bytes = xf.ToBytes();
        // Comparing with the last XF first saves the linear search for runs of alike cells;
        // otherwise an equal XF is reused or the new one is appended. For example, the first XF
        // after the default is position 1 and is written as XF 16.
        if (xfs[last] != bytes) {
            last = static_cast<std::size_t>(std::find(xfs.begin(), xfs.end(), bytes) - xfs.begin());
            if (last == xfs.size())
                xfs.push_back(bytes);
        }
        rec.XFIndex = static_cast<std::uint16_t>(last + kFirstListXF);
    });
}

std::size_t TvteExcelWriter::NumberSharedStrings()
{
    std::size_t count = 0;
    ForEachSavedRange([&](const TvteXLSRange& range, rXLSRangeRec& rec) {
        // Only ranges of string type take a shared string.
        if (range.GetCellDataType() != vtecdtString)
            return;
        // The text comes from the range's own text when it holds one, otherwise from its value
        // rendered as text.
        if (range.HoldsText() ? range.Text().empty() : range.Value().AsText().empty())
            return; // written as a BLANK: an empty text has no shared string
        // Indexes run from 0 without gaps in the order the ranges are walked, so the returned
        // count equals the number of table entries.
        rec.SSTIndex = static_cast<std::int32_t>(count++);
    });
    return count;
}

} // namespace fendrel
