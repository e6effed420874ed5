#include "RangeStore.h"

#include <algorithm>
#include <new>

namespace fendrel {
namespace {

// Blocks double from a few ranges (a report) to a huge page, so small sheets stay small
// and big ones need few blocks and few page faults.
constexpr std::size_t kFirstBlock = 16;
constexpr std::size_t kLargeBlockBytes = LargeBlock::kHugePage;

} // namespace

void RangeStore::BlockFree::operator()(Slot* slots) const noexcept
{
    ::operator delete (static_cast<void*>(slots), std::align_val_t {alignof(Slot)});
}

RangeStore::~RangeStore() = default;

void RangeStore::AddBlock()
{
    const std::size_t blocks = smallBlocks_.size() + largeBlocks_.size();
    const std::size_t capacity = kFirstBlock << std::min<std::size_t>(blocks, 16);
    if (capacity * sizeof(Slot) >= kLargeBlockBytes / 2) {
        LargeBlock& block = largeBlocks_.emplace_back(kLargeBlockBytes);
        block_ = static_cast<Slot*>(block.data());
        capacity_ = block.size() / sizeof(Slot);
    } else {
        smallBlocks_.reserve(smallBlocks_.size() + 1); // so the push below cannot throw and leak
        void* memory = ::operator new (capacity * sizeof(Slot), std::align_val_t {alignof(Slot)});
        block_ = smallBlocks_.emplace_back(static_cast<Slot*>(memory)).get();
        capacity_ = capacity;
    }
    used_ = 0;
}

void* RangeStore::Allocate()
{
    if (!free_.empty()) {
        void* slot = free_.back();
        free_.pop_back();
        return slot;
    }
    if (used_ == capacity_)
        AddBlock();
    return block_ + used_++;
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

void RangeStore::DestroyAll(const RangeList& ranges) noexcept
{
    for (TvteXLSRange* range : ranges)
        range->~TvteXLSRange();
    smallBlocks_.clear();
    largeBlocks_.clear();
    free_.clear();
    block_ = nullptr;
    used_ = capacity_ = 0;
}

} // namespace fendrel
