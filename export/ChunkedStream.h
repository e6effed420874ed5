#pragma once

#include "ByteStream.h"
#include "LargeBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fendrel {

// A ByteStream in memory as a list of 2 MiB chunks: it grows without copying what it
// holds, and a file is written from it one chunk per write.
class ChunkedStream : public ByteStream {
public:
    static constexpr std::size_t kChunk = LargeBlock::kHugePage;

    std::size_t Position() const override { return position_; }
    void Seek(std::size_t position) override { position_ = position; }
    void SeekEnd() override { position_ = size_; }
    void Write(const void* data, std::size_t size) override;

    std::size_t Size() const { return size_; }
    // Calls sink(data, size) for the bytes of each chunk in order.
    template <typename Sink>
    void ForEachChunk(Sink&& sink) const
    {
        for (std::size_t i = 0; i * kChunk < size_; ++i)
            sink(static_cast<const std::uint8_t*>(chunks_[i].data()), std::min(kChunk, size_ - i * kChunk));
    }

private:
    std::vector<LargeBlock> chunks_; // zero-filled, so a seek past the end leaves zeros
    std::size_t size_ = 0;
    std::size_t position_ = 0;
};

} // namespace fendrel
