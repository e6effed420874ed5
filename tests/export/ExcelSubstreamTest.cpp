// Record-level checks of the shared strings and the worksheet substream.

#include "BiffRecords.h"
#include "Error.h"
#include "MemoryStream.h"
#include "NamedCases.h"
#include "RowBlockWalk.h"
#include "TvteExcelWriter.h"
#include "TvteXLSWorkbook.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

using namespace fendrel;
using namespace fendrel::testing_support;

namespace {

using fendrel::test::PrintTo;

// Writes with a fresh writer and parses the whole stream into records, globals first.
std::vector<BiffRecord> Write(const TvteXLSWorkbook& workbook)
{
    MemoryStream stream;
    TvteExcelWriter writer;
    writer.SaveAsBIFFToStream(workbook, stream);
    return ParseRecords(stream.Bytes());
}

// Takes std::string, so texts built at run time can be passed directly.
TvteXLSRange& Text(TvteXLSWorksheet& sheet, int l, int t, int r, int b, const std::string& text)
{
    TvteXLSRange& range = sheet.GetRange(l, t, r, b);
    range.SetValue(text);
    return range;
}

// The shared strings read back across CONTINUE records, with where each entry's header lies.
struct DecodedSST {
    std::uint32_t total = 0, unique = 0;
    std::vector<std::u16string> strings;
    std::vector<std::size_t> headerStreamPos;    // absolute
    std::vector<std::size_t> headerRecordOffset; // from the record start, header included
    std::vector<std::uint8_t> continueFirstBytes;
};

// Finds the first SST record and the CONTINUE records right after it, then reads the unique
// entries in order. Each entry is a 2-byte character count, a flag byte and 16-bit characters. A
// character run cut by a record end resumes after the option byte of the next CONTINUE.
DecodedSST DecodeSST(const std::vector<BiffRecord>& records)
{
    DecodedSST d;
    std::size_t i = 0;
    // records.at throws when there is no SST at all, which fails the calling test.
    while (records.at(i).id != RecordType::SST)
        ++i;
    std::vector<const BiffRecord*> parts {&records[i]};
    for (++i; i < records.size() && records[i].id == RecordType::Continue; ++i)
        parts.push_back(&records[i]);
    for (std::size_t p = 1; p < parts.size(); ++p)
        d.continueFirstBytes.push_back(parts[p]->data.at(0));
    // Entries start after the 8 bytes of total and unique counts.
    std::size_t part = 0, at = 8;
    d.total = parts[0]->U32(0);
    d.unique = parts[0]->U32(4);
    for (std::uint32_t n = 0; n < d.unique; ++n) {
        // An entry that starts exactly at a record end begins the next CONTINUE at byte 0, with no
        // option byte in front of its header.
        if (at == parts[part]->data.size()) {
            ++part;
            at = 0;
        }
        const BiffRecord& r = *parts.at(part);
        // The 3-byte header must not straddle two records. A split header is reported and decoding
        // goes on.
        if (r.data.size() - at < 3)
            ADD_FAILURE() << "entry " << n << " header split over two records";
        // r.offset is where the record itself starts, so its 4 bytes of id and size come before
        // the data. These two positions are what ExtSST must hold.
        d.headerStreamPos.push_back(r.offset + 4 + at);
        d.headerRecordOffset.push_back(4 + at);
        std::size_t count = r.U16(at);
        // Flag 1 means 16-bit characters; each entry is checked for it.
        EXPECT_EQ(r.data.at(at + 2), 1) << "entry " << n << " is not uncompressed";
        at += 3;
        std::u16string text;
        while (count > 0) {
            // Characters continued in a new record must be preceded by an option byte of 1, so
            // reading resumes at byte 1.
            if (at == parts[part]->data.size()) {
                ++part;
                EXPECT_EQ(parts.at(part)->data.at(0), 1) << "continued characters without option byte";
                at = 1;
            }
            const BiffRecord& c = *parts[part];
            // Only whole characters are read: as many as the rest of the record holds, up to the
            // number still owed.
            const std::size_t piece = std::min(count, (c.data.size() - at) / 2);
            for (std::size_t k = 0; k < piece; ++k)
                text.push_back(static_cast<char16_t>(c.U16(at + 2 * k)));
            at += 2 * piece;
            count -= piece;
            // A single byte left inside an entry cannot hold a character and is not a record end
            // either. Decoding stops here, since the loop would otherwise never advance.
            if (piece == 0 && count > 0 && at != c.data.size()) {
                ADD_FAILURE() << "odd byte left in a record inside entry " << n;
                return d;
            }
        }
        d.strings.push_back(std::move(text));
    }
    return d;
}

struct SSTCase {
    const char* name;
    std::vector<std::size_t> lengths; // characters of each text cell
    // continues is the number of CONTINUE records that follow the SST.
    std::size_t continues;
};

class ExcelSharedStrings : public testing::TestWithParam<SSTCase> { };

TEST_P(ExcelSharedStrings, EntriesRoundTripAndBucketsPointAtHeaders)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    std::vector<std::u16string> expected;
    for (std::size_t i = 0; i < GetParam().lengths.size(); ++i) {
        // Text i is lengths[i] copies of one letter, a to z by index, written in column A of row
        // i.
        std::string text(GetParam().lengths[i], static_cast<char>('a' + i % 26));
        Text(sheet, 0, static_cast<int>(i), 0, static_cast<int>(i), text);
        expected.emplace_back(text.begin(), text.end());
    }
    const auto records = Write(book);
    const DecodedSST sst = DecodeSST(records);
    // Total and unique are both the cell count, since equal texts get entries of their own.
    EXPECT_EQ(sst.total, expected.size());
    EXPECT_EQ(sst.unique, expected.size());
    EXPECT_EQ(sst.strings, expected);
    EXPECT_EQ(sst.continueFirstBytes.size(), GetParam().continues);

