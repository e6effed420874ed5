#pragma once

#include "LittleEndian.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace fendrel {

// The body of one BIFF record, built field by field in little-endian order. Most records
// are a few bytes long, so the bytes live in the object until they outgrow it.
class BiffRecordData {
public:
    BiffRecordData() = default;
    explicit BiffRecordData(std::size_t reserve) { Reserve(reserve); }
    BiffRecordData(const BiffRecordData&) = delete;
    BiffRecordData& operator=(const BiffRecordData&) = delete;

    BiffRecordData& U8(std::uint8_t v)
    {
        Reserve(size_ + 1);
        buffer_[size_++] = v;
        return *this;
    }
    BiffRecordData& U16(std::uint16_t v)
    {
        Reserve(size_ + 2);
        le::Put16(buffer_ + size_, v);
        size_ += 2;
        return *this;
    }
    BiffRecordData& U32(std::uint32_t v)
    {
        Reserve(size_ + 4);
        le::Put32(buffer_ + size_, v);
        size_ += 4;
        return *this;
    }
    BiffRecordData& Double(double v)
    {
        Reserve(size_ + 8);
        le::PutDouble(buffer_ + size_, v);
        size_ += 8;
        return *this;
    }
    BiffRecordData& Bytes(const void* data, std::size_t size)
    {
        Reserve(size_ + size);
        if (size > 0)
            std::memcpy(buffer_ + size_, data, size);
        size_ += size;
        return *this;
    }
    BiffRecordData& Zeros(std::size_t count)
    {
        Reserve(size_ + count);
        std::memset(buffer_ + size_, 0, count);
        size_ += count;
        return *this;
    }
    // UTF-16LE code units without count or option byte.
    BiffRecordData& Chars(std::u16string_view text)
    {
        Reserve(size_ + 2 * text.size());
        for (char16_t c : text)
            U16(static_cast<std::uint16_t>(c));
        return *this;
    }
    // A text field with a 16-bit count: count, option byte 1 (uncompressed), characters.
    BiffRecordData& Text16(std::u16string_view text)
    {
        return U16(static_cast<std::uint16_t>(text.size())).U8(1).Chars(text);
    }
    // The same with an 8-bit count, as FONT and BOUNDSHEET hold it.
    BiffRecordData& Text8(std::u16string_view text)
    {
        return U8(static_cast<std::uint8_t>(text.size())).U8(1).Chars(text);
    }

    const std::uint8_t* data() const { return buffer_; }
    std::size_t size() const { return size_; }

private:
    // The check stays inline; growing, which is rare, does not.
    void Reserve(std::size_t capacity)
    {
        if (capacity > capacity_)
            Grow(capacity);
    }

    [[gnu::noinline]] void Grow(std::size_t capacity)
    {
        capacity_ = std::max(capacity, 2 * capacity_);
        std::vector<std::uint8_t> grown(capacity_);
        std::memcpy(grown.data(), buffer_, size_);
        heap_ = std::move(grown);
        buffer_ = heap_.data();
    }

    std::uint8_t inline_[64];
    std::vector<std::uint8_t> heap_;
    std::uint8_t* buffer_ = inline_;
    std::size_t size_ = 0;
    std::size_t capacity_ = sizeof inline_;
};

} // namespace fendrel
