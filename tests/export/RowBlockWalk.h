#pragma once

// Walks the row blocks of every worksheet of a BIFF8 Workbook stream the way a reader that
// seeks by them does ([MS-XLS] Index, DBCell, Row): from INDEX to each DBCELL, from the
// DBCELL back to the block's first ROW and forward, entry by entry, to the first cell record
// of each row. Written from the format's description; shares nothing with the writer.

#include "BiffRecords.h"

#include <map>
#include <string>
#include <vector>

namespace fendrel::testing_support {

inline bool IsCellRecord(RecordType id)
{
    return id == RecordType::Number || id == RecordType::LabelSst || id == RecordType::Blank
        || id == RecordType::MulBlank;
}

// What is wrong with the row blocks, one sentence each; empty when every block holds.
// Each entry of a DBCELL leads to the first cell of its ROW's row. A ROW record without
// cells (colMic == colMac) is accepted only for a height of its own (fUnsynced); its entry
// leads where its cells would be, the next row's first cell or the DBCELL.
inline std::vector<std::string> RowBlockFaults(const std::vector<std::uint8_t>& stream)
{
    const std::vector<BiffRecord> records = ParseRecords(stream);
    std::vector<std::string> faults;
    std::map<std::size_t, std::size_t> byOffset; // stream offset -> index into records
    for (std::size_t i = 0; i < records.size(); ++i)
        byOffset[records[i].offset] = i;
    const auto fault = [&](int sheet, const std::string& what) {
        faults.push_back("sheet " + std::to_string(sheet) + ": " + what);
    };

    int sheet = -1;
    for (std::size_t bof = 0; bof < records.size(); ++bof) {
        if (records[bof].id != RecordType::BOF || Decode(records[bof], layouts::BOF).at("dt") != 0x0010)
            continue;
        ++sheet;
        std::size_t end = bof;
        while (end < records.size() && records[end].id != RecordType::EOF_)
            ++end;
        const BiffRecord* index = nullptr;
        const BiffRecord* dimensions = nullptr;
        std::vector<std::size_t> dbcells;
        for (std::size_t i = bof; i < end; ++i) {
            if (records[i].id == RecordType::Index)
                index = &records[i];
            else if (records[i].id == RecordType::Dimensions)
                dimensions = &records[i];
            else if (records[i].id == RecordType::DBCell)
                dbcells.push_back(i);
        }
        if (!index || !dimensions) {
            fault(sheet, "no INDEX or no DIMENSIONS");
            continue;
        }
        const Fields head = Decode(*index, layouts::INDEX);
        const Fields dims = Decode(*dimensions, layouts::DIMENSIONS);
        if (head.at("rwMic") != dims.at("rwMic") || head.at("rwMac") != dims.at("rwMac"))
            fault(sheet, "INDEX rows differ from DIMENSIONS");
        const std::size_t entries = (index->data.size() - 16) / 4;
        if (entries != dbcells.size())
            fault(sheet,
                  "INDEX lists " + std::to_string(entries) + " DBCELLs, the sheet has "
                      + std::to_string(dbcells.size()));
        for (std::size_t b = 0; b < std::min(entries, dbcells.size()); ++b)
            if (index->U32(16 + 4 * b) != records[dbcells[b]].offset)
                fault(sheet, "INDEX entry " + std::to_string(b) + " does not lead to its DBCELL");

        std::size_t blockStart = 0; // first record after the previous block
        for (std::size_t i = bof; i < end && !blockStart; ++i)
            if (records[i].id == RecordType::Dimensions)
                blockStart = i + 1;
        for (std::size_t b = 0; b < dbcells.size(); ++b) {
            const BiffRecord& db = records[dbcells[b]];
            const std::string block = "block " + std::to_string(b) + ": ";
            std::vector<const BiffRecord*> rows;
            std::size_t i = blockStart;
            for (; i < dbcells[b] && records[i].id == RecordType::Row; ++i)
                rows.push_back(&records[i]);
            std::size_t firstCell = i;
            for (; i < dbcells[b]; ++i)
                if (!IsCellRecord(records[i].id))
                    fault(sheet, block + "a record other than a cell among the cells");
            blockStart = dbcells[b] + 1;
            const std::size_t rgdb = (db.data.size() - 4) / 2;
            if (rows.empty()) {
                if (db.U32(0) != 0 || rgdb != 0 || firstCell != dbcells[b])
                    fault(sheet, block + "a block without ROW records must say so with dbRtrw 0");
                continue;
            }
            if (db.offset - db.U32(0) != rows.front()->offset)
                fault(sheet, block + "dbRtrw does not lead to the first ROW");
            if (rgdb != rows.size()) {
                fault(sheet,
                      block + std::to_string(rgdb) + " offsets for " + std::to_string(rows.size())
                          + " ROW records");
                continue;
            }
            const std::uint32_t firstRow = Decode(*rows.front(), layouts::ROW).at("rw");
            std::uint32_t previous = 0;
            std::size_t at = rows.front()->offset + 4 + rows.front()->data.size();
            for (std::size_t k = 0; k < rows.size(); ++k) {
                const Fields row = Decode(*rows[k], layouts::ROW);
                const std::uint32_t rw = row.at("rw");
                const std::string of = block + "row " + std::to_string(rw) + ": ";
                if (k > 0 && rw <= previous)
                    fault(sheet, of + "ROW records out of order");
                if (rw - firstRow >= 32)
                    fault(sheet, of + "more than 32 rows in one block");
                previous = rw;
                at += db.U16(4 + 2 * k);
                const auto landed = byOffset.find(at);
                if (landed == byOffset.end() || landed->second < firstCell || landed->second > dbcells[b]) {
                    fault(sheet, of + "offset leads to no record of the block");
                    continue;
                }
                const BiffRecord& cell = records[landed->second];
                const bool heightOnly =
                    row.at("colMic") == row.at("colMac") && (row.at("flags") & biff::row::fUnsynced) != 0;
                if (heightOnly) {
                    // Where its cells would be: no cell of a row at or above it may follow.
                    if (cell.id != RecordType::DBCell && Decode(cell, layouts::CELL).at("rw") <= rw)
                        fault(sheet,
                              of + "a ROW without cells, but its offset leads to a cell of row "
                                  + std::to_string(Decode(cell, layouts::CELL).at("rw")));
                    continue;
                }
                if (cell.id == RecordType::DBCell) {
                    fault(sheet, of + "offset leads to the DBCELL, not to a cell");
                    continue;
                }
                const std::uint32_t cellRow = Decode(cell, layouts::CELL).at("rw");
                if (cellRow != rw)
                    fault(sheet, of + "offset leads to a cell of row " + std::to_string(cellRow));
                else if (landed->second > firstCell
                         && Decode(records[landed->second - 1], layouts::CELL).at("rw") == rw)
                    fault(sheet, of + "offset leads past the row's first cell");
                else if (Decode(cell, layouts::CELL).at("col") != row.at("colMic"))
                    fault(sheet, of + "the first cell is not in colMic");
            }
            // Every cell of the block belongs to one of its ROW records.
            for (std::size_t c = firstCell; c < dbcells[b]; ++c) {
                const std::uint32_t rw = Decode(records[c], layouts::CELL).at("rw");
                bool listed = false;
                for (const BiffRecord* r : rows)
                    listed = listed || Decode(*r, layouts::ROW).at("rw") == rw;
                if (!listed)
                    fault(sheet, block + "a cell of row " + std::to_string(rw) + " without a ROW record");
            }
        }
    }
    return faults;
}

} // namespace fendrel::testing_support
