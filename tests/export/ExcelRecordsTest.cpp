// Record-level checks of the Excel writer: the stream is written to memory and read back
// record by record, fields decoded by name.

#include "BiffRecords.h"
#include "MemoryStream.h"
#include "NamedCases.h"
#include "TvteExcelWriter.h"
#include "TvteXLSWorkbook.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

using namespace fendrel;
using namespace fendrel::testing_support;

namespace {

using fendrel::test::PrintTo;

// A fresh writer per call, so nothing carries over between tests. The stream's bytes are returned
// whole.
std::vector<std::uint8_t> WriteBytes(const TvteXLSWorkbook& workbook)
{
    MemoryStream stream;
    TvteExcelWriter writer;
    writer.SaveAsBIFFToStream(workbook, stream);
    return stream.Bytes();
}

std::vector<BiffRecord> Write(const TvteXLSWorkbook& workbook) { return ParseRecords(WriteBytes(workbook)); }

// Record ids with runs of the same id collapsed, for order checks.
std::vector<RecordType> IdOrder(const std::vector<BiffRecord>& records)
{
    // Collapsing runs lets the expected list name FONT, FORMAT and XF once, however many the book
    // needs. For example, five FONT records followed by eight FORMAT records become Font, Format.
    std::vector<RecordType> order;
    for (const BiffRecord& r : records)
        if (order.empty() || order.back() != r.id)
            order.push_back(r.id);
    return order;
}

TvteXLSRange& Text(TvteXLSWorksheet& sheet, int l, int t, int r, int b, const char* text)
{
    TvteXLSRange& range = sheet.GetRange(l, t, r, b);
    range.SetValue(text);
    return range;
}

TEST(ExcelGlobals, RecordsInStreamOrder)
{
    TvteXLSWorkbook book;
    // One text cell makes the SST and ExtSST records appear; a book without strings has neither.
    Text(book.AddSheet(), 0, 0, 0, 0, "x");
    using enum RecordType;
    const std::vector<RecordType> expected = {
        BOF,        InterfaceHdr, Mms,         InterfaceEnd, WriteAccess,
        CodePage,   DSF,          Excel9File,  RRTabId,      BuiltInFnGroupCount,
        WinProtect, Protect,      Password,    Prot4Rev,     Prot4RevPass,
        Window1,    Backup,       HideObj,     Date1904,     CalcPrecision,
        RefreshAll, BookBool,     Font,        Format,       XF,
        Style,      UsesELFs,     BoundSheet8, Country,      SST,
        ExtSST,     EOF_};
    // Substream 0 is the workbook globals, up to and including EOF_.
    EXPECT_EQ(IdOrder(Substream(Write(book), 0)), expected);
}

TEST(ExcelGlobals, BofAndWriteAccess)
{
    TvteXLSWorkbook book;
    book.SetUserNameOfExcel(std::string(66, 'n'));
    const auto records = Write(book);
    // vers 0x0600 is the BIFF8 version and dt 0x0005 marks the globals substream. lowestVersion
    // repeats vers.
    const Fields bof = Decode(records[0], layouts::BOF);
    EXPECT_EQ(bof.at("vers"), 0x0600u);
    EXPECT_EQ(bof.at("dt"), 0x0005u);
    EXPECT_EQ(bof.at("rupBuild"), 0x0DBBu);
    EXPECT_EQ(bof.at("rupYear"), 0x07CCu);
    EXPECT_EQ(bof.at("lowestVersion"), 0x0600u);

    // 66 characters do not fit 112 bytes: the name is cut to 54 and the record keeps its size.
    const BiffRecord access = OfId(records, RecordType::WriteAccess).at(0);
    // The record is 112 bytes: a 2-byte character count, a 1-byte flag and the characters. 54
    // characters take 3 + 108 = 111 bytes; 55 would take 113.
    ASSERT_EQ(access.data.size(), 112u);
    EXPECT_EQ(access.Text(0, 2), std::u16string(54, u'n'));
    // Flag byte 1 means the characters are stored as 16-bit units.
    EXPECT_EQ(access.data[2], 1);
}

TEST(ExcelGlobals, ShortUserNameIsPaddedWithSpaces)
{
    TvteXLSWorkbook book;
    const BiffRecord access = OfId(Write(book), RecordType::WriteAccess).at(0);
    ASSERT_EQ(access.data.size(), 112u);
    EXPECT_EQ(access.Text(0, 2), u"Corvane");
    // With the 7-character default name, the count, flag and 14 bytes of text end at byte 17.
    // Every byte from there to 111 must be a space.
    for (std::size_t i = 3 + 2 * 7; i < 112; ++i)
        ASSERT_EQ(access.data[i], 0x20) << "byte " << i;
}

// fontIndexes holds, for each text cell in stream order, the font index of its XF. fontRecords is
// the total number of FONT records.
struct FontCase {
    const char* name;
    std::function<void(TvteXLSWorksheet&)> fill;
    std::vector<std::int32_t> fontIndexes; // of the sheet's ranges, from their XF records
    std::size_t fontRecords;
};

class ExcelFonts : public testing::TestWithParam<FontCase> { };

// The four built-in fonts take indexes 0 to 3 and index 4 is never used, so the book's first font
// of its own is index 5.
TEST_P(ExcelFonts, IndexesSkipFourAndShareEqualFonts)
{
    TvteXLSWorkbook book;
    GetParam().fill(book.AddSheet());
    const auto records = Write(book);
    const auto xfs = OfId(records, RecordType::XF);
    EXPECT_EQ(OfId(records, RecordType::Font).size(), GetParam().fontRecords);
    std::vector<std::int32_t> indexes;
    // U16(4) of a LABELSST record is its XF index, which follows the row and the column.
    for (const BiffRecord& cell : OfId(records, RecordType::LabelSst))
        indexes.push_back(static_cast<std::int32_t>(Decode(xfs.at(cell.U16(4)), layouts::XF).at("ifnt")));
    EXPECT_EQ(indexes, GetParam().fontIndexes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExcelFonts,
    testing::Values(
        // The model's default font is black; the four built-in fonts use the window-text colour.
        FontCase {"modelDefaultIsFive", [](TvteXLSWorksheet& s) { Text(s, 0, 0, 0, 0, "a"); }, {5}, 5},
        FontCase {"windowTextMatchesFontZero",
                  [](TvteXLSWorksheet& s) { Text(s, 0, 0, 0, 0, "a").Font().Color = 0x80000008u; },
                  {0},
                  4},
        FontCase {"equalFontsShare",
                  [](TvteXLSWorksheet& s) {
                      // The two size-14 fonts share one record, index 6, and the two default fonts
                      // share index 5, which makes six FONT records.
                      Text(s, 0, 0, 0, 0, "a");
                      Text(s, 1, 0, 1, 0, "b").Font().Size = 14;
                      Text(s, 2, 0, 2, 0, "c").Font().Size = 14;
                      Text(s, 3, 0, 3, 0, "d");
                  },
                  {5, 6, 6, 5},
                  6},
        FontCase {"nameIsCaseSensitive",
                  [](TvteXLSWorksheet& s) {
                      // "ARIAL" becomes a new font, index 5, and "Arial" then takes 6, so font
                      // names are compared case by case.
                      Text(s, 0, 0, 0, 0, "a").Font().Name = "ARIAL";
                      Text(s, 1, 0, 1, 0, "b").Font().Name = "Arial";
                  },
                  {5, 6},
                  6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExcelGlobals, FontRecordFields)
{
    TvteXLSWorkbook book;
    TvteXLSRange& range = Text(book.AddSheet(), 0, 0, 0, 0, "a");
    range.Font().Name = "Courier New";
    range.Font().Size = 12;
    range.Font().Style.Include(CellFontStyle::Bold);
    range.Font().Style.Include(CellFontStyle::Italic);
    range.Font().Style.Include(CellFontStyle::Underline);
    range.Font().Pitch = CellFontPitch::Fixed;
    range.Font().Charset = 204;
    const auto fonts = OfId(Write(book), RecordType::Font);
    // Four built-in fonts plus the changed one, which is written last.
    ASSERT_EQ(fonts.size(), 5u);

    const Fields standard = Decode(fonts[0], layouts::FONT);
    // Heights are in twentieths of a point: 200 for the built-in 10 points and 240 for the 12
    // points set above.
    EXPECT_EQ(standard.at("dyHeight"), 200u);
    EXPECT_EQ(standard.at("bls"), 100u); // regular weight as this writer stores it
    EXPECT_EQ(standard.at("icv"), 8u);   // window text resolves to black, palette slot 0
    // The font name sits at offset 14 with a 1-byte character count.
    EXPECT_EQ(fonts[0].Text(14, 1), u"Arial");

    const Fields f = Decode(fonts[4], layouts::FONT);
    EXPECT_EQ(f.at("dyHeight"), 240u);
    EXPECT_EQ(f.at("bls"), 1000u);
    EXPECT_EQ(f.at("grbit") & 0x0002u, 0x0002u); // italic
    EXPECT_EQ(f.at("uls"), 1u);
    // Fixed pitch is written as bFamily 1, and charset 204 passes through unchanged.
    EXPECT_EQ(f.at("bFamily"), 1u);
    EXPECT_EQ(f.at("bCharSet"), 204u);
    EXPECT_EQ(fonts[4].Text(14, 1), u"Courier New");
}

struct FormatCase {
    const char* name;
    std::vector<std::string> formats; // one range each, in order
    std::vector<std::uint32_t> expected;
    // formatRecords is the total number of FORMAT records, and every book gets at least eight.
    std::size_t formatRecords;
};

class ExcelFormats : public testing::TestWithParam<FormatCase> { };

TEST_P(ExcelFormats, IndexesOfRangeFormats)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    for (std::size_t i = 0; i < GetParam().formats.size(); ++i) {
        // Each format goes to its own cell, column i of row 0, so the NUMBER records come back in
        // the same order as the formats.
        TvteXLSRange& range = sheet.GetRange(static_cast<int>(i), 0, static_cast<int>(i), 0);
        range.SetValue(1.5);
        range.SetFormat(GetParam().formats[i]);
    }
    const auto records = Write(book);
    const auto xfs = OfId(records, RecordType::XF);
    std::vector<std::uint32_t> indexes;
    for (const BiffRecord& cell : OfId(records, RecordType::Number))
        indexes.push_back(Decode(xfs.at(cell.U16(4)), layouts::XF).at("ifmt"));
    EXPECT_EQ(indexes, GetParam().expected);
    EXPECT_EQ(OfId(records, RecordType::Format).size(), GetParam().formatRecords);
}

// An empty format is General, index 0. A text equal to a built-in reuses its index. New texts are
// numbered from 50 in first-seen order, and the lookup ignores case, unlike font names.
INSTANTIATE_TEST_SUITE_P(
    Table, ExcelFormats,
    testing::Values(FormatCase {"generalIsZero", {""}, {0}, 8},
                    FormatCase {"builtInReused", {"#,##0.00\"\u00F0.\";\\-#,##0.00\"\u00F0.\""}, {7}, 8},
                    FormatCase {"userFormatsFromFifty", {"0.00%", "#,##0.00", "0.00%"}, {50, 51, 50}, 10},
                    FormatCase {"lookupIgnoresCase", {"0.00E+00", "0.00e+00"}, {50, 50}, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExcelGlobals, BuiltInFormatTextsAndUserFormat)
{
    TvteXLSWorkbook book;
    TvteXLSRange& range = book.AddSheet().GetRange(0, 0, 0, 0);
    range.SetValue(2.0);
    range.SetFormat("0.000");
    const auto formats = OfId(Write(book), RecordType::Format);
    ASSERT_EQ(formats.size(), 9u);
    // The eight built-in records come in this order, with 42 before 41 and 44 before 43, and the
    // user format follows as 50.
    const std::uint32_t order[] = {5, 6, 7, 8, 42, 41, 44, 43, 50};
    for (std::size_t i = 0; i < formats.size(); ++i)
        EXPECT_EQ(Decode(formats[i], layouts::FORMAT).at("ifmt"), order[i]);
    // The format text follows the 2-byte ifmt and carries its own 2-byte count.
    EXPECT_EQ(formats[0].Text(2, 2), u"#,##0\"\u00F0.\";\\-#,##0\"\u00F0.\"");
    EXPECT_EQ(formats[8].Text(2, 2), u"0.000");
}

TEST(ExcelGlobals, StyleXFsThenListFromSixteen)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    Text(sheet, 0, 0, 0, 0, "a");
    Text(sheet, 1, 0, 1, 0, "b");
    Text(sheet, 2, 0, 2, 0, "c").SetHorizontalAlignment(vtexlHAlignRight);
    const auto records = Write(book);
    const auto xfs = OfId(records, RecordType::XF);
    ASSERT_EQ(xfs.size(), 18u); // 15 style XFs, the default cell XF, two range formats
    // The first 15 XFs are style XFs. xfs[15] is the default cell XF, and the ranges' XFs follow
    // from 16.
    EXPECT_EQ(Decode(xfs[0], layouts::XF).at("type"), 0xFFF5u);
    EXPECT_EQ(Decode(xfs[15], layouts::XF).at("type"), 0x0001u);
    std::vector<std::uint16_t> cellXFs;
    for (const BiffRecord& cell : OfId(records, RecordType::LabelSst))
        cellXFs.push_back(cell.U16(4));
    // "a" and "b" have equal formatting and share XF 16; the right-aligned "c" gets 17.
    EXPECT_EQ(cellXFs, (std::vector<std::uint16_t> {16, 16, 17}));
    // The low three bits of alc hold the horizontal alignment; 3 is right.
    EXPECT_EQ(Decode(xfs[17], layouts::XF).at("alc") & 0x07u, 3u);
}

TEST(ExcelGlobals, XFFieldsOfAFormattedRange)
{
    TvteXLSWorkbook book;
    // The range covers A1:B2, so its XF also carries the merge attribute checked in "used".
    TvteXLSRange& range = Text(book.AddSheet(), 0, 0, 1, 1, "a");
    range.SetHorizontalAlignment(vtexlHAlignCenter);
    range.SetVerticalAlignment(vtexlVAlignTop);
    range.SetWrapText(true);
    range.SetRotation(90);
    range.Borders().GetItem(vtexlEdgeTop).LineStyle = vtelsThin;
    range.Borders().GetItem(vtexlEdgeBottom).LineStyle = vtelsDouble;
    range.Borders().GetItem(vtexlEdgeBottom).Color = 0x0000FF; // red: palette slot 2
    range.Borders().GetItem(vtexlDiagonalUp).LineStyle = vtelsDashed;
    range.SetFillPattern(vtefpSolid);
    range.SetForegroundFillPatternColor(0xC0C0C0); // silver: slot 14
    range.SetBackgroundFillPatternColor(0xFFFFFF); // white: slot 1
    // XF 16 is the first one written for a range, after the 15 style XFs and the default cell XF.
    const BiffRecord xf = OfId(Write(book), RecordType::XF).at(16);
    const Fields f = Decode(xf, layouts::XF);
    // Centre is 2 in the low bits, 0x08 is wrap, and top alignment is 0 in the vertical bits.
    EXPECT_EQ(f.at("alc"), 2u | 0x08u | 0x00u); // centre, wrap, top
    EXPECT_EQ(f.at("trot"), 90u);
    EXPECT_EQ(f.at("used"), 0x7C20u); // attributes and merge
    // Top thin (1) sits in bits 8 to 11 and bottom double (6) in bits 12 to 15; left and right
    // stay 0.
    EXPECT_EQ(f.at("dgBorders"), (1u << 8) | (6u << 12));
    EXPECT_EQ(f.at("icvLeftRight"), 0x8000u); // diagonal up, no left or right line
    // Colour indexes are palette slots plus 8. Black, slot 0, is 8; red, slot 2, is 10; silver,
    // slot 14, is 22; white, slot 1, is 9.
    const std::uint32_t tbf = f.at("icvTopBottomFill");
    EXPECT_EQ(tbf & 0x7Fu, 8u);       // top: black
    EXPECT_EQ(tbf >> 7 & 0x7Fu, 10u); // bottom: red
    EXPECT_EQ(tbf >> 14 & 0x7Fu, 8u); // diagonal: black
    EXPECT_EQ(tbf >> 21 & 0x0Fu, 3u); // diagonal: dashed
    EXPECT_EQ(tbf >> 26, 1u);         // solid
    // Foreground is in the low 7 bits and background from bit 7: 22 | 9 << 7 = 1174.
    EXPECT_EQ(f.at("icvFore_Back"), 22u | 9u << 7);
}

struct FillCase {
    TvteXLSFillPattern pattern;
    std::uint32_t code;
};

TEST(ExcelGlobals, FillPatternCodes)
{
    // The twelve with BIFF8 codes of their own, and the nearest code for the other eight.
    const FillCase cases[] = {{vtefpNone, 0},
                              {vtefpSolid, 1},
                              {vtefpChecker, 9},
                              {vtefpSemiGray75, 10},
                              {vtefpLightHorizontal, 11},
                              {vtefpLightVertical, 12},
                              {vtefpLightDown, 13},
                              {vtefpLightUp, 14},
                              {vtefpGrid, 15},
                              {vtefpCrissCross, 16},
                              {vtefpGray16, 17},
                              {vtefpGray8, 18},
                              {vtefpAutomatic, 1},
                              {vtefpGray50, 2},
                              {vtefpGray75, 3},
                              {vtefpGray25, 4},
                              {vtefpHorizontal, 5},
                              {vtefpVertical, 6},
                              {vtefpDown, 7},
                              {vtefpUp, 8}};
    // Each pattern goes in a workbook of its own, so its XF is always number 16. The pattern code
    // sits from bit 26 of icvTopBottomFill.
    for (const FillCase& c : cases) {
        TvteXLSWorkbook book;
        Text(book.AddSheet(), 0, 0, 0, 0, "a").SetFillPattern(c.pattern);
        const Fields f = Decode(OfId(Write(book), RecordType::XF).at(16), layouts::XF);
        EXPECT_EQ(f.at("icvTopBottomFill") >> 26, c.code) << "pattern " << int(c.pattern);
    }
}

struct PaletteCase {
    const char* name;
    std::vector<CellColor> fills; // one range each, as foreground fill colour
    // palette says whether a PALETTE record must be written at all.
    bool palette;
    std::vector<std::uint32_t> indexes; // foreground colour index of each range's XF
};

class ExcelPalette : public testing::TestWithParam<PaletteCase> { };

TEST_P(ExcelPalette, NewColoursTakeFreeSlots)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    const auto& fills = GetParam().fills;
    for (std::size_t i = 0; i < fills.size(); ++i) {
        TvteXLSRange& range = Text(sheet, static_cast<int>(i), 0, static_cast<int>(i), 0, "a");
        range.SetFillPattern(vtefpSolid);
        range.SetForegroundFillPatternColor(fills[i]);
    }
    const auto records = Write(book);
    const auto xfs = OfId(records, RecordType::XF);
    std::vector<std::uint32_t> indexes;
    // The low 7 bits of icvFore_Back are the foreground colour index.
    for (const BiffRecord& cell : OfId(records, RecordType::LabelSst))
        indexes.push_back(Decode(xfs.at(cell.U16(4)), layouts::XF).at("icvFore_Back") & 0x7Fu);
    EXPECT_EQ(indexes, GetParam().indexes);
    const auto palettes = OfId(records, RecordType::Palette);
    ASSERT_EQ(palettes.size(), GetParam().palette ? 1u : 0u);
    if (GetParam().palette) {
        // 226 bytes: a 2-byte count of 56, then 4 bytes per colour. Index i is stored at 2 + 4 ×
        // (i − 8), so index 24 is at offset 66.
        ASSERT_EQ(palettes[0].data.size(), 226u);
        EXPECT_EQ(palettes[0].U16(0), 56u);
        for (std::size_t i = 0; i < fills.size(); ++i)
            EXPECT_EQ(palettes[0].U32(2 + 4 * (indexes[i] - 8)), fills[i]) << "colour " << i;
    }
}

// Colours already in the palette keep their index and need no PALETTE record. The first new colour
// takes index 24, slot 16, and a repeated colour reuses its slot. The system colour resolves to
// index 9, the index white gets above.
INSTANTIATE_TEST_SUITE_P(
    Table, ExcelPalette,
    testing::Values(PaletteCase {"paletteColoursOnly", {0x0000FF, 0xCCFFFF, 0x333333}, false, {10, 26, 63}},
                    PaletteCase {"oneNewColourSlotSixteen", {0x123456}, true, {24}},
                    PaletteCase {
                        "newColoursFillSixteenOn", {0x123456, 0x654321, 0x123456}, true, {24, 25, 24}},
                    // A used palette colour keeps its slot; the next new colour skips it.
                    PaletteCase {"usedSlotIsNotTaken", {0xFF9999, 0x010203}, true, {24, 25}},
                    PaletteCase {"systemColourResolves", {0x80000005u}, false, {9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExcelGlobals, PaletteRunsOutToWhite)
{
    // 56 slots, 24 of them standard colours: the 33rd new colour finds no slot.
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    // 33 distinct colours, none of them in the standard palette, compete for 32 free slots. No
    // fill pattern is set, and each colour still takes a slot.
    for (int i = 0; i < 33; ++i) {
        TvteXLSRange& range = Text(sheet, i, 0, i, 0, "a");
        range.SetForegroundFillPatternColor(static_cast<CellColor>(0x010000 + i));
    }
    const auto records = Write(book);
    const auto xfs = OfId(records, RecordType::XF);
    const auto cells = OfId(records, RecordType::LabelSst);
    // The 32nd new colour takes the last index, 63; the 33rd falls back to 9, the index white
    // gets.
    EXPECT_EQ(Decode(xfs.at(cells[31].U16(4)), layouts::XF).at("icvFore_Back") & 0x7Fu, 63u);
    EXPECT_EQ(Decode(xfs.at(cells[32].U16(4)), layouts::XF).at("icvFore_Back") & 0x7Fu, 9u);
}

} // namespace
