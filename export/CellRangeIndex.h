#pragma once

#include "LargeBlock.h"
#include "RangeStore.h"
#include "vteExcelTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace fendrel {

// Finds a sheet's ranges by place without walking the whole list. Ranges are named by
// their numbers in the sheet's RangeStore, which the index reads their places from.
//
// Small normalised ranges (the cells of a report) sit in an open-addressing hash table
// keyed by their top-left cell: two of them never share that cell, because they would
// overlap. A slot holds only the range's number, 4 bytes a cell; the key is read from the
// range, and growing the table walks the store in order rather than the old table at
// random. An overlap query probes every top-left cell from which a range no larger than
// the largest indexed one could reach the query. Large and unnormalised ranges are few and
// are kept in a plain list, in insertion order, and always tested one by one.
class CellRangeIndex {
public:
    using Number = RangeStore::Number;
    static constexpr Number kNone = UINT32_MAX;

    explicit CellRangeIndex(const RangeStore& store)
        : store_(store)
    { }

    // Makes room for one more range, so that the Insert that follows cannot fail.
    void PrepareInsert();
    void Insert(Number range) noexcept;
    void Erase(Number range);

    // The first inserted range whose Place equals the rectangle, or kNone.
    Number FindExact(const CellRect& rect) const;

    // Every range whose Place overlaps the rectangle by RectOverRect, in no set order.
    std::vector<Number> Overlapping(const CellRect& rect) const;

    void Clear();

private:
    // The range's number + 1 in the low bits (0: free slot), eight bits of its key above.
    using Slot = std::uint32_t;
    static constexpr unsigned kNumberBits = 24;
    static constexpr Slot kNumberMask = (Slot {1} << kNumberBits) - 1;
    static constexpr std::uint32_t kTagMask = 255;
    static_assert(RangeStore::kMaxRanges <= kNumberMask);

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
    static Number NumberOf(Slot slot) { return (slot & kNumberMask) - 1; }
    static std::uint32_t TagOf(std::uint64_t key);
    static Slot MakeSlot(Number range, std::uint64_t key);
    const CellRect& PlaceOf(Slot slot) const { return store_.At(NumberOf(slot)).Place(); }
    std::size_t Home(std::uint64_t key) const;
    std::size_t HomeOf(Slot slot) const;
    Number Lookup(std::int32_t top, std::int32_t left) const;
    bool InsertSmall(Number range); // false: its top-left cell is taken
    void EraseSmall(Number range);
    void Grow(std::size_t capacity);
    void CollectSmall(const CellRect& rect, std::vector<Number>& out) const;

    static constexpr std::size_t kNoSlot = SIZE_MAX;

    const RangeStore& store_;
    SlotTable slots_; // capacity is a power of two
    std::size_t count_ = 0;
    std::size_t smallOthers_ = 0; // small ranges in others_: their cells were taken
    std::int32_t maxHeight_ = 1;  // of any small range indexed so far
    std::int32_t maxWidth_ = 1;
    std::vector<Number> others_;
    // The last key a lookup did not find and the free slot that ended its walk, until the
    // table changes. GetRange of a new cell looks it up, tests it for overlaps and inserts
    // it: all three would walk the same cluster of slots.
    mutable std::uint64_t missKey_ = 0;
    mutable std::size_t missSlot_ = kNoSlot;
};

} // namespace fendrel
