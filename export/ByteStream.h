#pragma once

#include <cstddef>

namespace fendrel {

// A byte stream that can be written and repositioned, as the BIFF writer needs it: records
// are appended, and a few fields written earlier (sheet offsets, the INDEX record) are
// patched once their values are known.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    virtual std::size_t Position() const = 0;
    // Moving past the end is allowed; the gap reads as zero bytes once written over.
    virtual void Seek(std::size_t position) = 0;
    virtual void SeekEnd() = 0;
    // Writes at the current position, overwriting or extending, and moves past the bytes.
    virtual void Write(const void* data, std::size_t size) = 0;
};

} // namespace fendrel
