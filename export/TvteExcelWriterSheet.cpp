// The worksheet substream of TvteExcelWriter: one function per record, in stream order.

#include "TextConversion.h"
#include "TvteExcelWriter.h"

#include <algorithm>

namespace fendrel {

using biff::RecordType;

namespace {

// Each block of 32 rows gets one DBCELL record. BlockCount and WriteRowBlocks both count blocks
// from the sheet's top row, so INDEX gets the same number of entries either way.
constexpr std::int32_t kRowsPerBlock = 32;
// 4 bytes of record header plus the 16 data bytes WriteROW writes. WriteRowBlocks uses it to find
// where the first ROW record of a block ends.
constexpr std::size_t kRowRecordSize = 20;        // header included
// WriteMERGEDCELLS splits longer lists across several records of this size.
constexpr std::size_t kMaxMergedPerRecord = 1027; // [MS-XLS] MergeCells limit

// A negative Top or Bottom means the sheet has no used rows. INDEX then records no rows, and no
// row blocks are written.
bool HasRows(const CellRect& d) { return d.Top >= 0 && d.Bottom >= 0; }

std::size_t BlockCount(const CellRect& d)
{
    // A ceiling division of the row count by 32. For Top=5 and Bottom=40, (40-5+32)/32 = 2 blocks:
    // rows 5..36 and 37..40.
    return HasRows(d) ? static_cast<std::size_t>((d.Bottom - d.Top + kRowsPerBlock) / kRowsPerBlock) : 0;
}

// The ranges of each row of a sheet, sorted by column, for rows asked in order. A sheet
// filled row by row, left to right, with no range taller than a row (a report, a big
// table) is read in its own order; any other gets buckets by the rows its ranges cover,
// built once in time linear in the covered rows, instead of scanning every range for
// every row.
class RowBuckets {
public:
    // recs must run parallel to the ranges in the order ForEachRange walks them. The order check
    // runs once, and buckets are built only when it fails.
    RowBuckets(const TvteXLSWorksheet& sheet, const rXLSRangeRec* recs, std::int32_t top, std::int32_t bottom)
        : sheet_(sheet)
        , recs_(recs)
        , top_(top)
    {
        inOrder_ = InRowOrder(sheet);
        if (!inOrder_)
            Bucket(top, bottom);
    }

    // Replaces out with the ranges that have a cell in row, sorted by Left. The in-order path
    // moves a cursor forward and never goes back, so rows must be asked in increasing order and
    // each only once. WriteRowBlocks does this for Top..Bottom.
    void Collect(std::int32_t row, std::vector<rXLSSavedCell>& out)
    {
        if (inOrder_) {
            out.clear();
            for (; next_ < sheet_.GetRangesCount(); ++next_) {
                const TvteXLSRange& range = sheet_.GetXLSRange(next_);
                // In order, every range is one row tall and sorted by Top, so the first range on
                // another row ends this row's run.
                if (range.Place().Top != row)
                    break;
                out.push_back({&range, recs_ + next_});
            }
            return;
        }
        // Bucket path: row's slice is start_[r]..start_[r+1] in ranges_. This needs top <= row <=
        // bottom as given to the constructor.
        const auto r = static_cast<std::size_t>(row - top_);
        out.assign(ranges_.begin() + static_cast<std::ptrdiff_t>(start_[r]),
                   ranges_.begin() + static_cast<std::ptrdiff_t>(start_[r + 1]));
    }

private:
    // True only if every range is one row tall and starts after the one before it, either on a
    // later row or on the same row with Left past the previous Right. For example, (row 0, cols
    // 0-1), (row 0, col 2), (row 1, col 0) pass. One range spanning rows 0-1 fails the whole
    // sheet. A sheet with no ranges passes.
    static bool InRowOrder(const TvteXLSWorksheet& sheet)
    {
        bool ordered = true;
        const CellRect* last = nullptr;
        sheet.ForEachRange([&](const TvteXLSRange& range) {
            const CellRect& p = range.Place();
            ordered = ordered && p.Top == p.Bottom
                && (!last || last->Top < p.Top || (last->Top == p.Top && last->Right < p.Left));
            last = &p;
        });
        return ordered;
    }

