/*
 * Converts between the model's UTF-8 and UTF-16 one code point at a time through DecodeUtf8 and
 * AppendUtf8, and turns malformed sequences and lone surrogates into U+FFFD. It also cuts UTF-8
 * text at a code point boundary and trims blank bytes from both ends.
 */
#include "TextConversion.h"

namespace fendrel {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Encodes a code point in 1 to 4 bytes. For example, U+00E9 gives C3 A9, from 0xC0 | 3 and 0x80 |
// 0x29.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one code point at `pos` and advances it; malformed input yields U+FFFD
// and consumes one byte (overlongs, surrogates and values past U+10FFFF are malformed).
char32_t DecodeUtf8(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // The high bits of the lead byte give the sequence length and its low bits the first payload
    // bits; minimum is the smallest value that needs that length.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // A sequence cut off by the end of the text gives U+FFFD and consumes only its lead byte.
    if (pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // For example, C0 80 decodes to 0, which is below 0x80, so it gives U+FFFD; the lone 80 byte
    // then gives a second one. Leads F5 to F7 pass the length test but decode past U+10FFFF.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return c;
}

} // namespace

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and ++i consumes the low unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // UTF-16 never needs more units than the UTF-8 text has bytes, so this reserve covers the
    // whole output.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = DecodeUtf8(text, pos);
        // For 0x1F600, 0xF600 remains after subtracting 0x10000: its top ten bits (0x3D) give D83D
        // and its bottom ten bits (0x200) give DE00.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf8Left(std::string_view text, std::size_t maxChars)
{
    std::size_t pos = 0;
    // Each malformed byte counts as one character, because DecodeUtf8 consumes it alone; maxChars
    // 0 gives an empty text.
    for (std::size_t chars = 0; chars < maxChars && pos < text.size(); ++chars)
        DecodeUtf8(text, pos);
    return std::string(text.substr(0, pos));
}

std::string TrimText(std::string_view text)
{
    // Comparing as unsigned char keeps bytes 0x80 and above, which make up multibyte UTF-8
    // characters, from counting as blank.
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

} // namespace fendrel
