#pragma once

#include "LargeBlock.h"
#include "vteExcelTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace fendrel {

class TvteXLSRange;

// Finds a sheet's ranges by place without walking the whole list.
//
// Small normalised ranges (the cells of a report) sit in an open-addressing hash table
// keyed by their top-left cell: two of them never share that cell, because they would
// overlap. An overlap query probes every top-left cell from which a range no larger than
// the largest indexed one could reach the query. Large and unnormalised ranges are few and
// are kept in a plain list, in insertion order, and always tested one by one.
class CellRangeIndex {
public:
    void Insert(TvteXLSRange* range);
    void Erase(const TvteXLSRange* range);

    // The first inserted range whose Place equals the rectangle, or nullptr.
    TvteXLSRange* FindExact(const CellRect& rect) const;

    // Every range whose Place overlaps the rectangle by RectOverRect, in no set order.
    std::vector<TvteXLSRange*> Overlapping(const CellRect& rect) const;

    void Clear();

private:
    struct Slot {
        std::uint64_t key = 0;
        TvteXLSRange* range = nullptr; // nullptr: free slot
    };

    // All-zero slots: calloc for small tables, a LargeBlock for big ones. Fresh memory
    // arrives zeroed from the system, so growing the table writes each slot once, when it
    // is filled, not twice.
    class SlotTable {
    public:
        SlotTable() = default;
        explicit SlotTable(std::size_t size);
        std::size_t size() const { return size_; }
        Slot& operator[](std::size_t i) { return slots_[i]; }
        const Slot& operator[](std::size_t i) const { return slots_[i]; }
        const Slot* begin() const { return slots_; }
        const Slot* end() const { return slots_ + size_; }
        void swap(SlotTable& other) noexcept;
        void clear() { SlotTable().swap(*this); }

    private:
        struct Free {
            void operator()(Slot* p) const { std::free(p); }
        };
        std::unique_ptr<Slot, Free> small_;
        LargeBlock large_;
        Slot* slots_ = nullptr;
        std::size_t size_ = 0;
    };

    static bool IsSmall(const CellRect& rect);
    static std::uint64_t KeyOf(std::int32_t top, std::int32_t left);
    std::size_t Home(std::uint64_t key) const;
    TvteXLSRange* Lookup(std::int32_t top, std::int32_t left) const;
    bool InsertSmall(TvteXLSRange* range); // false: its top-left cell is taken
    void EraseSmall(const TvteXLSRange* range);
    void Grow();
    void CollectSmall(const CellRect& rect, std::vector<TvteXLSRange*>& out) const;

    static constexpr std::size_t kNoSlot = SIZE_MAX;

    SlotTable slots_; // capacity is a power of two
    std::size_t count_ = 0;
    std::int32_t maxHeight_ = 1; // of any small range indexed so far
    std::int32_t maxWidth_ = 1;
    std::vector<TvteXLSRange*> others_;
    // The last key a lookup did not find and the free slot that ended its walk, until the
    // table changes. GetRange of a new cell looks it up, tests it for overlaps and inserts
    // it: all three would walk the same cluster of slots.
    mutable std::uint64_t missKey_ = 0;
    mutable std::size_t missSlot_ = kNoSlot;
};

} // namespace fendrel
