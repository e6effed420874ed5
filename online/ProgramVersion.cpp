#include "ProgramVersion.h"

#include <charconv>

namespace fendrel {

const char SiteBaseAddress[] = FENDREL_SITE_BASE_ADDRESS;

std::string VersionText() { return VersionText(ProgramVersion); }

std::string VersionText(double version)
{
    // to_chars never consults the locale, so a "," locale cannot leak into addresses.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, version, std::chars_format::general, 15);
    return std::string(text, result.ptr);
}

std::string UrlEncode(std::string_view text)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool escape = byte >= 0x80 || byte == ' ' || byte == '*' || byte == '#' || byte == '%'
            || byte == '<' || byte == '>';
        if (!escape) {
            encoded += c;
            continue;
        }
        encoded += '%';
        encoded += hexDigits[byte >> 4];
        encoded += hexDigits[byte & 0x0F];
    }
    return encoded;
}

} // namespace fendrel
