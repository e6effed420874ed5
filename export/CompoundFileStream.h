#pragma once

#include "AtomicFile.h"
#include "ByteStream.h"
#include "LargeBlock.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fendrel {

// The one stream of a compound file, written straight into its place in the file: its
// sectors come first and in order, so stream byte p lies at file offset `base` + p and no
// copy of the stream is kept in memory. Bytes gather in one 2 MiB buffer that goes out in
// one write; a patch of bytes already written (a sheet offset, an INDEX record) is written
// to the file at its offset.
//
// Write failures raise Error with the message of a file that could not be completed.
class CompoundFileStream : public ByteStream {
public:
    static constexpr std::size_t kBuffer = LargeBlock::kHugePage;

    CompoundFileStream(AtomicFile& file, std::uint64_t base);

    std::size_t Position() const override { return position_; }
    void Seek(std::size_t position) override { position_ = position; }
    void SeekEnd() override { position_ = size_; }
    void Write(const void* data, std::size_t size) override;

    std::size_t Size() const { return size_; }
    // Writes what the buffer holds; the stream is then complete in the file.
    void Flush();

private:
    void WriteToFile(std::size_t position, const void* data, std::size_t size);

    AtomicFile& file_;
    std::uint64_t base_;
    LargeBlock buffer_;
    std::size_t bufferStart_ = 0; // stream position of the buffer's first byte
    std::size_t bufferUsed_ = 0;
    std::size_t position_ = 0;
    std::size_t size_ = 0;
};

} // namespace fendrel
