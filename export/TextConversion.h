#pragma once

#include <string>
#include <string_view>

namespace fendrel {

// The workbook model's 8-bit text is UTF-8. Invalid input sequences become U+FFFD,
// so a conversion never fails and never reads past the end.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// The first `maxChars` characters (code points) of a UTF-8 text; never cuts a sequence.
std::string Utf8Left(std::string_view text, std::size_t maxChars);

// Removes leading and trailing characters at or below the space (control characters too).
std::string TrimText(std::string_view text);

} // namespace fendrel
