#pragma once

#include "LargeBlock.h"
#include "RangeAppearance.h"
#include "TextArena.h"
#include "TvteXLSRange.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace fendrel {

// The memory of a sheet's ranges: blocks of many ranges instead of one allocation per
// range, their texts in one arena and their formats, for the few ranges that have one.
// A range is known by its number, the order of creation: numbers index the blocks
// directly, so the sheet's index can hold 4-byte numbers instead of pointers. A range
// keeps its address until it is destroyed. Numbers of destroyed ranges are reused once
// the sheet has made ready for holes (PrepareHoles).
class RangeStore {
public:
    using Number = std::uint32_t;
    // The index keeps a number + 1 in 24 bits: a sheet holds one range fewer than an
    // Excel worksheet has cells.
    static constexpr Number kMaxRanges = (Number {1} << 24) - 1;

    RangeStore() = default;
    RangeStore(const RangeStore&) = delete;
    RangeStore& operator=(const RangeStore&) = delete;
    ~RangeStore();

    // Throws std::bad_alloc, or Error beyond kMaxRanges, with nothing changed.
    Number Create(TvteXLSWorksheet* worksheet, const CellRect& place);
    // Before the first Destroy: makes room for the marks of destroyed numbers.
    void PrepareHoles();
    void Destroy(Number number) noexcept;

    TvteXLSRange& At(Number number) const
    {
        const Location at = Locate(number);
        return reinterpret_cast<TvteXLSRange*>(blocks_[at.block])[at.offset];
    }
    // Calls f(range) for the ranges numbered 0 .. count - 1, block by block.
    template <typename F>
    void ForEachInNumberOrder(Number count, F&& f) const
    {
        Number n = 0;
        for (std::size_t b = 0; n < count; ++b) {
            auto* block = static_cast<TvteXLSRange*>(blocks_[b]);
            const std::size_t size = b < kSmallBlocks ? kFirstBlock << b : kLargeBlockRanges;
            for (std::size_t i = 0; i < size && n < count; ++i, ++n)
                f(block[i]);
        }
    }
    // Numbers handed out so far, destroyed ones included.
    Number Count() const { return count_; }
    bool Alive(Number number) const { return !holes_ || !dead_[number]; }

    TextArena& Texts() { return texts_; }
    // Moves the live texts into a fresh arena when released ones outweigh them.
    void CompactTextsIfWorthIt();

    void* ExportData(const TvteXLSRange& range) const;
    void SetExportData(const TvteXLSRange& range, void* data); // may throw std::bad_alloc

    std::uint32_t AddAppearance(); // a default format; returns its number
    RangeAppearance& Appearance(std::uint32_t number) const { return *looks_[number]; }

private:
    struct Location {
        std::size_t block, offset;
    };
    static Location Locate(Number number)
    {
        if (number < kSmallTotal) {
            const std::size_t b = std::bit_width(std::size_t {number} / kFirstBlock + 1) - 1;
            return {b, number - kFirstBlock * ((std::size_t {1} << b) - 1)};
        }
        const std::size_t m = number - kSmallTotal;
        return {kSmallBlocks + m / kLargeBlockRanges, m % kLargeBlockRanges};
    }
    void AddBlock();
    void Release(TvteXLSRange& range) noexcept;

    // Blocks double from 16 ranges (a small report) while they stay heap-sized; after that
    // every block is one huge page.
    static constexpr std::size_t kFirstBlock = 16;
    static constexpr std::size_t kSmallBlocks = 7;
    static constexpr std::size_t kSmallTotal = kFirstBlock * ((std::size_t {1} << kSmallBlocks) - 1);
    static constexpr std::size_t kLargeBlockRanges = LargeBlock::kHugePage / sizeof(TvteXLSRange);
    static_assert((kFirstBlock << (kSmallBlocks - 1)) * sizeof(TvteXLSRange) <= LargeBlock::kFromHeapAtMost);

    struct Free {
        void operator()(void* p) const noexcept;
    };

    std::vector<void*> blocks_; // the first range of each block
    std::vector<std::unique_ptr<void, Free>> smallBlocks_;
    std::vector<LargeBlock> largeBlocks_;
    Number count_ = 0;
    std::size_t capacity_ = 0; // ranges the blocks hold
    bool holes_ = false;       // set by PrepareHoles
    std::vector<bool> dead_;   // by number, from PrepareHoles on
    std::vector<Number> free_; // destroyed numbers, reused first
    TextArena texts_;
    std::vector<std::unique_ptr<RangeAppearance>> looks_;
    std::unordered_map<const TvteXLSRange*, void*> exportData_; // only the non-null ones
    std::vector<std::uint32_t> freeLooks_;
};

} // namespace fendrel