    const BiffRecord extsst = OfId(records, RecordType::ExtSST).at(0);
    // Entries per bucket are max(8, n / 128 + 1). Nine texts give 8 per bucket and two buckets;
    // 2,000 texts give 16 per bucket and 125 buckets.
    const std::size_t perBucket = extsst.U16(0);
    EXPECT_EQ(perBucket, std::max<std::size_t>(8, expected.size() / 128 + 1));
    const std::size_t buckets = (expected.size() + perBucket - 1) / perBucket;
    // ExtSST holds 2 bytes of bucket size, then 8 bytes per bucket.
    ASSERT_EQ(extsst.data.size(), 2 + 8 * buckets);
    for (std::size_t b = 0; b < buckets; ++b) {
        // Each bucket points at the header of its first entry twice: as an absolute stream offset
        // at its start, and, 4 bytes on, as the offset inside its record.
        EXPECT_EQ(extsst.U32(2 + 8 * b), sst.headerStreamPos[b * perBucket]) << "bucket " << b;
        EXPECT_EQ(extsst.U16(6 + 8 * b), sst.headerRecordOffset[b * perBucket]) << "bucket " << b;
    }
    // Every text cell points at its own entry, also when texts repeat.
    std::uint32_t next = 0;
    // isst counts up from 0 in cell order, one entry per text cell.
    for (const BiffRecord& cell : OfId(records, RecordType::LabelSst))
        EXPECT_EQ(Decode(cell, layouts::LABELSST).at("isst"), next++);
}

// The SST record holds 8,224 bytes: 8 bytes of counts, then entries of 3 + 2n bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, ExcelSharedStrings,
    testing::Values(SSTCase {"nineTextsTwoBuckets", std::vector<std::size_t>(9, 5), 0},
                    SSTCase {"tenThousandCharacters", {10000}, 2},
                    // 8 + 3 + 2 * 4105 leaves 3 bytes: the next header starts a CONTINUE record.
                    SSTCase {"headerNeverSplit", {4105, 7}, 1},
                    // 8 + 3 + 2 * 4104 leaves 5 bytes: one character fits, the rest continues.
                    SSTCase {"fiveBytesLeft", {4104, 7}, 1},
                    // 8 + 3 + 2 * 4102 leaves 9: the next header and three characters, odd byte unused.
                    SSTCase {"oddRoomRoundsDown", {4102, 7}, 1},
                    SSTCase {"manyTextsWiderBuckets", std::vector<std::size_t>(2000, 3), 2},
                    SSTCase {"longestCellText", {32767}, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExcelSharedStrings, EqualTextsGetSeparateEntries)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    Text(sheet, 0, 0, 0, 0, "same");
    Text(sheet, 1, 0, 1, 0, "same");
    // Two cells with the same text still produce two entries.
    EXPECT_EQ(DecodeSST(Write(book)).strings, (std::vector<std::u16string> {u"same", u"same"}));
}

struct NoStringsCase {
    const char* name;
    std::function<void(TvteXLSWorksheet&)> fill;
};

class ExcelWithoutStrings : public testing::TestWithParam<NoStringsCase> { };

TEST_P(ExcelWithoutStrings, NoSSTAndEofFollowsCountry)
{
    TvteXLSWorkbook book;
    GetParam().fill(book.AddSheet());
    // With no text cell, the globals substream has neither SST nor ExtSST.
    const auto globals = Substream(Write(book), 0);
    EXPECT_TRUE(OfId(globals, RecordType::SST).empty());
    EXPECT_TRUE(OfId(globals, RecordType::ExtSST).empty());
    ASSERT_GE(globals.size(), 2u);
    // The globals end in EOF_, so the record before it, at size − 2, must be COUNTRY.
    EXPECT_EQ(globals[globals.size() - 2].id, RecordType::Country);
}

