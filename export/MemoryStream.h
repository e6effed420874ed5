#pragma once

#include "ByteStream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fendrel {

// A ByteStream kept in memory: the test double of a file and the buffer behind the
// compound file's single stream.
class MemoryStream : public ByteStream {
public:
    std::size_t Position() const override { return position_; }
    void Seek(std::size_t position) override { position_ = position; }
    void SeekEnd() override { position_ = size_; }
    void Write(const void* data, std::size_t size) override;

    std::size_t Size() const { return size_; }
    const std::uint8_t* Data() const { return data_.get(); }
    std::vector<std::uint8_t> Bytes() const { return {data_.get(), data_.get() + size_}; }
    void Clear();

private:
    void Grow(std::size_t capacity);

    struct Free {
        void operator()(std::uint8_t* p) const;
    };

    // Not a vector: growing it would zero bytes that are about to be written anyway, and
    // realloc can move a large block by remapping it instead of copying.
    std::unique_ptr<std::uint8_t, Free> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t position_ = 0;
};

} // namespace fendrel
