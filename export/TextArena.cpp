/*
 * Gives each cell text a stable address by advancing a pointer through the current run and opening
 * a new run when the text does not fit. Store puts a 64-bit length in front of each long text, and
 * View reads that length back from just before the record. Release and WantsCompaction only keep
 * the live and released byte counts that tell the owner when to compact.
 */
#include "TextArena.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace fendrel {
namespace {

constexpr std::size_t kFirstRun = 4096;
constexpr std::size_t kLengthBytes = sizeof(std::uint64_t); // of a long text

} // namespace

char* TextArena::NewRun(std::size_t size)
{
    if (size >= LargeBlock::kHugePage) {
        large_.reserve(large_.size() + 1);
        return static_cast<char*>(large_.emplace_back(size).data());
    }
    // Reserving first means emplace_back cannot throw after operator new has taken the memory, so
    // a fresh run always has an owner.
    small_.reserve(small_.size() + 1);
    return small_.emplace_back(static_cast<char*>(::operator new(size))).get();
}

void TextArena::Reserve(std::size_t bytes)
{
    if (bytes <= room_)
        return;
    // The reserved run is exactly the size asked for and leaves runBytes_ alone, so later growth
    // still doubles from the last doubled run.
    next_ = NewRun(bytes);
    room_ = bytes;
}

char* TextArena::Allocate(std::size_t bytes)
{
    if (bytes > room_) {
        // Runs double from a page (a report) while they stay heap-sized, then are huge
        // pages (a big sheet); a text longer than that gets a run of its own, and the
        // current run keeps its room.
        runBytes_ = runBytes_ * 2 > LargeBlock::kFromHeapAtMost ? LargeBlock::kHugePage
                                                                : std::max(runBytes_ * 2, kFirstRun);
        // For example, the first growth makes runBytes_ 4096 and the next 8192; a 10,000-byte text
        // at that point gets a run of its own, while runBytes_ has still doubled.
        if (bytes > runBytes_)
            return NewRun(bytes);
        next_ = NewRun(runBytes_);
        room_ = runBytes_;
    }
    char* out = next_;
    next_ += bytes;
    room_ -= bytes;
    return out;
}

TextArena::Record TextArena::Store(std::string_view text)
{
    // The prefix starts at kLong bytes, the same bound ShortLength uses, so View can tell from the
    // owner's kLong alone that the 8 bytes before the record hold the length.
    const std::size_t prefix = text.size() >= kLong ? kLengthBytes : 0;
    char* record = Allocate(prefix + text.size()) + prefix;
    if (prefix) {
        const std::uint64_t length = text.size();
        // Copied with memcpy because texts follow one another at any byte offset, so the prefix
        // may be unaligned.
        std::memcpy(record - prefix, &length, prefix);
    }
    // On a fresh arena, Allocate(0) returns the null next_, so an empty text never reaches memcpy.
    if (!text.empty())
        std::memcpy(record, text.data(), text.size());
    live_ += prefix + text.size();
    return record;
}

std::string_view TextArena::View(Record record, std::uint32_t shortLength)
{
    if (shortLength < kLong)
        return {record, shortLength};
    std::uint64_t length = 0;
    std::memcpy(&length, record - kLengthBytes, kLengthBytes);
    return {record, static_cast<std::size_t>(length)};
}

void TextArena::Release(Record record, std::uint32_t shortLength) noexcept
{
    const std::size_t bytes = View(record, shortLength).size() + (shortLength < kLong ? 0 : kLengthBytes);
    live_ -= bytes;
    released_ += bytes;
}

bool TextArena::WantsCompaction() const { return released_ > live_ && released_ > LargeBlock::kHugePage; }

} // namespace fendrel
