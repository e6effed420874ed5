#pragma once

#include "LargeBlock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace fendrel {

// The texts of a sheet's cells, packed one after another in a few large runs instead of
// one heap string per cell. The owner of a text keeps its length, in 24 bits: a text of
// kLong bytes or more has its full length stored in front of it, and the owner keeps kLong.
// A stored text keeps its address until it is released or the arena is compacted. Released texts
// are only counted; the owner compacts when they outweigh the live ones, so replacing
// texts again and again never grows the arena without bound.
class TextArena {
public:
    using Record = const char*;

    TextArena() = default;
    TextArena(TextArena&&) noexcept = default;
    TextArena& operator=(TextArena&&) noexcept = default;

    static constexpr std::uint32_t kLong = 0xFFFFFF;

    // The length its owner keeps for a text.
    static std::uint32_t ShortLength(std::string_view text)
    {
        return text.size() < kLong ? static_cast<std::uint32_t>(text.size()) : kLong;
    }
    Record Store(std::string_view text); // throws std::bad_alloc
    static std::string_view View(Record record, std::uint32_t shortLength);
    void Release(Record record, std::uint32_t shortLength) noexcept;
    // Makes room for `bytes` of texts (long ones' lengths included) without further allocation.
    void Reserve(std::size_t bytes);

    // True when released bytes are worth a compaction: more than the live ones and more
    // than a run's worth.
    bool WantsCompaction() const;
    std::size_t LiveBytes() const { return live_; }

private:
    struct Free {
        void operator()(char* p) const noexcept { ::operator delete(p); }
    };

    char* NewRun(std::size_t size);
    char* Allocate(std::size_t bytes);

    std::vector<std::unique_ptr<char, Free>> small_;
    std::vector<LargeBlock> large_;
    char* next_ = nullptr;
    std::size_t room_ = 0;     // bytes left after next_
    std::size_t runBytes_ = 0; // size of the last run; runs double up to a huge page
    std::size_t live_ = 0;
    std::size_t released_ = 0;
};

} // namespace fendrel