    // A counting sort into one flat array. First, each range adds 1 to start_[row+1] for every row
    // it covers. A prefix sum then turns these counts into start offsets, and a second walk places
    // each range at its row's fill cursor. For example, with A covering rows 0-1 and B on row 1,
    // the counts [0,1,2] become [0,1,3]: row 0 holds A, and row 1 holds A and B.
    void Bucket(std::int32_t top, std::int32_t bottom)
    {
        const TvteXLSWorksheet& sheet = sheet_;
        const auto rows = static_cast<std::size_t>(bottom - top + 1);
        start_.assign(rows + 1, 0);
        // Clamps a range's rows to top..bottom, so the parts of a range outside the dimensions add
        // nothing and never index past start_.
        auto covered = [&](const CellRect& p, auto&& visit) {
            for (std::int32_t r = std::max(p.Top, top); r <= std::min(p.Bottom, bottom); ++r)
                visit(static_cast<std::size_t>(r - top));
        };
        sheet.ForEachRange([&](const TvteXLSRange& range) {
            covered(range.Place(), [&](std::size_t row) { ++start_[row + 1]; });
        });
        for (std::size_t row = 0; row < rows; ++row)
            start_[row + 1] += start_[row];
        ranges_.resize(start_[rows]);
        // A copy of the row starts, moved forward as each slot is filled, so start_ itself stays
        // intact for Collect.
        std::vector<std::size_t, LargeAllocator<std::size_t>> fill(start_.begin(), start_.end() - 1);
        // rec moves forward once per range in the same walk, so each range is paired with its own
        // record, whatever rows it covers.
        const rXLSRangeRec* rec = recs_;
        sheet.ForEachRange([&](const TvteXLSRange& range) {
            covered(range.Place(), [&](std::size_t row) { ranges_[fill[row]++] = {&range, rec}; });
            ++rec;
        });
        // The walk order puts a tall range that began on an earlier row ahead of the row's own
        // ranges, so each row is sorted by Left on its own. WriteROW relies on this order for the
        // row's first and last column.
        for (std::size_t row = 0; row < rows; ++row)
            SortByLeft(ranges_.begin() + static_cast<std::ptrdiff_t>(start_[row]),
                       ranges_.begin() + static_cast<std::ptrdiff_t>(start_[row + 1]));
    }

    template <typename It>
    static void SortByLeft(It first, It last)
    {
        auto byLeft = [](const rXLSSavedCell& a, const rXLSSavedCell& b) {
            return a.Range->Place().Left < b.Range->Place().Left;
        };
        // The linear check avoids sorting rows that are already in order, which is the usual case.
        if (!std::is_sorted(first, last, byLeft))
            std::sort(first, last, byLeft);
    }

