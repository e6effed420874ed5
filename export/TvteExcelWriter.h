#pragma once

#include "BiffRecordData.h"
#include "BiffRecordId.h"
#include "ByteStream.h"
#include "CellFont.h"
#include "LargeBlock.h"
#include "MemoryStream.h"
#include "TvteCustomWriter.h"
#include "TvteXLSWorkbook.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fendrel {

// The writer's indexes for one range during a save. A save holds one for every range of
// the workbook, in the order the sheets walk their ranges, and hands it along with its
// range: the indexes have the widths of the record fields they are written to.
struct rXLSRangeRec {
    std::int32_t SSTIndex = -1; // -1: the range has no shared string
    std::uint16_t XFIndex = 0;
    std::uint16_t FontIndex = 0;
    std::uint16_t FormatIndex = 0;
};
using rXLSRangesRec = std::vector<rXLSRangeRec, LargeAllocator<rXLSRangeRec>>;

// A range of the row being written, with its record.
struct rXLSSavedCell {
    const TvteXLSRange* Range;
    const rXLSRangeRec* Rec;
};

struct rXLSSheetRec {
    std::int32_t SheetStreamPos = 0;     // the sheet's BOF record
    std::int32_t BoundSheetPatchPos = 0; // the offset field of its BOUNDSHEET record
};
using rXLSSheetsRecs = std::vector<rXLSSheetRec>;

// The 20-byte body of an XF record, in [MS-XLS] field order.
struct rb8XF {
    std::uint16_t ifnt = 0;           // font index
    std::uint16_t ifmt = 0;           // number format index
    std::uint16_t typeProtection = 0; // locked, style/cell, parent style
    std::uint8_t alignment = 0;       // horizontal (0-2), wrap (3), vertical (4-6)
    std::uint8_t rotation = 0;
    std::uint16_t usedAttributes = 0;    // fAtr* flags and merge bit
    std::uint16_t borderStyles = 0;      // left, right, top, bottom: 4 bits each
    std::uint16_t borderColors = 0;      // left and right colour, diagonal flags
    std::uint32_t moreBorderAndFill = 0; // top, bottom, diagonal colour, diagonal style, pattern
    std::uint16_t fillColors = 0;        // pattern foreground and background colour

    using Bytes = std::array<std::uint8_t, 20>;
    Bytes ToBytes() const;

    // A style XF of the Normal style family in the given font; `inherits` flags the
    // attributes a cell XF based on it takes from elsewhere.
    static rb8XF StyleXF(std::uint16_t font, std::uint16_t inherits);
    // The cell XF of cells nobody formatted: font 0, general format, parent style 0.
    static rb8XF DefaultCellXF();
};

// Writes a workbook as an Excel 97-2003 file: a compound file whose one stream "Workbook"
// holds the BIFF8 workbook globals followed by one worksheet substream per sheet.
// All save state is reset at the start of each save, so one writer can save several times.
class TvteExcelWriter : public TvteCustomWriter {
public:
    static constexpr std::int32_t kMaxRows = 65536;
    static constexpr std::int32_t kMaxColumns = 256;

    struct FormatEntry {
        std::string Format;
        std::uint16_t Index;
    };
    using FontList = std::vector<CellFont>;
    using FormatList = std::vector<FormatEntry>;
    using XFList = std::vector<rb8XF::Bytes>;

    static const std::array<CellColor, 56> aDefaultColorPalette;
    static const std::array<CellColor, 16> aDefaultColors;

    TvteExcelWriter() = default;
    ~TvteExcelWriter() override = default;

    // Throws Error: "StgCreateDocFile error %d", "CreateStream error %d", or a coordinate
    // error before anything is written.
    void Save(const TvteXLSWorkbook& workbook, const std::string& fileName) override;
    void SaveAsBIFFToStream(const TvteXLSWorkbook& workbook, ByteStream& stream);

