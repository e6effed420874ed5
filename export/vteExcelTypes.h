#pragma once

// The type vocabulary of the workbook model. Every enumeration is stored in 8 bits and its
// ordinals run from 0 without gaps; the Excel writer relies on several of them being the
// file format's own codes (line styles), so the order of the members matters.

#include <cstdint>

namespace fendrel {

// 0x00BBGGRR: red in the low byte. Bit 31 set names a system colour (index in the low
// 24 bits) that the Excel writer resolves. Black is 0.
using CellColor = std::uint32_t;

// Zero-based, inclusive cell coordinates: columns Left..Right, rows Top..Bottom.
// Kept exactly as given; nothing normalises a rectangle whose Left > Right.
struct CellRect {
    std::int32_t Left = -1;
    std::int32_t Top = -1;
    std::int32_t Right = -1;
    std::int32_t Bottom = -1;

    friend bool operator==(const CellRect&, const CellRect&) = default;
};

// More than one cell: the writers show such a range as one merged cell.
inline bool IsMergedCell(const CellRect& r) { return r.Left != r.Right || r.Top != r.Bottom; }

// True when Left <= x <= Right and Top <= y <= Bottom.
bool PointInRect(std::int32_t x, std::int32_t y, const CellRect& rect);

// True when a corner of one rectangle lies in the other, or one crosses the other.
// For rectangles with Left <= Right and Top <= Bottom this is exactly "they share a cell";
// rectangles that only touch along an edge do not overlap. Unnormalised rectangles are
// tested by the same four rules, unchanged.
bool RectOverRect(const CellRect& a, const CellRect& b);

enum TvteCellDataType : std::uint8_t {
    vtecdtNumber,
    vtecdtString,
};

// The ordinal is the BIFF8 line-style code.
enum TvteXLSLineStyleType : std::uint8_t {
    vtelsNone,
    vtelsThin,
    vtelsMedium,
    vtelsDashed,
    vtelsDotted,
    vtelsThick,
    vtelsDouble,
    vtelsHair,
    vtelsMediumDashed,
    vtelsDashDot,
    vtelsMediumDashDot,
    vtelsDashDotDot,
    vtelsMediumDashDotDot,
    vtelsSlantedDashDot,
};

enum TvteXLSWeightType : std::uint8_t {
    vtexlHairline,
    vtexlThin,
    vtexlMedium,
    vtexlThick,
};

// Index into a range's borders.
enum TvteXLSBorderType : std::uint8_t {
    vtexlDiagonalDown,
    vtexlDiagonalUp,
    vtexlEdgeBottom,
    vtexlEdgeLeft,
    vtexlEdgeRight,
    vtexlEdgeTop,
};
inline constexpr int kBorderTypeCount = 6;

enum TvteXLSHorizontalAlignmentType : std::uint8_t {
    vtexlHAlignGeneral,
    vtexlHAlignLeft,
    vtexlHAlignCenter,
    vtexlHAlignRight,
    vtexlHAlignFill,
    vtexlHAlignJustify,
    vtexlHAlignCenterAcrossSelection,
};

enum TvteXLSVerticalAlignmentType : std::uint8_t {
    vtexlVAlignTop,
    vtexlVAlignCenter,
    vtexlVAlignBottom,
    vtexlVAlignJustify,
};

enum TvteXLSOrderType : std::uint8_t {
    vtexlDownThenOver,
    vtexlOverThenDown,
};

enum TvteXLSOrientationType : std::uint8_t {
    vtexlPortrait,
    vtexlLandscape,
};

// Part of the vocabulary only; no writer reads it.
enum TvteXLSPrintErrorsType : std::uint8_t {
    vtexlPrintErrorsBlank,
    vtexlPrintErrorsDash,
    vtexlPrintErrorsDisplayed,
    vtexlPrintErrorsNA,
};

enum TvteXLSFillPattern : std::uint8_t {
    vtefpNone,
    vtefpAutomatic,
    vtefpChecker,
    vtefpCrissCross,
    vtefpDown,
    vtefpGray8,
    vtefpGray16,
    vtefpGray25,
    vtefpGray50,
    vtefpGray75,
    vtefpGrid,
    vtefpHorizontal,
    vtefpLightDown,
    vtefpLightHorizontal,
    vtefpLightUp,
    vtefpLightVertical,
    vtefpSemiGray75,
    vtefpSolid,
    vtefpUp,
    vtefpVertical,
};

// Ordinals 1..47 equal the Windows paper codes; from vtexlPaperLetterExtra (48) on, each
// ordinal is two less than the Windows code, which reserves 48 and 49.
enum TvteXLSPaperSizeType : std::uint8_t {
    vtexlPaperOther,
    vtexlPaperLetter,
    vtexlPaperLetterSmall,
    vtexlPaperTabloid,
    vtexlPaperLedger,
    vtexlPaperLegal,
    vtexlPaperStatement,
    vtexlPaperExecutive,
    vtexlPaperA3,
    vtexlPaperA4,
    vtexlPaperA4SmallSheet,
    vtexlPaperA5,
    vtexlPaperB4,
    vtexlPaperB5,
    vtexlPaperFolio,
    vtexlPaperQuartoSheet,
    vtexlPaper10x14,
    vtexlPaper11x17,
    vtexlPaperNote,
    vtexlPaper9Envelope,
    vtexlPaper10Envelope,
    vtexlPaper11Envelope,
    vtexlPaper12Envelope,
    vtexlPaper14Envelope,
    vtexlPaperCSheet,
    vtexlPaperDSheet,
    vtexlPaperESheet,
    vtexlPaperDLEnvelope,
    vtexlPaperC5Envelope,
    vtexlPaperC3Envelope,
    vtexlPaperC4Envelope,
    vtexlPaperC6Envelope,
    vtexlPaperC65Envelope,
    vtexlPaperB4Envelope,
    vtexlPaperB5Envelope,
    vtexlPaperB6Envelope,
    vtexlPaperItalyEnvelope,
    vtexlPaperMonarchEnvelope,
    vtexlPaper63_4Envelope,
    vtexlPaperUSStdFanfold,
    vtexlPaperGermanStdFanfold,
    vtexlPaperGermanLegalFanfold,
    vtexlPaperB4_ISO,
    vtexlPaperJapanesePostcard,
    vtexlPaper9x11,
    vtexlPaper10x11,
    vtexlPaper15x11,
    vtexlPaperEnvelopeInvite,
    vtexlPaperLetterExtra,
    vtexlPaperLegalExtra,
    vtexlPaperTabloidExtra,
    vtexlPaperA4Extra,
    vtexlPaperLetterTransverse,
    vtexlPaperA4Transverse,
    vtexlPaperLetterExtraTransverse,
    vtexlPaperSuperASuperAA4,
    vtexlPaperSuperBSuperBA3,
    vtexlPaperLetterPlus,
    vtexlPaperA4Plus,
    vtexlPaperA5Transverse,
    vtexlPaperB5_JIS_Transverse,
    vtexlPaperA3Extra,
    vtexlPaperA5Extra,
    vtexlPaperB5_ISO_Extra,
    vtexlPaperA2,
    vtexlPaperA3Transverse,
    vtexlPaperA3ExtraTransverse,
};

} // namespace fendrel
