#include "MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace fendrel {

void MemoryStream::Write(const void* data, std::size_t size)
{
    if (size == 0)
        return;
    const std::size_t end = position_ + size;
    if (end > bytes_.size()) {
        // Amortised growth: the writer appends millions of small records.
        if (end > bytes_.capacity())
            bytes_.reserve(std::max(end, bytes_.capacity() * 2));
        bytes_.resize(end);
    }
    std::memcpy(bytes_.data() + position_, data, size);
    position_ = end;
}

void MemoryStream::Clear()
{
    bytes_.clear();
    position_ = 0;
}

} // namespace fendrel