    const TvteXLSWorksheet& sheet_;
    const rXLSRangeRec* recs_; // the sheet's, in the order it walks its ranges
    std::int32_t top_;
    bool inOrder_ = false;
    int next_ = 0; // in order: the first range of a row not asked for yet
    // rows+1 offsets into ranges_. Row i's ranges are [start_[i], start_[i+1]), and the last entry
    // is the total count.
    std::vector<std::size_t, LargeAllocator<std::size_t>> start_;
    // A range covering k rows appears here k times, once in each row's slice.
    std::vector<rXLSSavedCell, LargeAllocator<rXLSSavedCell>> ranges_;
};

// Each nonempty part gets its section code &L, &C or &R. For example, left "Page" and right "X"
// give "&LPage&RX". If all three parts are empty the result is empty, and the callers then write
// no record.
std::u16string HeaderFooterText(const std::string& left, const std::string& center, const std::string& right)
{
    std::string text;
    if (!left.empty())
        text += "&L" + left;
    if (!center.empty())
        text += "&C" + center;
    if (!right.empty())
        text += "&R" + right;
    return Utf8ToUtf16(text);
}

// The BIFF8 paper code: the model's ordinals skip the two codes (48, 49) the format reserves.
std::uint16_t PaperCode(TvteXLSPaperSizeType paper)
{
    // Ordinals below vtexlPaperLetterExtra pass through unchanged. That ordinal and every later
    // one move up by two.
    return static_cast<std::uint16_t>(paper < vtexlPaperLetterExtra ? paper : paper + 2);
}

} // namespace

// Records go out in the fixed order of a BIFF8 worksheet substream. INDEX comes first but needs
// the DBCELL offsets, which are only known after the row blocks. So it is first written with
// zeros, one entry per block, and then rewritten in place. This works because the record's size
// depends only on the entry count, and both passes count the same blocks.
void TvteExcelWriter::WriteSheetToStream(ByteStream& s, const TvteXLSWorksheet& sheet)
{
    const TvteXLSPageSetup& setup = sheet.PageSetup();
    WriteBOF(s, biff::bof::dtWorksheet);
    // Where the placeholder INDEX starts, so the rewrite can overwrite exactly those bytes.
    const std::size_t indexPos = s.Position();
    WriteINDEX(s, sheet, std::vector<std::uint32_t>(BlockCount(sheet.Dimensions()), 0));
    WriteCALCMODE(s);
    WriteCALCCOUNT(s);
    WriteREFMODE(s);
    WriteITERATION(s);
    WriteDELTA(s);
    WriteSAVERECALC(s);
    WritePRINTHEADERS(s, setup);
    WritePRINTGRIDLINES(s, setup);
    WriteGRIDSET(s);
    WriteGUTS(s);
    WriteDEFAULTROWHEIGHT(s);
    WriteWSBOOL(s);
    WriteHEADER(s, setup);
    WriteFOOTER(s, setup);
    WriteHCENTER(s, setup);
    WriteVCENTER(s, setup);
    WriteMargins(s, setup);
    WriteSETUP(s, setup);
    WriteDEFCOLWIDTH(s);
    // Each column entry of the model gets its own COLINFO record covering that single column.
    for (int i = 0; i < sheet.GetColsCount(); ++i)
        WriteCOLINFO(s, sheet.GetColByIndex(i));
    WriteDIMENSIONS(s, sheet);
    // With no rows, the placeholder has no DBCELL entries and is already final.
    if (HasRows(sheet.Dimensions())) {
        const std::vector<std::uint32_t> dbcells = WriteRowBlocks(s, sheet);
        s.Seek(indexPos);
        WriteINDEX(s, sheet, dbcells);
        // Back to the end, so WINDOW2 and the records after it follow the row blocks.
        s.SeekEnd();
    }
    WriteWINDOW2(s, sheet);
    WriteSELECTION(s);
    WriteMERGEDCELLS(s, sheet);
    WriteEOF(s);
}

// 16 fixed bytes plus 4 per DBCELL. Rows are stored as first row and one past the last: Top=2 and
// Bottom=9 give 2 and 10.
void TvteExcelWriter::WriteINDEX(ByteStream& s, const TvteXLSWorksheet& sheet,
                                 const std::vector<std::uint32_t>& dbcells)
{
    const CellRect& d = sheet.Dimensions();
    const bool rows = HasRows(d);
    BiffRecordData data(16 + 4 * dbcells.size());
    data.U32(0)                                                   // reserved
        .U32(rows ? static_cast<std::uint32_t>(d.Top) : 0)        // first row
        .U32(rows ? static_cast<std::uint32_t>(d.Bottom + 1) : 0) // last row + 1
        .U32(0);                                                  // DEFCOLWIDTH position, unused
    for (std::uint32_t offset : dbcells)
        data.U32(offset);
    WriteRecord(s, RecordType::Index, data);
}

void TvteExcelWriter::WriteCALCMODE(ByteStream& s) { WriteU16(s, RecordType::CalcMode, 1); } // automatic
// The iteration limit and DELTA's 0.001 step matter only when ITERATION is on, and it is written
// as 0.
void TvteExcelWriter::WriteCALCCOUNT(ByteStream& s) { WriteU16(s, RecordType::CalcCount, 100); }
void TvteExcelWriter::WriteREFMODE(ByteStream& s) { WriteU16(s, RecordType::CalcRefMode, 1); } // A1
void TvteExcelWriter::WriteITERATION(ByteStream& s) { WriteU16(s, RecordType::CalcIter, 0); }
void TvteExcelWriter::WriteDELTA(ByteStream& s) { WriteDouble(s, RecordType::CalcDelta, 0.001); }
void TvteExcelWriter::WriteSAVERECALC(ByteStream& s) { WriteU16(s, RecordType::CalcSaveRecalc, 1); }
void TvteExcelWriter::WritePRINTHEADERS(ByteStream& s, const TvteXLSPageSetup& setup)
{
    WriteU16(s, RecordType::PrintRowCol, setup.PrintHeaders);
}
void TvteExcelWriter::WritePRINTGRIDLINES(ByteStream& s, const TvteXLSPageSetup& setup)
{
    WriteU16(s, RecordType::PrintGrid, setup.PrintGridLines);
}
void TvteExcelWriter::WriteGRIDSET(ByteStream& s) { WriteU16(s, RecordType::GridSet, 1); }
void TvteExcelWriter::WriteGUTS(ByteStream& s)
{
    // Eight zero bytes: no outline gutters or levels.
    WriteRecord(s, RecordType::Guts, BiffRecordData(8).Zeros(8));
}

void TvteExcelWriter::WriteDEFAULTROWHEIGHT(ByteStream& s)
{
    WriteRecord(s, RecordType::DefaultRowHeight,
                BiffRecordData(4).U16(0).U16(biff::row::miyRwDefault)); // flags, height
}

void TvteExcelWriter::WriteWSBOOL(ByteStream& s)
{
    using namespace biff::wsbool;
    // The fixed sheet options, the same for every sheet.
    WriteU16(s, RecordType::WsBool, fShowAutoBreaks | fRowSumsBelow | fColSumsRight | fDspGuts);
}

void TvteExcelWriter::WriteHEADER(ByteStream& s, const TvteXLSPageSetup& setup)
{
    const std::u16string text = HeaderFooterText(setup.LeftHeader, setup.CenterHeader, setup.RightHeader);
    // The size counts 3 bytes ahead of the text plus 2 per UTF-16 unit. For example, "&LA" gives
    // 3+6 = 9.
    if (!text.empty())
        WriteRecord(s, RecordType::Header, BiffRecordData(3 + 2 * text.size()).Text16(text));
}

void TvteExcelWriter::WriteFOOTER(ByteStream& s, const TvteXLSPageSetup& setup)
{
    const std::u16string text = HeaderFooterText(setup.LeftFooter, setup.CenterFooter, setup.RightFooter);
    if (!text.empty())
        WriteRecord(s, RecordType::Footer, BiffRecordData(3 + 2 * text.size()).Text16(text));
}

void TvteExcelWriter::WriteHCENTER(ByteStream& s, const TvteXLSPageSetup& setup)
{
    WriteU16(s, RecordType::HCenter, setup.CenterHorizontally);
}
void TvteExcelWriter::WriteVCENTER(ByteStream& s, const TvteXLSPageSetup& setup)
{
    WriteU16(s, RecordType::VCenter, setup.CenterVertically);
}

// LEFTMARGIN, RIGHTMARGIN, TOPMARGIN, BOTTOMMARGIN: inches, as the model holds them.
void TvteExcelWriter::WriteMargins(ByteStream& s, const TvteXLSPageSetup& setup)
{
    WriteDouble(s, RecordType::LeftMargin, setup.LeftMargin);
    WriteDouble(s, RecordType::RightMargin, setup.RightMargin);
    WriteDouble(s, RecordType::TopMargin, setup.TopMargin);
    WriteDouble(s, RecordType::BottomMargin, setup.BottomMargin);
}

void TvteExcelWriter::WriteSETUP(ByteStream& s, const TvteXLSPageSetup& setup)
{
    using namespace biff::setup;
    // fLeftToRight is set only for over-then-down order, fPortrait only for portrait, and fUsePage
    // only when the first page number is not 1.
    const std::uint16_t options = static_cast<std::uint16_t>(
        (setup.Order == vtexlOverThenDown ? fLeftToRight : 0)
        | (setup.Orientation == vtexlPortrait ? fPortrait : 0) | (setup.BlackAndWhite ? fNoColor : 0)
        | (setup.Draft ? fDraft : 0) | (setup.PrintNotes ? fNotes : 0)
        | (setup.FirstPageNumber != 1 ? fUsePage : 0));
    // 34 bytes: eight 16-bit fields, two doubles and the 16-bit copy count.
    WriteRecord(s, RecordType::Setup,
                BiffRecordData(34)
                    .U16(PaperCode(setup.PaperSize))
                    .U16(static_cast<std::uint16_t>(setup.Zoom))
                    .U16(static_cast<std::uint16_t>(setup.FirstPageNumber))
                    .U16(static_cast<std::uint16_t>(setup.FitToPagesWide))
                    .U16(static_cast<std::uint16_t>(setup.FitToPagesTall))
                    .U16(options)
                    .U16(0) // print resolution
                    .U16(0) // vertical resolution
                    .Double(setup.HeaderMargin)
                    .Double(setup.FooterMargin)
                    .U16(static_cast<std::uint16_t>(setup.Copies)));
}

// Eight characters wide, the default for columns without COLINFO.
void TvteExcelWriter::WriteDEFCOLWIDTH(ByteStream& s) { WriteU16(s, RecordType::DefColWidth, 8); }

void TvteExcelWriter::WriteCOLINFO(ByteStream& s, const TvteXLSCol& col)
{
    // First and last column are the same: one record per column, 11 bytes with the reserved byte.
    const auto index = static_cast<std::uint16_t>(col.Index);
    WriteRecord(s, RecordType::ColInfo,
                BiffRecordData(11)
                    .U16(index) // first column
                    .U16(index) // last column
                    .U16(static_cast<std::uint16_t>(col.Width))
                    .U16(0)  // XF
                    .U16(0)  // options
                    .U8(0)); // reserved
}

void TvteExcelWriter::WriteDIMENSIONS(ByteStream& s, const TvteXLSWorksheet& sheet)
{
    const CellRect& d = sheet.Dimensions();
    // Unlike INDEX, DIMENSIONS needs all four sides nonnegative. Otherwise it writes all zeros.
    const bool used = d.Left >= 0 && d.Top >= 0 && d.Right >= 0 && d.Bottom >= 0;
    // Ends are exclusive. Rows 0..4 and columns 1..3 give 0, 5, 1, 4.
    WriteRecord(s, RecordType::Dimensions,
                BiffRecordData(14)
                    .U32(used ? static_cast<std::uint32_t>(d.Top) : 0)
                    .U32(used ? static_cast<std::uint32_t>(d.Bottom + 1) : 0)
                    .U16(used ? static_cast<std::uint16_t>(d.Left) : 0)
                    .U16(used ? static_cast<std::uint16_t>(d.Right + 1) : 0)
                    .U16(0));
}

// Rows Top..Bottom in blocks of 32: the ROW records, then the block's cell records, then
// a DBCELL pointing back at them. Returns the DBCELL offsets for the INDEX record.
// A row without cells gets a ROW record only for a height of its own: each DBCELL entry
// leads to the first cell of its row, and an empty row has none to lead to.
std::vector<std::uint32_t> TvteExcelWriter::WriteRowBlocks(ByteStream& s, const TvteXLSWorksheet& sheet)
{
    const CellRect& d = sheet.Dimensions();
    // The ranges of each row come back sorted by Left, whether or not the sheet is stored in row
    // order.
    RowBuckets buckets(sheet, FirstRecOf(sheet), d.Top, d.Bottom);
    std::vector<std::uint32_t> dbcells;
    std::vector<rXLSSavedCell> cells;
    std::vector<std::uint16_t> offsets;
    // Cell records for the current block are held in memory, because in the stream they must
    // follow all of the block's ROW records.
    MemoryStream block;
    // firstRowPos is the stream position of the block's first ROW record. previousCellStart is the
    // offset in block where the last written row's cells began.
    std::size_t firstRowPos = 0, previousCellStart = 0;
    for (std::int32_t r = d.Top; r <= d.Bottom; ++r) {
        buckets.Collect(r, cells);
        // A row gets a ROW record if it has cells or a row entry of its own in the model.
        if (!cells.empty() || sheet.FindRow(r)) {
            const bool first = offsets.empty();
            if (first)
                firstRowPos = s.Position();
            WriteROW(s, sheet, r, cells);
            // One offset per ROW record: the first from the end of the first ROW record to
            // the block's cells, each further one from the previous row's first cell record.
            offsets.push_back(first ? 0 : static_cast<std::uint16_t>(block.Position() - previousCellStart));
            previousCellStart = block.Position();
            for (const rXLSSavedCell& cell : cells)
                WriteRangeToStream(block, *cell.Range, *cell.Rec, r);
        }
        // A block closes every 32nd row counted from Top, or at Bottom. With Top=5, the first
        // block closes at r=36, because (36-5)%32 = 31.
        if ((r - d.Top) % kRowsPerBlock == kRowsPerBlock - 1 || r == d.Bottom) {
            // A block of empty rows keeps its DBCELL for the INDEX, with nothing to point at.
            if (offsets.empty())
                firstRowPos = s.Position();
            else
                offsets[0] = static_cast<std::uint16_t>(s.Position() - (firstRowPos + kRowRecordSize));
            s.Write(block.Data(), block.Size());
            block.Clear();
            // The DBCELL offset is taken before the record is written and is relative to
            // StreamStart.
            dbcells.push_back(
                static_cast<std::uint32_t>(s.Position() - static_cast<std::size_t>(StreamStart)));
            // WriteDBCELL measures its back-pointer from the current position, which now lies past
            // the block's cells.
            WriteDBCELL(s, firstRowPos, offsets);
            offsets.clear();
        }
    }
    return dbcells;
}

// The column span runs from the first range's Left to the last range's Right+1, so cells must be
// sorted by Left. The height is stored in twentieths of a point: a model height of 15 becomes 300.
// fUnsynced marks a row whose height comes from the model.
void TvteExcelWriter::WriteROW(ByteStream& s, const TvteXLSWorksheet& sheet, std::int32_t row,
                               const std::vector<rXLSSavedCell>& cells)
{
    const TvteXLSRow* record = sheet.FindRow(row);
    const auto first = static_cast<std::uint16_t>(cells.empty() ? 0 : cells.front().Range->Place().Left);
    const auto end = static_cast<std::uint16_t>(cells.empty() ? 0 : cells.back().Range->Place().Right + 1);
    WriteRecord(s, RecordType::Row,
                BiffRecordData(16)
                    .U16(static_cast<std::uint16_t>(row))
                    .U16(first)
                    .U16(end)
                    .U16(record ? static_cast<std::uint16_t>(static_cast<std::uint32_t>(record->Height) * 20u)
                                : biff::row::miyRwDefault)
                    .U16(0)
                    .U16(0)
                    .U16(record ? biff::row::fUnsynced : 0)
                    .U16(0));
}

void TvteExcelWriter::WriteDBCELL(ByteStream& s, std::size_t firstRowPos,
                                  const std::vector<std::uint16_t>& offsets)
{
    // 4 bytes for the back-pointer plus 2 per row offset. An empty block has no offsets, and its
    // firstRowPos equals the current position.
    BiffRecordData data(4 + 2 * offsets.size());
    data.U32(static_cast<std::uint32_t>(s.Position() - firstRowPos)); // back to the first ROW, 0 without
    for (std::uint16_t offset : offsets)
        data.U16(offset);
    WriteRecord(s, RecordType::DBCell, data);
}

// On the range's top row, the first cell carries the value and the rest are blank. Every lower row
// is all blank with the same XF. For example, cols 2..5 give NUMBER at 2 and MULBLANK 3..5 on the
// top row, then MULBLANK 2..5 below it. A single cell gives only its value record.
void TvteExcelWriter::WriteRangeToStream(ByteStream& buffer, const TvteXLSRange& range,
                                         const rXLSRangeRec& rec, std::int32_t row)
{
    const CellRect& p = range.Place();
    const std::uint16_t xf = rec.XFIndex;
    std::int32_t col = p.Left;
    if (row == p.Top) {
        if (range.GetCellDataType() == vtecdtNumber)
            WriteNUMBER(buffer, row, col, xf, range.AsNumber());
        else if (rec.SSTIndex >= 0)
            WriteLABELSST(buffer, row, col, xf, rec.SSTIndex);
        else
            WriteBLANK(buffer, row, col, xf); // empty text: there is no shared string to point at
        ++col;
    }
    // After the value cell, one more column is a BLANK, and two or more become a MULBLANK. Nothing
    // is written when col is already past Right.
    if (p.Right > col)
        WriteMULBLANK(buffer, row, col, p.Right, xf);
    else if (p.Right == col)
        WriteBLANK(buffer, row, col, xf);
}

void TvteExcelWriter::WriteNUMBER(ByteStream& s, std::int32_t row, std::int32_t col, std::uint16_t xf,
                                  double value)
{
    // 14 bytes: row, column, XF and the 8-byte double.
    WriteRecord(s, RecordType::Number,
                BiffRecordData(14)
                    .U16(static_cast<std::uint16_t>(row))
                    .U16(static_cast<std::uint16_t>(col))
                    .U16(xf)
                    .Double(value));
}

void TvteExcelWriter::WriteLABELSST(ByteStream& s, std::int32_t row, std::int32_t col, std::uint16_t xf,
                                    std::int32_t sst)
{
    // 10 bytes: row, column, XF and the 32-bit index into the shared string table.
    WriteRecord(s, RecordType::LabelSst,
                BiffRecordData(10)
                    .U16(static_cast<std::uint16_t>(row))
                    .U16(static_cast<std::uint16_t>(col))
                    .U16(xf)
                    .U32(static_cast<std::uint32_t>(sst)));
}

void TvteExcelWriter::WriteBLANK(ByteStream& s, std::int32_t row, std::int32_t col, std::uint16_t xf)
{
    WriteRecord(
        s, RecordType::Blank,
        BiffRecordData(6).U16(static_cast<std::uint16_t>(row)).U16(static_cast<std::uint16_t>(col)).U16(xf));
}

void TvteExcelWriter::WriteMULBLANK(ByteStream& s, std::int32_t row, std::int32_t first, std::int32_t last,
                                    std::uint16_t xf)
{
    // 6 bytes (row, first column, last column) plus one XF per column. Columns 3..5 give 6+6 = 12.
    BiffRecordData data(6 + 2 * static_cast<std::size_t>(last - first + 1));
    data.U16(static_cast<std::uint16_t>(row)).U16(static_cast<std::uint16_t>(first));
    for (std::int32_t c = first; c <= last; ++c)
        data.U16(xf);
    data.U16(static_cast<std::uint16_t>(last));
    WriteRecord(s, RecordType::MulBlank, data);
}

void TvteExcelWriter::WriteWINDOW2(ByteStream& s, const TvteXLSWorksheet& sheet)
{
    // The first sheet is also the selected tab.
    using namespace biff::window2;
    // Only the sheet at index 0 in the workbook gets fSelected.
    const std::uint16_t flags =
        static_cast<std::uint16_t>(fDspGrid | fDspRwCol | fDspZeros | fDefaultHdr | fDspGuts | fPaged
                                   | (sheet.GetIndexInWorkBook() == 0 ? fSelected : 0));
    // 18 bytes: seven 16-bit fields and a 32-bit one, with no frozen panes and default zoom.
    WriteRecord(s, RecordType::Window2,
                BiffRecordData(18)
                    .U16(flags)
                    .U16(0)             // top row
                    .U16(0)             // left column
                    .U16(icvHdrDefault) // grid-line colour
                    .U16(0)
                    .U16(0) // page-break-preview zoom
                    .U16(0) // normal zoom
                    .U32(0));
}

void TvteExcelWriter::WriteSELECTION(ByteStream& s)
{
    // One reference, the single cell A1, also the active cell, in pane 3. 15 bytes in all.
    WriteRecord(s, RecordType::Selection,
                BiffRecordData(15)
                    .U8(3)   // pane
                    .U16(0)  // active row
                    .U16(0)  // active column
                    .U16(0)  // active reference
                    .U16(1)  // reference count
                    .U16(0)  // first row
                    .U16(0)  // last row
                    .U8(0)   // first column
                    .U8(0)); // last column
}

void TvteExcelWriter::WriteMERGEDCELLS(ByteStream& s, const TvteXLSWorksheet& sheet)
{
    std::vector<CellRect> merged;
    // Merged places are collected in the walk order of the ranges. A sheet with none gets no
    // MERGEDCELLS record.
    sheet.ForEachRange([&](const TvteXLSRange& range) {
        if (IsMergedCell(range.Place()))
            merged.push_back(range.Place());
    });
    // One record holds at most 1,027 ranges; more go into further records.
    for (std::size_t first = 0; first < merged.size(); first += kMaxMergedPerRecord) {
        // The last record takes what remains. For example, 2100 ranges give records of 1027, 1027
        // and 46.
        const std::size_t count = std::min(kMaxMergedPerRecord, merged.size() - first);
        BiffRecordData data(2 + 8 * count);
        data.U16(static_cast<std::uint16_t>(count));
        for (std::size_t i = first; i < first + count; ++i)
            data.U16(static_cast<std::uint16_t>(merged[i].Top))
                .U16(static_cast<std::uint16_t>(merged[i].Bottom))
                .U16(static_cast<std::uint16_t>(merged[i].Left))
                .U16(static_cast<std::uint16_t>(merged[i].Right));
        WriteRecord(s, RecordType::MergeCells, data);
    }
}

} // namespace fendrel
