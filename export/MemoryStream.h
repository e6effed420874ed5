#pragma once

#include "ByteStream.h"

#include <cstdint>
#include <vector>

namespace fendrel {

// A ByteStream kept in memory: the test double of a file and the buffer behind the
// compound file's single stream.
class MemoryStream : public ByteStream {
public:
    std::size_t Position() const override { return position_; }
    void Seek(std::size_t position) override { position_ = position; }
    void SeekEnd() override { position_ = bytes_.size(); }
    void Write(const void* data, std::size_t size) override;

    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    void Clear();

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace fendrel
