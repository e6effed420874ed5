#include "EscapedText.h"

#include <utility>
#include <vector>

namespace fendrel {
namespace {

// The length of the UTF-8 sequence that starts `text`, 0 when it is not a well-formed one
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

// Visits the text as the pieces it is shown in: a printable character as it stands, a
// control character or a byte that is not UTF-8 as its escape.
template <typename Piece>
void VisitShown(std::string_view text, Piece&& piece)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const auto hex = [](unsigned char byte) {
        return std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
    };
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r' || c == '\t') {
            piece(c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t");
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            piece(hex(byte));
            ++i;
        } else if (byte < 0x80) {
            piece(std::string(1, c));
            ++i;
        } else if (const std::size_t length = Utf8SequenceLength(text.substr(i)); length == 0) {
            piece(hex(byte));
            ++i;
        } else if (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            piece(hex(byte) + hex(static_cast<unsigned char>(text[i + 1]))); // C1 controls
            i += 2;
        } else {
            piece(std::string(text.substr(i, length)));
            i += length;
        }
    }
}

std::size_t CodePoints(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace

std::string EscapeControlCharacters(std::string_view text)
{
    std::string shown;
    VisitShown(text, [&](const std::string& piece) { shown += piece; });
    return shown;
}

std::string EchoedValue(std::string_view text)
{
    constexpr std::size_t kLongest = 60;
    // The pieces shown, each with the characters it takes; an escape is never split.
    std::vector<std::pair<std::string, std::size_t>> pieces;
    std::size_t characters = 0;
    bool cut = false;
    VisitShown(text, [&](const std::string& piece) {
        const std::size_t more = CodePoints(piece);
        if (cut || characters + more > kLongest) {
            cut = true;
            return;
        }
        pieces.emplace_back(piece, more);
        characters += more;
    });
    // The ellipsis takes the place of what it follows, so the echo stays within 60.
    while (cut && characters + 1 > kLongest && !pieces.empty()) {
        characters -= pieces.back().second;
        pieces.pop_back();
    }
    std::string shown;
    for (const auto& piece : pieces)
        shown += piece.first;
    return cut ? shown + "\u2026" : shown;
}

} // namespace fendrel
