#pragma once

// Record types and flag bits of the BIFF8 records the Excel writer emits, named as
// [MS-XLS] names them (section 2.3 for the record types, section 2.4 for the fields).

#include <cstddef>
#include <cstdint>

namespace fendrel::biff {

enum class RecordType : std::uint16_t {
    // Workbook globals, in stream order
    BOF = 0x0809,
    InterfaceHdr = 0x00E1,
    Mms = 0x00C1,
    InterfaceEnd = 0x00E2,
    WriteAccess = 0x005C,
    CodePage = 0x0042,
    DSF = 0x0161,
    Excel9File = 0x01C0,
    RRTabId = 0x013D,
    BuiltInFnGroupCount = 0x009C,
    WinProtect = 0x0019,
    Protect = 0x0012,
    Password = 0x0013,
    Prot4Rev = 0x01AF,
    Prot4RevPass = 0x01BC,
    Window1 = 0x003D,
    Backup = 0x0040,
    HideObj = 0x008D,
    Date1904 = 0x0022,
    CalcPrecision = 0x000E,
    RefreshAll = 0x01B7,
    BookBool = 0x00DA,
    Font = 0x0031,
    Format = 0x041E,
    XF = 0x00E0,
    Palette = 0x0092,
    Style = 0x0293,
    UsesELFs = 0x0160,
    BoundSheet8 = 0x0085,
    Country = 0x008C,
    SST = 0x00FC,
    Continue = 0x003C,
    ExtSST = 0x00FF,
    EOF_ = 0x000A, // EOF is a macro of <cstdio>

    // Worksheet substream, in stream order
    Index = 0x020B,
    CalcMode = 0x000D,
    CalcCount = 0x000C,
    CalcRefMode = 0x000F,
    CalcIter = 0x0011,
    CalcDelta = 0x0010,
    CalcSaveRecalc = 0x005F,
    PrintRowCol = 0x002A,
    PrintGrid = 0x002B,
    GridSet = 0x0082,
    Guts = 0x0080,
    DefaultRowHeight = 0x0225,
    WsBool = 0x0081,
    Header = 0x0014,
    Footer = 0x0015,
    HCenter = 0x0083,
    VCenter = 0x0084,
    LeftMargin = 0x0026,
    RightMargin = 0x0027,
    TopMargin = 0x0028,
    BottomMargin = 0x0029,
    Setup = 0x00A1,
    DefColWidth = 0x0055,
    ColInfo = 0x007D,
    Dimensions = 0x0200,
    Row = 0x0208,
    Number = 0x0203,
    LabelSst = 0x00FD,
    Blank = 0x0201,
    MulBlank = 0x00BE,
    DBCell = 0x00D7,
    Window2 = 0x023E,
    Selection = 0x001D,
    MergeCells = 0x00E5,
};

// Largest data part of one record; more continues in Continue records.
inline constexpr std::size_t kMaxRecordData = 8224;

// BOF: BIFF8 version and substream types.
namespace bof {
inline constexpr std::uint16_t vers = 0x0600;
inline constexpr std::uint16_t dtGlobals = 0x0005;
inline constexpr std::uint16_t dtWorksheet = 0x0010;
inline constexpr std::uint16_t rupBuild = 0x0DBB;
inline constexpr std::uint16_t rupYear = 0x07CC; // 1996
} // namespace bof

inline constexpr std::uint16_t kCodePage1252 = 0x04E4;

namespace window1 {
inline constexpr std::uint16_t fDspHScroll = 0x0008;
inline constexpr std::uint16_t fDspVScroll = 0x0010;
inline constexpr std::uint16_t fBotAdornment = 0x0020; // sheet tabs
} // namespace window1

namespace font {
inline constexpr std::uint16_t fBold = 0x0001; // unused1 in [MS-XLS]; some readers still read it
inline constexpr std::uint16_t fItalic = 0x0002;
inline constexpr std::uint16_t fStrikeOut = 0x0008;
inline constexpr std::uint8_t ulsSingle = 1;
} // namespace font

// XF: the 16-bit words of the 20-byte body (see rb8XF).
namespace xf {
// type and protection word
inline constexpr std::uint16_t fLocked = 0x0001;
inline constexpr std::uint16_t fStyle = 0x0004;
inline constexpr std::uint16_t ixfParentNone = 0xFFF0; // ixfParent 0xFFF: a style XF's own
// alignment byte
inline constexpr std::uint8_t fWrap = 0x08;
inline constexpr unsigned alcVShift = 4;
inline constexpr std::uint8_t alcVBottom = 2 << alcVShift;
// used-attributes word (the byte after the rotation, then the fAtr* byte)
inline constexpr std::uint16_t fMergeCell = 0x0020;
inline constexpr std::uint16_t fAtrNum = 0x0400;
inline constexpr std::uint16_t fAtrFnt = 0x0800;
inline constexpr std::uint16_t fAtrAlc = 0x1000;
inline constexpr std::uint16_t fAtrBdr = 0x2000;
inline constexpr std::uint16_t fAtrPat = 0x4000;
inline constexpr std::uint16_t fAtrProt = 0x8000;
// left and right border colour word: the diagonal lines drawn
inline constexpr std::uint16_t grbitDiagDown = 0x4000;
inline constexpr std::uint16_t grbitDiagUp = 0x8000;
// fill colour word: the system's window text and window background
inline constexpr std::uint16_t icvForeDefault = 0x40;
inline constexpr std::uint16_t icvBackDefault = 0x41;
inline constexpr unsigned icvBackShift = 7;
} // namespace xf

namespace style {
inline constexpr std::uint16_t fBuiltIn = 0x8000;
inline constexpr std::uint8_t istyNormal = 0;
inline constexpr std::uint8_t iLevelNone = 0xFF;
} // namespace style

namespace wsbool {
inline constexpr std::uint16_t fShowAutoBreaks = 0x0001;
inline constexpr std::uint16_t fRowSumsBelow = 0x0040;
inline constexpr std::uint16_t fColSumsRight = 0x0080;
inline constexpr std::uint16_t fDspGuts = 0x0400;
} // namespace wsbool

namespace setup {
inline constexpr std::uint16_t fLeftToRight = 0x0001; // over, then down
inline constexpr std::uint16_t fPortrait = 0x0002;
inline constexpr std::uint16_t fNoColor = 0x0008;
inline constexpr std::uint16_t fDraft = 0x0010;
inline constexpr std::uint16_t fNotes = 0x0020;
inline constexpr std::uint16_t fUsePage = 0x0080;
} // namespace setup

namespace row {
inline constexpr std::uint16_t fUnsynced = 0x0040;    // height set explicitly
inline constexpr std::uint16_t miyRwDefault = 0x00FF; // twips
} // namespace row

namespace window2 {
inline constexpr std::uint16_t fDspGrid = 0x0002;
inline constexpr std::uint16_t fDspRwCol = 0x0004;
inline constexpr std::uint16_t fDspZeros = 0x0010;
inline constexpr std::uint16_t fDefaultHdr = 0x0020;
inline constexpr std::uint16_t fDspGuts = 0x0080;
inline constexpr std::uint16_t fSelected = 0x0200;
inline constexpr std::uint16_t fPaged = 0x0400;
inline constexpr std::uint16_t icvHdrDefault = 0x0040;
} // namespace window2

} // namespace fendrel::biff
