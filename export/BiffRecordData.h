#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace fendrel {

// The body of one BIFF record, built field by field in little-endian order.
class BiffRecordData {
public:
    BiffRecordData() = default;
    explicit BiffRecordData(std::size_t reserve) { bytes_.reserve(reserve); }

    BiffRecordData& U8(std::uint8_t v)
    {
        bytes_.push_back(v);
        return *this;
    }
    BiffRecordData& U16(std::uint16_t v) { return U8(v & 0xFF).U8(static_cast<std::uint8_t>(v >> 8)); }
    BiffRecordData& U32(std::uint32_t v)
    {
        return U16(static_cast<std::uint16_t>(v)).U16(static_cast<std::uint16_t>(v >> 16));
    }
    BiffRecordData& Double(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return U32(static_cast<std::uint32_t>(bits)).U32(static_cast<std::uint32_t>(bits >> 32));
    }
    BiffRecordData& Bytes(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
        return *this;
    }
    BiffRecordData& Zeros(std::size_t count)
    {
        bytes_.insert(bytes_.end(), count, 0);
        return *this;
    }
    // UTF-16LE code units without count or option byte.
    BiffRecordData& Chars(std::u16string_view text)
    {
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

    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace fendrel
