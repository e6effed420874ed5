#pragma once

#include "LargeBlock.h"
#include "TvteXLSRange.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace fendrel {

// The memory of a sheet's ranges: blocks of many ranges instead of one allocation per
// range, so a sheet of half a million cells costs a few hundred allocations. A range keeps
// its address until it is destroyed; the slot of a destroyed range is reused.
// A sheet's ranges in their order.
using RangeList = std::vector<TvteXLSRange*, LargeAllocator<TvteXLSRange*>>;

class RangeStore {
public:
    RangeStore() = default;
    RangeStore(const RangeStore&) = delete;
    RangeStore& operator=(const RangeStore&) = delete;
    ~RangeStore(); // frees the blocks; the owner destroys the ranges first

    TvteXLSRange* Create(TvteXLSWorksheet* worksheet, const CellRect& place);
    // Destroys one range and keeps its slot for the next.
    void Destroy(TvteXLSRange* range) noexcept;
    // Destroys the given ranges in their order and frees every block.
    void DestroyAll(const RangeList& ranges) noexcept;

private:
    struct Slot {
        alignas(TvteXLSRange) std::byte bytes[sizeof(TvteXLSRange)];
    };
    struct BlockFree {
        void operator()(Slot* slots) const noexcept;
    };

    void* Allocate();
    void AddBlock();

    std::vector<std::unique_ptr<Slot, BlockFree>> smallBlocks_;
    std::vector<LargeBlock> largeBlocks_;
    Slot* block_ = nullptr;    // the block slots are handed out from
    std::size_t used_ = 0;     // slots handed out from it
    std::size_t capacity_ = 0; // slots it holds
    std::vector<void*> free_;  // slots of destroyed ranges
};

} // namespace fendrel
