/*
 * Copies each write into fixed chunks, first adding zero-filled ones until they reach the write's
 * end.
 */
#include "ChunkedStream.h"

#include <algorithm>
#include <cstring>

namespace fendrel {

void ChunkedStream::Write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const std::size_t end = position_ + size;
    while (chunks_.size() * kChunk < end)
        chunks_.emplace_back(kChunk);
    while (size > 0) {
        // A write that crosses a chunk boundary splits: 30 bytes starting 10 before a chunk's end
        // go as 10, then 20.
        const std::size_t offset = position_ % kChunk;
        const std::size_t piece = std::min(size, kChunk - offset);
        std::memcpy(static_cast<std::uint8_t*>(chunks_[position_ / kChunk].data()) + offset, bytes, piece);
        bytes += piece;
        position_ += piece;
        size -= piece;
    }
    size_ = std::max(size_, end);
}

} // namespace fendrel
