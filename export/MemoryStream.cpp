#include "MemoryStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace fendrel {

void MemoryStream::Free::operator()(std::uint8_t* p) const { std::free(p); }

void MemoryStream::Grow(std::size_t capacity)
{
    // Amortised growth: the writer appends millions of small records.
    capacity = std::max({capacity, 2 * capacity_, std::size_t {4096}});
    void* grown = std::realloc(data_.get(), capacity);
    if (grown == nullptr)
        throw std::bad_alloc();
    data_.release();
    data_.reset(static_cast<std::uint8_t*>(grown));
    capacity_ = capacity;
}

void MemoryStream::Write(const void* data, std::size_t size)
{
    if (size == 0)
        return;
    const std::size_t end = position_ + size;
    if (end > capacity_)
        Grow(end);
    if (position_ > size_) // a seek past the end leaves a gap of zero bytes
        std::memset(data_.get() + size_, 0, position_ - size_);
    std::memcpy(data_.get() + position_, data, size);
    position_ = end;
    size_ = std::max(size_, end);
}

void MemoryStream::Clear()
{
    size_ = 0;
    position_ = 0;
}

} // namespace fendrel
