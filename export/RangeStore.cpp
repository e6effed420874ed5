/*
 * Gives a sheet's ranges storage by number. Create reuses a number from free_ or takes the next
 * one, adding a block when every slot is taken, then builds the range in place. Destroy gives back
 * the range's text, format and export data and queues its number. PrepareHoles must run before any
 * Destroy. CompactTextsIfWorthIt moves the text of each live range into a fresh arena.
 */
#include "RangeStore.h"

#include "Error.h"

#include <algorithm>
#include <new>
#include <string>
#include <type_traits>

namespace fendrel {

// No destructor runs when the blocks are freed, so a range must have nothing to clean up.
static_assert(std::is_trivially_destructible_v<TvteXLSRange>, "ranges are freed with their blocks");
static_assert(sizeof(TvteXLSRange) <= 40, "a big sheet holds hundreds of thousands of ranges");

// Must match the aligned operator new in AddBlock.
void RangeStore::Free::operator()(void* p) const noexcept
{
    ::operator delete (p, std::align_val_t {alignof(TvteXLSRange)});
}

RangeStore::~RangeStore() = default; // ranges are trivially destructible: freeing the blocks ends them

void RangeStore::AddBlock()
{
    const std::size_t b = blocks_.size();
    // Both vectors are reserved before the allocation, so the push_back and emplace_back that
    // follow cannot throw and the new memory is owned at once; a failure leaves the store
    // unchanged.
    blocks_.reserve(b + 1);
    if (b < kSmallBlocks) {
        // Small block b holds 16 << b ranges: 16, 32, …, 1024 for b = 0..6, 2032 in all, which is
        // the split Locate uses.
        const std::size_t ranges = kFirstBlock << b;
        smallBlocks_.reserve(smallBlocks_.size() + 1);
        void* memory =
            ::operator new (ranges * sizeof(TvteXLSRange), std::align_val_t {alignof(TvteXLSRange)});
        blocks_.push_back(smallBlocks_.emplace_back(memory).get());
        capacity_ += ranges;
    } else {
        largeBlocks_.reserve(largeBlocks_.size() + 1);
        blocks_.push_back(largeBlocks_.emplace_back(LargeBlock::kHugePage).data());
        capacity_ += kLargeBlockRanges;
    }
}

RangeStore::Number RangeStore::Create(TvteXLSWorksheet* worksheet, const CellRect& place)
{
    Number number = 0;
    if (!free_.empty()) {
        number = free_.back();
        free_.pop_back();
        // A reused number only comes from Destroy, so dead_ is already sized here.
        dead_[number] = false;
    } else {
        if (count_ >= kMaxRanges)
            throw Error("A sheet holds at most " + std::to_string(kMaxRanges) + " cell ranges.");
        if (count_ == capacity_)
            AddBlock();
        // dead_ grows after AddBlock but before count_ moves: if it throws, count_ is unchanged
        // and the new block is only spare capacity.
        if (holes_)
            dead_.push_back(false);
        number = count_++;
    }
    new (&At(number)) TvteXLSRange(worksheet, place);
    return number;
}

void RangeStore::PrepareHoles()
{
    if (!holes_) {
        dead_.assign(count_, false);
        holes_ = true;
    }
    // Every number could be destroyed: Destroy then never needs to allocate.
    if (free_.capacity() < count_)
        free_.reserve(std::max<std::size_t>(count_, 2 * free_.capacity()));
}

void RangeStore::Release(TvteXLSRange& range) noexcept
{
    if (range.HoldsText())
        texts_.Release(range.payload_.text, range.textLength_);
    // A range's look_ is its format number + 1, and 0 means it has none.
    if (range.look_) {
        looks_[range.look_ - 1].reset();
        freeLooks_.push_back(range.look_ - 1); // room reserved by AddAppearance
    }
    // The empty test skips hashing on a sheet without export data.
    if (!exportData_.empty())
        exportData_.erase(&range);
}

void* RangeStore::ExportData(const TvteXLSRange& range) const
{
    if (exportData_.empty())
        return nullptr;
    const auto found = exportData_.find(&range);
    return found == exportData_.end() ? nullptr : found->second;
}

void RangeStore::SetExportData(const TvteXLSRange& range, void* data)
{
    if (data)
        exportData_[&range] = data;
    else
        exportData_.erase(&range);
}

void RangeStore::Destroy(Number number) noexcept
{
    TvteXLSRange& range = At(number);
    Release(range);
    range.~TvteXLSRange();
    // Alive reads this mark, and CompactTextsIfWorthIt skips the slot.
    dead_[number] = true;
    free_.push_back(number); // room reserved by PrepareHoles
}

std::uint32_t RangeStore::AddAppearance()
{
    // The format is made before anything else changes, so a bad_alloc here leaves the store as it
    // was.
    auto look = std::make_unique<RangeAppearance>();
    if (freeLooks_.capacity() < looks_.size() + 1) // so that Release never allocates
        freeLooks_.reserve(2 * (looks_.size() + 1));
    if (!freeLooks_.empty()) {
        const std::uint32_t number = freeLooks_.back();
        freeLooks_.pop_back();
        looks_[number] = std::move(look);
        return number;
    }
    looks_.push_back(std::move(look));
    return static_cast<std::uint32_t>(looks_.size() - 1);
}

void RangeStore::CompactTextsIfWorthIt()
{
    if (!texts_.WantsCompaction())
        return;
    TextArena fresh;
    try {
        fresh.Reserve(texts_.LiveBytes()); // the moves below then cannot fail
    } catch (const std::bad_alloc&) {
        return; // the released texts simply stay a while longer
    }
    // Dead slots are skipped because Release has already given their text back.
    for (Number n = 0; n < count_; ++n) {
        TvteXLSRange& range = At(n);
        if (Alive(n) && range.HoldsText())
            range.payload_.text = fresh.Store(range.Text());
    }
    texts_ = std::move(fresh);
}

} // namespace fendrel
