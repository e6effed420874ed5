#include "RangeStore.h"

#include <algorithm>
#include <new>

namespace fendrel {
namespace {

// Blocks grow from a few ranges (a report) to this many (about 350 KiB), so small sheets
// stay small and big ones need few blocks.
constexpr std::size_t kFirstBlock = 16;
constexpr std::size_t kLargestBlock = 4096;

} // namespace

void RangeStore::BlockFree::operator()(Slot* slots) const noexcept
{
    ::operator delete(static_cast<void*>(slots), std::align_val_t{alignof(Slot)});
}

RangeStore::~RangeStore() = default;

void* RangeStore::Allocate()
{
    if (!free_.empty()) {
        void* slot = free_.back();
        free_.pop_back();
        return slot;
    }
    if (used_ == capacity_) {
        const std::size_t capacity = std::min(kLargestBlock, kFirstBlock << std::min<std::size_t>(blocks_.size(), 8));
        blocks_.reserve(blocks_.size() + 1); // so the push below cannot throw and leak
        void* memory = ::operator new(capacity * sizeof(Slot), std::align_val_t{alignof(Slot)});
        blocks_.emplace_back(static_cast<Slot*>(memory));
        used_ = 0;
        capacity_ = capacity;
    }
    return blocks_.back().get() + used_++;
}

TvteXLSRange* RangeStore::Create(TvteXLSWorksheet* worksheet, const CellRect& place)
{
    void* slot = Allocate();
    try {
        return new (slot) TvteXLSRange(worksheet, place);
    } catch (...) {
        free_.push_back(slot);
        throw;
    }
}

void RangeStore::Destroy(TvteXLSRange* range) noexcept
{
    range->~TvteXLSRange();
    try {
        free_.push_back(range);
    } catch (...) {
        // Without room in the list the slot stays unused until the sheet goes.
    }
}

void RangeStore::DestroyAll(const std::vector<TvteXLSRange*>& ranges) noexcept
{
    for (TvteXLSRange* range : ranges)
        range->~TvteXLSRange();
    blocks_.clear();
    free_.clear();
    used_ = capacity_ = 0;
}

} // namespace fendrel
