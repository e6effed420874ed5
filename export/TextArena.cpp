#include "TextArena.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace fendrel {
namespace {

constexpr std::size_t kFirstRun = 4096;
constexpr std::size_t kLengthBytes = sizeof(std::uint32_t);

} // namespace

char* TextArena::NewRun(std::size_t size)
{
    if (size >= LargeBlock::kHugePage) {
        large_.reserve(large_.size() + 1);
        return static_cast<char*>(large_.emplace_back(size).data());
    }
    small_.reserve(small_.size() + 1);
    return small_.emplace_back(static_cast<char*>(::operator new(size))).get();
}

void TextArena::Reserve(std::size_t bytes)
{
    if (bytes <= room_)
        return;
    next_ = NewRun(bytes);
    room_ = bytes;
}

char* TextArena::Allocate(std::size_t bytes)
{
    if (bytes > room_) {
        // Runs double from a page (a report) to a huge page (a big sheet); a text longer
        // than that gets a run of its own, and the current run keeps its room.
        runBytes_ = std::clamp(runBytes_ * 2, kFirstRun, LargeBlock::kHugePage);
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
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    char* record = Allocate(kLengthBytes + text.size());
    const auto length = static_cast<std::uint32_t>(text.size());
    std::memcpy(record, &length, kLengthBytes);
    if (!text.empty())
        std::memcpy(record + kLengthBytes, text.data(), text.size());
    live_ += kLengthBytes + text.size();
    return record;
}

std::string_view TextArena::View(Record record)
{
    std::uint32_t length = 0;
    std::memcpy(&length, record, kLengthBytes);
    return {record + kLengthBytes, length};
}

void TextArena::Release(Record record) noexcept
{
    const std::size_t bytes = kLengthBytes + View(record).size();
    live_ -= bytes;
    released_ += bytes;
}

bool TextArena::WantsCompaction() const { return released_ > live_ && released_ > LargeBlock::kHugePage; }

} // namespace fendrel
