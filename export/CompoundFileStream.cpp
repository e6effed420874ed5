/*
 * Writes the compound file's stream into the file at base_ plus its position. Bytes that come in
 * order gather in one buffer, while patches of earlier bytes go straight to the file.
 */
#include "CompoundFileStream.h"

#include "CompoundFileWriter.h"

#include <algorithm>
#include <cstring>

namespace fendrel {

CompoundFileStream::CompoundFileStream(AtomicFile& file, std::uint64_t base)
    : file_(file)
    , base_(base)
    , buffer_(kBuffer)
{ }

void CompoundFileStream::WriteToFile(std::size_t position, const void* data, std::size_t size)
{
    try {
        file_.WriteAt(base_ + position, data, size);
    } catch (const FileError& e) {
        // FailToComplete throws, so a failed write never returns here.
        CompoundFileWriter::FailToComplete(e, file_.path());
    }
}

void CompoundFileStream::Flush()
{
    if (bufferUsed_ > 0)
        WriteToFile(bufferStart_, buffer_.data(), bufferUsed_);
    // The next buffer begins where this one ended.
    bufferStart_ += bufferUsed_;
    bufferUsed_ = 0;
}

void CompoundFileStream::Write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        std::size_t piece = 0;
        if (position_ < bufferStart_) {
            // Bytes already in the file: patched there.
            piece = std::min(size, bufferStart_ - position_);
            WriteToFile(position_, bytes, piece);
        } else {
            // A new buffer starts when the position jumps past the buffered bytes or the buffer is
            // full; a position inside the buffered bytes overwrites them in memory.
            if (position_ > bufferStart_ + bufferUsed_ || position_ == bufferStart_ + kBuffer) {
                Flush(); // the buffer goes out whole; a gap stays a hole that reads as zeros
                bufferStart_ = position_;
            }
            const std::size_t offset = position_ - bufferStart_;
            piece = std::min(size, kBuffer - offset);
            std::memcpy(static_cast<std::uint8_t*>(buffer_.data()) + offset, bytes, piece);
            bufferUsed_ = std::max(bufferUsed_, offset + piece);
        }
        bytes += piece;
        position_ += piece;
        size -= piece;
    }
    // size_ is the furthest byte reached, holes included.
    size_ = std::max(size_, position_);
}

} // namespace fendrel