    // Rejects cells Excel cannot address, instead of letting 16-bit fields wrap them onto
    // other cells.
    static void CheckCoordinates(const TvteXLSWorkbook& workbook);

    // One record, split into Continue records of at most 8224 data bytes.
    static void WriteRecord(ByteStream& stream, biff::RecordType id, const void* data, std::size_t size);

    // Steps of a save; public so the tables can be checked one by one.
    void BuildFontList(FontList& fonts);
    void BuildFormatList(FormatList& formats);
    void BuildXFRecord(const TvteXLSRange& range, rb8XF& xf, const rXLSRangeRec& rec);
    void BuildXFList(XFList& xfs);
    int GetColorPaletteIndex(CellColor color);
    void WriteSheetToStream(ByteStream& stream, const TvteXLSWorksheet& sheet);
    void WriteRangeToStream(ByteStream& buffer, const TvteXLSRange& range, const rXLSRangeRec& rec,
                            std::int32_t row);

private:
    static void WriteRecord(ByteStream& s, biff::RecordType id, const BiffRecordData& data)
    {
        WriteRecord(s, id, data.data(), data.size());
    }
    static void WriteU16(ByteStream& s, biff::RecordType id, std::uint16_t value)
    {
        WriteRecord(s, id, BiffRecordData(2).U16(value));
    }
    static void WriteDouble(ByteStream& s, biff::RecordType id, double value)
    {
        WriteRecord(s, id, BiffRecordData(8).Double(value));
    }

    // Save state
    void WriteWorkbookStream(const TvteXLSWorkbook& workbook, ByteStream& stream);
    void BeginSave(const TvteXLSWorkbook& workbook, ByteStream& stream);
    void EndSave();
    // Calls f(range, record) for every range of the workbook, sheet by sheet, each sheet's
    // in its own order: the order of the records in RangeRecs.
    template <typename F>
    void ForEachSavedRange(F&& f);
    // The first record of a sheet's ranges.
    const rXLSRangeRec* FirstRecOf(const TvteXLSWorksheet& sheet) const;
    // Gives each text cell with non-empty text its SST entry; returns the number of entries.
    std::size_t NumberSharedStrings();
    // Calls add(text) for the SST's texts in entry order, UTF-8.
    template <typename Add>
    void ForEachSharedString(Add&& add);

    // Workbook globals, in stream order
    void WriteGlobals(ByteStream& s);
    void WriteBOF(ByteStream& s, std::uint16_t type);
    void WriteINTERFACEHDR(ByteStream& s);
    void WriteMMS(ByteStream& s);
    void WriteINTERFACEEND(ByteStream& s);
    void WriteWRITEACCESS(ByteStream& s);
    void WriteCODEPAGE(ByteStream& s);
    void WriteDSF(ByteStream& s);
    void WriteEXCEL9FILE(ByteStream& s);
    void WriteTABID(ByteStream& s);
    void WriteFNGROUPCOUNT(ByteStream& s);
    void WriteWINDOWPROTECT(ByteStream& s);
    void WritePROTECT(ByteStream& s);
    void WritePASSWORD(ByteStream& s);
    void WritePROT4REV(ByteStream& s);
    void WritePROT4REVPASS(ByteStream& s);
    void WriteWINDOW1(ByteStream& s);
    void WriteBACKUP(ByteStream& s);
    void WriteHIDEOBJ(ByteStream& s);
    void Write1904(ByteStream& s);
    void WritePRECISION(ByteStream& s);
    void WriteREFRESHALL(ByteStream& s);
    void WriteBOOKBOOL(ByteStream& s);
    void WriteFONT(ByteStream& s, const CellFont& font);
    void WriteFORMAT(ByteStream& s, const FormatEntry& format);
    void WriteStyleXFs(ByteStream& s);
    void WriteXF(ByteStream& s, const rb8XF::Bytes& xf);
    void WritePALETTE(ByteStream& s);
    void WriteSTYLE(ByteStream& s);
    void WriteUSESELFS(ByteStream& s);
    void WriteBOUNDSHEET(ByteStream& s, const TvteXLSWorksheet& sheet, rXLSSheetRec& rec);
    void WriteCOUNTRY(ByteStream& s);
    void WriteSSTAndEXTSST(ByteStream& s, std::size_t strings);
    void WriteEOF(ByteStream& s);