// A sheet with no cells, with one number, or with one empty text leaves the string table
// unwritten.
INSTANTIATE_TEST_SUITE_P(
    Table, ExcelWithoutStrings,
    testing::Values(
        NoStringsCase {"emptySheet", [](TvteXLSWorksheet&) {}},
        NoStringsCase {"numbersOnly", [](TvteXLSWorksheet& s) { s.GetRange(0, 0, 0, 0).SetValue(3.25); }},
        // An empty text has no entry: the cell is written as a BLANK.
        NoStringsCase {"emptyTextOnly", [](TvteXLSWorksheet& s) { s.GetRange(0, 0, 0, 0).SetValue(""); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExcelSheet, BoundSheetOffsetsPointAtEachBof)
{
    TvteXLSWorkbook book;
    Text(book.AddSheet(), 0, 0, 0, 0, "first");
    // The second sheet stays empty and gets a title with a non-ASCII letter, given in UTF-8.
    book.AddSheet().SetTitle("Zweite \xC3\xBC");
    Text(book.AddSheet(), 2, 40, 2, 40, "third");
    const auto records = Write(book);
    const auto sheets = OfId(records, RecordType::BoundSheet8);
    ASSERT_EQ(sheets.size(), 3u);
    // The name follows the 4-byte offset and 2 bytes of flags, with a 1-byte count, and is read as
    // 16-bit units. The two UTF-8 bytes of the title come back as the single character U+00FC.
    EXPECT_EQ(sheets[1].Text(6, 1), u"Zweite \u00FC");
    for (int i = 0; i < 3; ++i) {
        // Substream i + 1 is sheet i, since substream 0 is the globals.
        const BiffRecord bof = Substream(records, i + 1).at(0);
        // lbPlyPos must equal the absolute offset of that sheet's BOF record.
        EXPECT_EQ(Decode(sheets[i], layouts::BOUNDSHEET).at("lbPlyPos"), bof.offset) << "sheet " << i;
        // dt 0x0010 marks a worksheet substream, unlike 0x0005 in the globals.
        EXPECT_EQ(Decode(bof, layouts::BOF).at("dt"), 0x0010u);
    }
}

TEST(ExcelSheet, RecordsInStreamOrder)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    sheet.PageSetup().CenterHeader = "h";
    sheet.PageSetup().LeftFooter = "f";
    sheet.GetCol(0).Width = 5120;
    // The two-cell merged text brings a LABELSST, a BLANK and a MERGECELLS record. The header,
    // footer and column width bring HEADER, FOOTER and COLINFO.
    Text(sheet, 0, 0, 1, 0, "merged");
    using enum RecordType;
    const std::vector<RecordType> expected = {BOF,
                                              Index,
                                              CalcMode,
                                              CalcCount,
                                              CalcRefMode,
                                              CalcIter,
                                              CalcDelta,
                                              CalcSaveRecalc,
                                              PrintRowCol,
                                              PrintGrid,
                                              GridSet,
                                              Guts,
                                              DefaultRowHeight,
                                              WsBool,
                                              Header,
                                              Footer,
                                              HCenter,
                                              VCenter,
                                              LeftMargin,
                                              RightMargin,
                                              TopMargin,
                                              BottomMargin,
                                              Setup,
                                              DefColWidth,
                                              ColInfo,
                                              Dimensions,
                                              Row,
                                              LabelSst,
                                              Blank,
                                              DBCell,
                                              Window2,
                                              Selection,
                                              MergeCells,
                                              EOF_};
    std::vector<RecordType> order;
    // Unlike the globals test, ids are compared without collapsing runs, so every single record
    // counts.
    for (const BiffRecord& r : Substream(Write(book), 1))
        order.push_back(r.id);
    EXPECT_EQ(order, expected);
}

TEST(ExcelSheet, EmptySheet)
{
    TvteXLSWorkbook book;
    book.AddSheet();
    const auto sheet = Substream(Write(book), 1);
    const BiffRecord index = OfId(sheet, RecordType::Index).at(0);
    // With no rows, INDEX holds only its 16 fixed bytes, all zero, and no DBCELL offsets.
    EXPECT_EQ(index.data, std::vector<std::uint8_t>(16, 0));
    // DIMENSIONS is 14 zero bytes for an empty sheet.
    EXPECT_EQ(OfId(sheet, RecordType::Dimensions).at(0).data, std::vector<std::uint8_t>(14, 0));
    EXPECT_TRUE(OfId(sheet, RecordType::Row).empty());
    EXPECT_TRUE(OfId(sheet, RecordType::DBCell).empty());
    EXPECT_TRUE(OfId(sheet, RecordType::MergeCells).empty());
    const Fields selection = Decode(OfId(sheet, RecordType::Selection).at(0), layouts::SELECTION);
    // A SELECTION record is still written, with pnn 3 and one reference.
    EXPECT_EQ(selection.at("pnn"), 3u);
    EXPECT_EQ(selection.at("cref"), 1u);
}

// Blocks of 32 rows: INDEX points at each DBCELL, each DBCELL back at its first ROW and
// forward, row by row, at the first cell record of each row.
TEST(ExcelSheet, RowBlocksIndexAndDbcells)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    // Rows 2 to 36 without row 5 give 34 rows. Rows divisible by 3 get a two-column merge, so
    // those rows end with a BLANK.
    for (int r = 2; r <= 36; ++r)
        if (r != 5) // a row inside the span without cells gets no ROW record
            Text(sheet, 1, r, r % 3 == 0 ? 2 : 1, r, "r" + std::to_string(r));
    const auto records = Write(book);
    const auto sheetRecords = Substream(records, 1);
    // Maps each record's absolute offset to the record, so every offset read from INDEX or DBCELL
    // can be checked to land on a record start.
    std::map<std::size_t, const BiffRecord*> at;
    for (const BiffRecord& r : records)
        at[r.offset] = &r;

    const BiffRecord index = OfId(sheetRecords, RecordType::Index).at(0);
    const Fields head = Decode(index, layouts::INDEX);
    EXPECT_EQ(head.at("rwMic"), 2u);
    // rwMac is one past the last row, 36.
    EXPECT_EQ(head.at("rwMac"), 37u);
    // 16 fixed bytes plus 4 per DBCELL, and there are two blocks here.
    ASSERT_EQ(index.data.size(), 16u + 4 * 2);
    const auto rows = OfId(sheetRecords, RecordType::Row);
    ASSERT_EQ(rows.size(), 34u);
    // rows[3] is row 6, since row 5 has no ROW record.
    EXPECT_EQ(Decode(rows[3], layouts::ROW).at("rw"), 6u);

    std::size_t firstRowOfBlock = 0;
    for (std::size_t b = 0; b < 2; ++b) {
        const std::size_t dbPos = index.U32(16 + 4 * b);
        ASSERT_TRUE(at.count(dbPos)) << "INDEX entry " << b << " is no record start";
        const BiffRecord& db = *at[dbPos];
        ASSERT_EQ(db.id, RecordType::DBCell);
        // Blocks count 32 rows from the first used row, 2. The first block spans rows 2 to 33 and
        // holds 31 ROW records; the second holds rows 34 to 36.
        const std::size_t rowsInBlock = b == 0 ? 31 : 3; // rows 2..33 but 5, then 34..36
        // A DBCELL holds a 4-byte back offset, then 2 bytes per row in its block.
        ASSERT_EQ(db.data.size(), 4 + 2 * rowsInBlock);
        // The back offset runs from the DBCELL's start back to the block's first ROW record.
        const std::size_t firstRowPos = db.offset - db.U32(0);
        ASSERT_TRUE(at.count(firstRowPos));
        EXPECT_EQ(at[firstRowPos]->id, RecordType::Row);
        EXPECT_EQ(firstRowPos, rows[firstRowOfBlock].offset);
        // Walk the offsets: each lands on the first cell record of its row.
        std::size_t cellPos = firstRowPos + 20 + db.U16(4);
        // A ROW record is 20 bytes with its header, so the first 2-byte offset counts from the end
        // of the first ROW. Each later offset adds the distance from the previous row's first cell
        // record.
        for (std::size_t k = 0; k < rowsInBlock; ++k) {
            if (k > 0)
                cellPos += db.U16(4 + 2 * k);
            const std::uint32_t row = Decode(rows[firstRowOfBlock + k], layouts::ROW).at("rw");
            ASSERT_TRUE(at.count(cellPos)) << "row " << row;
            EXPECT_EQ(Decode(*at[cellPos], layouts::CELL).at("rw"), row);
        }
        firstRowOfBlock += rowsInBlock;
    }
    // The second block's first offset skips its two later ROW records: 2 × 20 = 40 bytes.
    EXPECT_EQ(OfId(sheetRecords, RecordType::DBCell).at(1).U16(4), 40u); // 20 bytes per later ROW
}

// Sheets with gaps, tall ranges and rows of their own height, walked as a reader that seeks
// by the row blocks walks them (RowBlockWalk.h): every entry leads to its row's first cell.
struct RowBlockCase {
    // rowRecords and dbcells are the numbers of ROW and DBCELL records expected in the sheet.
    const char* name;
    std::function<void(TvteXLSWorksheet&)> fill;
    std::size_t rowRecords;
    std::size_t dbcells;
};

class ExcelRowBlocks : public testing::TestWithParam<RowBlockCase> { };

TEST_P(ExcelRowBlocks, EveryEntryLeadsToItsRowsFirstCell)
{
    TvteXLSWorkbook book;
    GetParam().fill(book.AddSheet());
    MemoryStream stream;
    TvteExcelWriter().SaveAsBIFFToStream(book, stream);
    // RowBlockFaults walks the row blocks the way a seeking reader would and returns one message
    // per offset that misses. Each message becomes a failure.
    for (const std::string& fault : RowBlockFaults(stream.Bytes()))
        ADD_FAILURE() << fault;
    const auto sheet = Substream(ParseRecords(stream.Bytes()), 1);
    EXPECT_EQ(OfId(sheet, RecordType::Row).size(), GetParam().rowRecords);
    EXPECT_EQ(OfId(sheet, RecordType::DBCell).size(), GetParam().dbcells);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExcelRowBlocks,
    testing::Values(RowBlockCase {"gapBeforeTheLastRow", // a table, a blank line, a note
                                  [](TvteXLSWorksheet& s) {
                                      // Rows 0 to 13 plus row 15 make 15 ROW records in one block;
                                      // row 14 gets none.
                                      for (int r = 0; r < 14; ++r)
                                          Text(s, 0, r, 0, r, "t");
                                      Text(s, 0, 15, 0, 15, "note");
                                  },
                                  15, 1},
                    RowBlockCase {"gapAcrossABlockEdge",
                                  [](TvteXLSWorksheet& s) {
                                      // Rows 30 and 33 both fall in the block that starts at row
                                      // 30, so there is one DBCELL.
                                      Text(s, 0, 30, 0, 30, "a");
                                      Text(s, 2, 33, 2, 33, "b");
                                  },
                                  2, 1},
                    RowBlockCase {"wholeBlockWithoutCells", // rows 0 and 70: the block of 32..63 is empty
                                  [](TvteXLSWorksheet& s) {
                                      // Counting from row 0, the blocks are 0 to 31, 32 to 63 and
                                      // 64 to 95. That gives three DBCELLs, although the middle
                                      // block has no rows with cells.
                                      Text(s, 0, 0, 0, 0, "a");
                                      Text(s, 0, 70, 0, 70, "b");
                                  },
                                  2, 3},
                    RowBlockCase {"emptyRowOfItsOwnHeight",
                                  [](TvteXLSWorksheet& s) {
                                      Text(s, 0, 0, 0, 0, "a");
                                      // Row 1 has a height but no cells and still gets a ROW
                                      // record, which makes three.
                                      s.GetRow(1).Height = 30;
                                      Text(s, 1, 2, 1, 2, "b");
                                  },
                                  3, 1},
                    RowBlockCase {"tallMergedRangeAndAGap",
                                  [](TvteXLSWorksheet& s) {
                                      // The merge over rows 0 to 3 writes blanks in rows 1 to 3,
                                      // so those rows get ROW records too: five in all with row 5.
                                      Text(s, 1, 0, 2, 3, "tall");
                                      Text(s, 0, 5, 0, 5, "below");
                                  },
                                  5, 1},
                    RowBlockCase {"rowsGivenBottomUp",
                                  [](TvteXLSWorksheet& s) {
                                      // Rows 2 and 40 are 38 apart, more than one 32-row block, so
                                      // there are two DBCELLs whatever the insertion order.
                                      Text(s, 0, 40, 0, 40, "late");
                                      Text(s, 3, 2, 3, 2, "early");
                                      Text(s, 0, 2, 0, 2, "left");
                                  },
                                  2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExcelSheet, ThirtyThreeRowsLastBlockHasOneRow)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    // 33 one-cell rows: the first block holds 32 and the second only row 32.
    for (int r = 0; r < 33; ++r)
        sheet.GetRange(0, r, 0, r).SetValue(r);
    const auto sheetRecords = Substream(Write(book), 1);
    const auto dbcells = OfId(sheetRecords, RecordType::DBCell);
    ASSERT_EQ(dbcells.size(), 2u);
    // One row: 4 bytes of back offset and one 2-byte offset.
    EXPECT_EQ(dbcells[1].data.size(), 6u);
    // The lone ROW's first cell follows it directly, so the offset is 0.
    EXPECT_EQ(dbcells[1].U16(4), 0u);
    // The first block's first cell comes after its 31 later ROW records: 20 × 31 = 620 bytes.
    EXPECT_EQ(dbcells[0].U16(4), 20u * 31);
}

struct CellsCase {
    const char* name;
    std::function<void(TvteXLSWorksheet&)> fill;
    // Expected cell records in stream order; only the fields named are checked.
    std::vector<std::pair<RecordType, Fields>> cells; // id and the fields expected
};

class ExcelCells : public testing::TestWithParam<CellsCase> { };

TEST_P(ExcelCells, RecordsOfRanges)
{
    TvteXLSWorkbook book;
    GetParam().fill(book.AddSheet());
    std::vector<BiffRecord> cells;
    // Only the four cell record kinds are kept, in stream order.
    for (const BiffRecord& r : Substream(Write(book), 1))
        if (r.id == RecordType::Number || r.id == RecordType::LabelSst || r.id == RecordType::Blank
            || r.id == RecordType::MulBlank)
            cells.push_back(r);
    ASSERT_EQ(cells.size(), GetParam().cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto& [id, fields] = GetParam().cells[i];
        ASSERT_EQ(cells[i].id, id) << "cell record " << i;
        // MULBLANK has a layout of its own; the other kinds share rw, col and ixfe at the front.
        const Fields got = Decode(cells[i], id == RecordType::MulBlank ? layouts::MULBLANK : layouts::CELL);
        for (const auto& [name, value] : fields)
            EXPECT_EQ(got.at(name), value) << "cell record " << i << " field " << name;
        if (id == RecordType::MulBlank) {
            // A MULBLANK is rw and colFirst (4 bytes), one 2-byte XF per column, then colLast (2
            // bytes), so it covers (size − 6) / 2 columns.
            const std::size_t count = (cells[i].data.size() - 6) / 2;
            // colLast is colFirst + count − 1. For B1:D1 that is colFirst 1 with three XFs and
            // colLast 3.
            EXPECT_EQ(cells[i].U16(cells[i].data.size() - 2), got.at("colFirst") + count - 1) << "colLast";
            // Every blank in these cases uses XF 16, the same as its range's value cell.
            for (std::size_t k = 0; k < count; ++k)
                EXPECT_EQ(cells[i].U16(4 + 2 * k), 16u) << "XF of column " << k;
        }
    }
}

// Only the top-left cell of a range holds the value, and the rest becomes blanks: one BLANK for a
// single cell, a MULBLANK for a run in a row. Cells go out row by row, left to right, whatever
// order the ranges were given in.
INSTANTIATE_TEST_SUITE_P(
    Table, ExcelCells,
    testing::Values(CellsCase {"mergedA1D1",
                               [](TvteXLSWorksheet& s) { Text(s, 0, 0, 3, 0, "t"); },
                               {{RecordType::LabelSst, {{"rw", 0}, {"col", 0}, {"ixfe", 16}}},
                                {RecordType::MulBlank, {{"rw", 0}, {"colFirst", 1}}}}},
                    CellsCase {"mergedA1B1",
                               [](TvteXLSWorksheet& s) { Text(s, 0, 0, 1, 0, "t"); },
                               {{RecordType::LabelSst, {{"col", 0}}},
                                {RecordType::Blank, {{"rw", 0}, {"col", 1}, {"ixfe", 16}}}}},
                    CellsCase {"twoRowsOneColumn",
                               [](TvteXLSWorksheet& s) { s.GetRange(4, 7, 4, 8).SetValue(2.5); },
                               {{RecordType::Number, {{"rw", 7}, {"col", 4}}},
                                {RecordType::Blank, {{"rw", 8}, {"col", 4}}}}},
                    CellsCase {"tallAndWideBlock",
                               [](TvteXLSWorksheet& s) { Text(s, 1, 0, 3, 1, "t"); },
                               {{RecordType::LabelSst, {{"rw", 0}, {"col", 1}}},
                                {RecordType::MulBlank, {{"rw", 0}, {"colFirst", 2}}},
                                {RecordType::MulBlank, {{"rw", 1}, {"colFirst", 1}}}}},
                    CellsCase {"sortedByColumnOnARow",
                               [](TvteXLSWorksheet& s) {
                                   // The right cell is given first, yet the cells still come out
                                   // by column.
                                   Text(s, 5, 0, 5, 0, "right");
                                   Text(s, 0, 0, 0, 0, "left");
                               },
                               {{RecordType::LabelSst, {{"col", 0}}}, {RecordType::LabelSst, {{"col", 5}}}}},
                    CellsCase {"rowsGivenBottomUp",
                               [](TvteXLSWorksheet& s) {
                                   s.GetRange(1, 2, 1, 2).SetValue(3.0);
                                   s.GetRange(0, 1, 0, 1).SetValue(2.0);
                                   s.GetRange(3, 0, 3, 0).SetValue(1.0);
                               },
                               {{RecordType::Number, {{"rw", 0}, {"col", 3}}},
                                {RecordType::Number, {{"rw", 1}, {"col", 0}}},
                                {RecordType::Number, {{"rw", 2}, {"col", 1}}}}},
                    CellsCase {"rowByRowWithAMergeOnARow",
                               [](TvteXLSWorksheet& s) {
                                   // The merge's BLANK in B1 goes between A1 and the number in C1.
                                   Text(s, 0, 0, 1, 0, "t");
                                   s.GetRange(2, 0, 2, 0).SetValue(1.0);
                                   s.GetRange(0, 2, 0, 2).SetValue(2.0);
                               },
                               {{RecordType::LabelSst, {{"rw", 0}, {"col", 0}}},
                                {RecordType::Blank, {{"rw", 0}, {"col", 1}}},
                                {RecordType::Number, {{"rw", 0}, {"col", 2}}},
                                {RecordType::Number, {{"rw", 2}, {"col", 0}}}}},
                    CellsCase {"tallRangeAmongRowsInOrder",
                               [](TvteXLSWorksheet& s) {
                                   s.GetRange(0, 0, 0, 0).SetValue(1.0);
                                   // The tall range B1:B2 leaves a blank in B2, which sits between
                                   // A2 and C2.
                                   s.GetRange(1, 0, 1, 1).SetValue(2.0);
                                   s.GetRange(0, 1, 0, 1).SetValue(3.0);
                                   s.GetRange(2, 1, 2, 1).SetValue(4.0);
                               },
                               {{RecordType::Number, {{"rw", 0}, {"col", 0}}},
                                {RecordType::Number, {{"rw", 0}, {"col", 1}}},
                                {RecordType::Number, {{"rw", 1}, {"col", 0}}},
                                {RecordType::Blank, {{"rw", 1}, {"col", 1}}},
                                {RecordType::Number, {{"rw", 1}, {"col", 2}}}}},
                    CellsCase {"emptyTextIsBlank",
                               [](TvteXLSWorksheet& s) { s.GetRange(2, 3, 2, 3).SetValue(""); },
                               {{RecordType::Blank, {{"rw", 3}, {"col", 2}, {"ixfe", 16}}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExcelSheet, NumberValueAndRowHeights)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    // A currency of 12345678 is written as 1234.5678, the raw value divided by 10,000.
    sheet.GetRange(0, 0, 0, 0).SetValue(CellCurrency {12345678});
    // An int16 is written as a NUMBER record as well.
    sheet.GetRange(0, 1, 0, 1).SetValue(std::int16_t {-7});
    sheet.GetRow(1).Height = 15;
    const auto records = Substream(Write(book), 1);
    const auto numbers = OfId(records, RecordType::Number);
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_DOUBLE_EQ(numbers[0].F64(6), 1234.5678);
    EXPECT_DOUBLE_EQ(numbers[1].F64(6), -7.0);
    const auto rows = OfId(records, RecordType::Row);
    // Row heights are in twentieths of a point. 255 is the default, with no flags; a height of 15
    // becomes 300 with flag 0x0040 set.
    EXPECT_EQ(Decode(rows[0], layouts::ROW).at("miyRw"), 255u);
    EXPECT_EQ(Decode(rows[0], layouts::ROW).at("flags"), 0u);
    EXPECT_EQ(Decode(rows[1], layouts::ROW).at("miyRw"), 300u);
    EXPECT_EQ(Decode(rows[1], layouts::ROW).at("flags"), 0x0040u);
}

TEST(ExcelSheet, ColumnsDimensionsAndWindows)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& first = book.AddSheet();
    first.GetCol(3).Width = 5120;
    // B3:E7 gives DIMENSIONS rows 2 to 7 and columns 1 to 5, with each upper bound one past the
    // last.
    Text(first, 1, 2, 4, 6, "x");
    book.AddSheet();
    const auto records = Write(book);
    const auto sheet1 = Substream(records, 1);
    const BiffRecord colinfo = OfId(sheet1, RecordType::ColInfo).at(0);
    // COLINFO is 11 bytes.
    ASSERT_EQ(colinfo.data.size(), 11u);
    const Fields c = Decode(colinfo, layouts::COLINFO);
    EXPECT_EQ(c.at("colFirst"), 3u);
    EXPECT_EQ(c.at("colLast"), 3u);
    EXPECT_EQ(c.at("coldx"), 5120u);
    const Fields d = Decode(OfId(sheet1, RecordType::Dimensions).at(0), layouts::DIMENSIONS);
    EXPECT_EQ(d.at("rwMic"), 2u);
    EXPECT_EQ(d.at("rwMac"), 7u);
    EXPECT_EQ(d.at("colMic"), 1u);
    EXPECT_EQ(d.at("colMac"), 5u);
    // The first sheet's WINDOW2 flags differ from the second sheet's only in bit 0x0200.
    EXPECT_EQ(Decode(OfId(sheet1, RecordType::Window2).at(0), layouts::WINDOW2).at("grbit"), 0x06B6u);
    const Fields other = Decode(OfId(Substream(records, 2), RecordType::Window2).at(0), layouts::WINDOW2);
    EXPECT_EQ(other.at("grbit"), 0x04B6u);
    // icvHdr is 0x40 on the second sheet.
    EXPECT_EQ(other.at("icvHdr"), 0x40u);
}

TEST(ExcelSheet, MergedCellsListOnlyMultiCellRangesSplitAt1027)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    // A single-cell range is not listed as a merge.
    sheet.GetRange(0, 0, 0, 0).SetValue(1);
    // 1,030 two-cell ranges, from A2:B2 down to A1031:B1031.
    for (int r = 1; r <= 1030; ++r)
        sheet.GetRange(0, r, 1, r).SetValue(r);
    const auto merged = OfId(Substream(Write(book), 1), RecordType::MergeCells);
    ASSERT_EQ(merged.size(), 2u);
    // 1,027 ranges take 2 + 8 × 1,027 = 8,218 bytes, and one more would pass 8,224. The remaining
    // 3 go into a second MERGECELLS record.
    EXPECT_EQ(merged[0].U16(0), 1027u);
    EXPECT_EQ(merged[0].data.size(), 2u + 8 * 1027);
    EXPECT_EQ(merged[1].U16(0), 3u);
    // rwFirst, rwLast, colFirst, colLast of the first listed range: A2:B2.
    EXPECT_EQ(merged[0].U16(2), 1u);
    EXPECT_EQ(merged[0].U16(4), 1u);
    EXPECT_EQ(merged[0].U16(6), 0u);
    EXPECT_EQ(merged[0].U16(8), 1u);
    // The second record's third range starts on row 1,030, the last one.
    EXPECT_EQ(merged[1].U16(2 + 8 * 2), 1030u);
}

struct SetupCase {
    const char* name;
    std::function<void(TvteXLSPageSetup&)> change;
    // paper and flags are the expected iPaperSize and grbit.
    std::uint32_t paper;
    std::uint32_t flags;
};

class ExcelPageSetup : public testing::TestWithParam<SetupCase> { };

TEST_P(ExcelPageSetup, SetupRecord)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    GetParam().change(sheet.PageSetup());
    const BiffRecord setup = OfId(Substream(Write(book), 1), RecordType::Setup).at(0);
    // 34 bytes. The header and footer margins are doubles at 16 and 24, and copies is a 16-bit
    // value at 32.
    ASSERT_EQ(setup.data.size(), 34u);
    const Fields f = Decode(setup, layouts::SETUP);
    EXPECT_EQ(f.at("iPaperSize"), GetParam().paper);
    EXPECT_EQ(f.at("grbit"), GetParam().flags);
    // Scale, first page number, margins and copies are compared with whatever the page setup
    // holds, default or changed.
    EXPECT_EQ(f.at("iScale"), static_cast<std::uint32_t>(sheet.PageSetup().Zoom));
    EXPECT_EQ(f.at("iPageStart"), static_cast<std::uint32_t>(sheet.PageSetup().FirstPageNumber));
    EXPECT_DOUBLE_EQ(setup.F64(16), sheet.PageSetup().HeaderMargin);
    EXPECT_DOUBLE_EQ(setup.F64(24), sheet.PageSetup().FooterMargin);
    EXPECT_EQ(setup.U16(32), static_cast<std::uint32_t>(sheet.PageSetup().Copies));
}

// Paper sizes map to codes with a gap: the last of the first run is 47 and the next size is 50.
INSTANTIATE_TEST_SUITE_P(
    Table, ExcelPageSetup,
    testing::Values(SetupCase {"defaults", [](TvteXLSPageSetup&) {}, 9, 0x0002},
                    SetupCase {"lastOfFirstOrdinalRange",
                               [](TvteXLSPageSetup& p) { p.PaperSize = vtexlPaperEnvelopeInvite; }, 47,
                               0x0002},
                    SetupCase {"firstAfterReservedCodes",
                               [](TvteXLSPageSetup& p) { p.PaperSize = vtexlPaperLetterExtra; }, 50, 0x0002},
                    SetupCase {"lastPaper",
                               [](TvteXLSPageSetup& p) { p.PaperSize = vtexlPaperA3ExtraTransverse; }, 68,
                               0x0002},
                    SetupCase {"everyFlag",
                               [](TvteXLSPageSetup& p) {
                                   // Every option that sets a grbit bit is changed at once. The
                                   // expected flags drop 0x0002 and set five others.
                                   p.Order = vtexlOverThenDown;
                                   p.Orientation = vtexlLandscape;
                                   p.BlackAndWhite = true;
                                   p.Draft = true;
                                   p.PrintNotes = true;
                                   p.FirstPageNumber = 3;
                                   p.Zoom = 75;
                                   p.HeaderMargin = 0.5;
                                   p.FooterMargin = 0.25;
                                   p.Copies = 2;
                                   p.PaperSize = vtexlPaperLetter;
                               },
                               1, 0x0001 | 0x0008 | 0x0010 | 0x0020 | 0x0080}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeaderCase {
    const char* name;
    std::function<void(TvteXLSPageSetup&)> change;
    std::u16string header; // empty: no record
    std::u16string footer;
};

class ExcelHeaderFooter : public testing::TestWithParam<HeaderCase> { };

TEST_P(ExcelHeaderFooter, Texts)
{
    TvteXLSWorkbook book;
    GetParam().change(book.AddSheet().PageSetup());
    const auto sheet = Substream(Write(book), 1);
    for (const auto& [id, expected] : {std::pair {RecordType::Header, GetParam().header},
                                       std::pair {RecordType::Footer, GetParam().footer}}) {
        // Both records are checked in one loop, HEADER first and then FOOTER.
        const auto found = OfId(sheet, id);
        if (expected.empty()) {
            EXPECT_TRUE(found.empty()) << "record " << id;
        } else {
            ASSERT_EQ(found.size(), 1u) << "record " << id;
            // The text starts at offset 0 with a 2-byte count.
            EXPECT_EQ(found[0].Text(0, 2), expected);
        }
    }
}

// Parts go in left, centre, right order, each preceded by &L, &C or &R, and empty parts are left
// out. A code such as &P passes through, and UTF-8 is stored as 16-bit characters.
INSTANTIATE_TEST_SUITE_P(Table, ExcelHeaderFooter,
                         testing::Values(HeaderCase {"none", [](TvteXLSPageSetup&) {}, u"", u""},
                                         HeaderCase {"centreOnly",
                                                     [](TvteXLSPageSetup& p) { p.CenterHeader = "Loan"; },
                                                     u"&CLoan", u""},
                                         HeaderCase {"allParts",
                                                     [](TvteXLSPageSetup& p) {
                                                         p.LeftFooter = "a";
                                                         p.CenterFooter = "b";
                                                         p.RightFooter = "&P";
                                                         p.RightHeader = "\xE2\x82\xAC";
                                                     },
                                                     u"&R\u20AC", u"&La&Cb&R&P"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadPlaceCase {
    const char* name;
    std::function<void(TvteXLSWorksheet&)> fill;
    std::string message;
};

class ExcelBadCoordinates : public testing::TestWithParam<BadPlaceCase> { };

// Cells Excel cannot address are refused before a byte is written, not wrapped onto others.
TEST_P(ExcelBadCoordinates, RaiseBeforeWriting)
{
    TvteXLSWorkbook book;
    // The valid sheet comes before the bad one, so every sheet must be checked before any byte of
    // the first is written.
    Text(book.AddSheet(), 0, 0, 0, 0, "fine");
    GetParam().fill(book.AddSheet());
    MemoryStream stream;
    TvteExcelWriter writer;
    try {
        writer.SaveAsBIFFToStream(book, stream);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    // Nothing at all may reach the stream when the save throws.
    EXPECT_EQ(stream.Size(), 0u);
}

// Messages name the sheet by its default title, Sheet2, and give the range's left, top, right and
// bottom. A range whose right lies left of its left is refused like one outside the sheet, and
// GetCol and GetRow are checked as well as ranges.
INSTANTIATE_TEST_SUITE_P(
    Table, ExcelBadCoordinates,
    testing::Values(
        BadPlaceCase {
            "negativeColumn", [](TvteXLSWorksheet& s) { s.GetRange(-1, 0, 0, 0); },
            "Cannot export sheet \"Sheet2\": the cell range with left -1, top 0, right 0, bottom 0 lies "
            "outside an Excel worksheet (rows 0 to 65535, columns 0 to 255)."},
        BadPlaceCase {
            "row65536", [](TvteXLSWorksheet& s) { s.GetRange(0, 65536, 0, 65536); },
            "Cannot export sheet \"Sheet2\": the cell range with left 0, top 65536, right 0, bottom 65536 "
            "lies outside an Excel worksheet (rows 0 to 65535, columns 0 to 255)."},
        BadPlaceCase {
            "column256", [](TvteXLSWorksheet& s) { s.GetRange(250, 0, 256, 0); },
            "Cannot export sheet \"Sheet2\": the cell range with left 250, top 0, right 256, bottom 0 "
            "lies outside an Excel worksheet (rows 0 to 65535, columns 0 to 255)."},
        BadPlaceCase {
            "reversed", [](TvteXLSWorksheet& s) { s.GetRange(3, 0, 1, 0); },
            "Cannot export sheet \"Sheet2\": the cell range with left 3, top 0, right 1, bottom 0 lies "
            "outside an Excel worksheet (rows 0 to 65535, columns 0 to 255)."},
        BadPlaceCase {"columnRecord", [](TvteXLSWorksheet& s) { s.GetCol(300); },
                      "Cannot export sheet \"Sheet2\": column 300 lies outside an Excel worksheet (rows 0 to "
                      "65535, columns 0 to 255)."},
        BadPlaceCase {
            "rowRecord", [](TvteXLSWorksheet& s) { s.GetRow(-2); },
            "Cannot export sheet \"Sheet2\": row -2 lies outside an Excel worksheet (rows 0 to 65535, "
            "columns 0 to 255)."},
        // 70,000 characters would overflow the 16-bit count of the shared string.
        BadPlaceCase {
            "textTooLong",
            [](TvteXLSWorksheet& s) { s.GetRange(1, 2, 1, 2).SetValue(std::string(70000, 'x')); },
            "Cannot export sheet \"Sheet2\": the text of the cell range with left 1, top 2, right 1, "
            "bottom 2 has 70000 characters; an Excel cell holds at most 32767."},
        // Two bytes of UTF-8 per character: 40,000 bytes, but 20,000 characters are fine...
        BadPlaceCase {
            "multiByteTextCountsCharacters",
            [](TvteXLSWorksheet& s) {
                // 20,000 two-byte characters are 40,000 bytes but only 20,000 characters, under
                // the limit, so only the second cell's 32,768 is reported.
                std::string text;
                for (int i = 0; i < 20000; ++i)
                    text += "\xC3\xA9";
                s.GetRange(0, 0, 0, 0).SetValue(text);
                s.GetRange(0, 1, 0, 1).SetValue(std::string(32768, 'y')); // ...one more than 32,767 is not
            },
            "Cannot export sheet \"Sheet2\": the text of the cell range with left 0, top 1, right 0, "
            "bottom 1 has 32768 characters; an Excel cell holds at most 32767."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExcelSheet, LargestAddressableCellIsWritten)
{
    TvteXLSWorkbook book;
    // The bottom-right cell: column 255, row 65535.
    Text(book.AddSheet(), 255, 65535, 255, 65535, "corner");
    const auto sheet = Substream(Write(book), 1);
    const Fields cell = Decode(OfId(sheet, RecordType::LabelSst).at(0), layouts::LABELSST);
    EXPECT_EQ(cell.at("rw"), 65535u);
    EXPECT_EQ(cell.at("col"), 255u);
    const Fields d = Decode(OfId(sheet, RecordType::Dimensions).at(0), layouts::DIMENSIONS);
    // rwMac and colMac are one past the last cell, 65536 and 256.
    EXPECT_EQ(d.at("rwMac"), 65536u);
    EXPECT_EQ(d.at("colMac"), 256u);
}

TEST(ExcelWriter, RecordFraming)
{
    // Payloads are cut into 8,224-byte pieces. 20,000 bytes become 8,224 + 8,224 + 3,552, 8,225
    // leaves 1 byte for a CONTINUE, and an empty payload still makes one empty record.
    const std::pair<std::size_t, std::vector<std::size_t>> cases[] = {
        {0, {0}}, {8224, {8224}}, {8225, {8224, 1}}, {20000, {8224, 8224, 3552}}};
    for (const auto& [size, lengths] : cases) {
        MemoryStream s;
        // WriteRecord is static. The payload bytes are all 7, so only the lengths matter.
        TvteExcelWriter::WriteRecord(s, RecordType::SST, std::vector<std::uint8_t>(size, 7).data(), size);
        const auto records = ParseRecords(s.Bytes());
        ASSERT_EQ(records.size(), lengths.size()) << "size " << size;
        for (std::size_t i = 0; i < records.size(); ++i) {
            // Only the first piece keeps the record's id; every later piece is a CONTINUE.
            EXPECT_EQ(records[i].id, i == 0 ? RecordType::SST : RecordType::Continue) << "size " << size;
            EXPECT_EQ(records[i].data.size(), lengths[i]) << "size " << size;
        }
    }
}

TEST(ExcelWriter, SecondSaveWithOneWriterIsIdentical)
{
    TvteXLSWorkbook book;
    TvteXLSRange& range = Text(book.AddSheet(), 0, 0, 0, 0, "a");
    // A colour outside the palette makes the writer add a palette slot, and that state must not
    // carry into the next save.
    range.SetForegroundFillPatternColor(0x123456);
    TvteExcelWriter writer;
    MemoryStream first, second;
    writer.SaveAsBIFFToStream(book, first);
    writer.SaveAsBIFFToStream(book, second);
    // Saving the same book twice with one writer must give identical bytes.
    EXPECT_EQ(first.Bytes(), second.Bytes());
    // After saving, no export data is left attached to the range.
    EXPECT_EQ(range.ExportData(), nullptr);
}

} // namespace
