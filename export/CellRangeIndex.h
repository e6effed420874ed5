#pragma once

#include "LargeBlock.h"
#include "RangeStore.h"
#include "vteExcelTypes.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace fendrel {

// Finds a sheet's ranges by place without walking the whole list. Ranges are named by
// their numbers in the sheet's RangeStore, which the index reads their places from.
//
// Small normalised ranges (the cells of a report) are filed by their top-left cell: two of
// them never share it, because they would overlap. Each top row keeps its ranges as
// (left column, number) pairs sorted by column, in one shared pool; a row's run grows in
// place while it is the last one, so a sheet filled row by row appends and never searches.
// Rows 0 to kDirectRows - 1 are found by position, any other row through a map. An overlap
// query reads the rows from which a range no larger than the largest indexed one could
// reach the query. Large and unnormalised ranges are few and are kept in a plain list, in
// insertion order, and always tested one by one.
class CellRangeIndex {
public:
    using Number = RangeStore::Number;
    static constexpr Number kNone = UINT32_MAX;

    explicit CellRangeIndex(const RangeStore& store)
        : store_(store)
    { }

    // Makes room for a range at `place`, so that the Insert that follows cannot fail.
    void PrepareInsert(const CellRect& place);
    void Insert(Number range) noexcept;
    void Erase(Number range) noexcept;

    // The first inserted range whose Place equals the rectangle, or kNone.
    Number FindExact(const CellRect& rect) const;

    // Every range whose Place overlaps the rectangle by RectOverRect, in no set order.
    std::vector<Number> Overlapping(const CellRect& rect) const;

    void Clear();

private:
    struct Entry {
        std::int32_t left;
        Number number;
    };
    struct Row {
        std::uint32_t start = 0; // of its run in entries_
        std::uint32_t count = 0;
        std::uint32_t capacity = 0;
    };
    static constexpr std::int32_t kDirectRows = 1 << 18;

    static bool IsSmall(const CellRect& rect);
    const CellRect& PlaceOf(Number range) const { return store_.At(range).Place(); }
    const Row* FindRow(std::int32_t top) const;
    Row& RowFor(std::int32_t top); // makes an empty one when there is none; throws
    const Entry* Find(const Row& row, std::int32_t left) const;
    Number Lookup(std::int32_t top, std::int32_t left) const;
    // Room for one more entry in the row, moving its run to the pool's end when it is full.
    void MakeRoom(Row& row);
    void Compact();
    bool InsertSmall(Number range) noexcept; // false: its top-left cell is taken
    bool EraseSmall(Number range) noexcept;  // false: not filed by its top-left cell
    // The row's ranges that begin in columns firstLeft .. right and overlap the rectangle.
    void CollectRow(const Row& row, std::int64_t firstLeft, std::int64_t right, const CellRect& rect,
                    std::vector<Number>& out) const;
    void CollectSmall(const CellRect& rect, std::vector<Number>& out) const;

    const RangeStore& store_;
    LargeArray<Row> rows_; // rows 0 .. size - 1 of those below kDirectRows
    std::unordered_map<std::int32_t, Row> farRows_;
    LargeArray<Entry> entries_;
    std::size_t count_ = 0;      // small ranges filed
    std::size_t abandoned_ = 0;  // pool entries left behind by moved runs
    std::int32_t maxHeight_ = 1; // of any small range indexed so far
    std::int32_t maxWidth_ = 1;
    std::vector<Number> others_;
};

} // namespace fendrel