    // Worksheet substream, in stream order
    void WriteINDEX(ByteStream& s, const TvteXLSWorksheet& sheet, const std::vector<std::uint32_t>& dbcells);
    void WriteCALCMODE(ByteStream& s);
    void WriteCALCCOUNT(ByteStream& s);
    void WriteREFMODE(ByteStream& s);
    void WriteITERATION(ByteStream& s);
    void WriteDELTA(ByteStream& s);
    void WriteSAVERECALC(ByteStream& s);
    void WritePRINTHEADERS(ByteStream& s, const TvteXLSPageSetup& setup);
    void WritePRINTGRIDLINES(ByteStream& s, const TvteXLSPageSetup& setup);
    void WriteGRIDSET(ByteStream& s);
    void WriteGUTS(ByteStream& s);
    void WriteDEFAULTROWHEIGHT(ByteStream& s);
    void WriteWSBOOL(ByteStream& s);
    void WriteHEADER(ByteStream& s, const TvteXLSPageSetup& setup);
    void WriteFOOTER(ByteStream& s, const TvteXLSPageSetup& setup);
    void WriteHCENTER(ByteStream& s, const TvteXLSPageSetup& setup);
    void WriteVCENTER(ByteStream& s, const TvteXLSPageSetup& setup);
    void WriteMargins(ByteStream& s, const TvteXLSPageSetup& setup);
    void WriteSETUP(ByteStream& s, const TvteXLSPageSetup& setup);
    void WriteDEFCOLWIDTH(ByteStream& s);
    void WriteCOLINFO(ByteStream& s, const TvteXLSCol& col);
    void WriteDIMENSIONS(ByteStream& s, const TvteXLSWorksheet& sheet);
    std::vector<std::uint32_t> WriteRowBlocks(ByteStream& s, const TvteXLSWorksheet& sheet);
    void WriteROW(ByteStream& s, const TvteXLSWorksheet& sheet, std::int32_t row,
                  const std::vector<rXLSSavedCell>& cells);
    void WriteDBCELL(ByteStream& s, std::size_t firstRowPos, const std::vector<std::uint16_t>& offsets);
    void WriteNUMBER(ByteStream& s, std::int32_t row, std::int32_t col, std::uint16_t xf, double value);
    void WriteLABELSST(ByteStream& s, std::int32_t row, std::int32_t col, std::uint16_t xf, std::int32_t sst);
    void WriteBLANK(ByteStream& s, std::int32_t row, std::int32_t col, std::uint16_t xf);
    void WriteMULBLANK(ByteStream& s, std::int32_t row, std::int32_t first, std::int32_t last,
                       std::uint16_t xf);
    void WriteWINDOW2(ByteStream& s, const TvteXLSWorksheet& sheet);
    void WriteSELECTION(ByteStream& s);
    void WriteMERGEDCELLS(ByteStream& s, const TvteXLSWorksheet& sheet);

    // Save state, reset by BeginSave
    std::int32_t StreamStart = 0;
    const TvteXLSWorkbook* Workbook = nullptr;
    std::vector<CellColor> UsedColors;
    rXLSRangesRec RangeRecs;
    std::array<CellColor, 56> Palette {};
    bool PaletteModified = false;
    rXLSSheetsRecs SheetRecs;
};

template <typename F>
void TvteExcelWriter::ForEachSavedRange(F&& f)
{
    rXLSRangeRec* rec = RangeRecs.data();
    for (int s = 0; s < Workbook->GetSheetsCount(); ++s)
        Workbook->GetXLSWorkSheet(s).ForEachRange([&](const TvteXLSRange& range) { f(range, *rec++); });
}

} // namespace fendrel
