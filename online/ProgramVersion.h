#pragma once

#include <string>
#include <string_view>

namespace fendrel {

// The application's own version; the update check and the web panes compare against it.
inline constexpr float ProgramVersion = 1.0f;

// The product web site: scheme and host, no trailing slash. Fixed at build time
// (CMake cache variable FENDREL_SITE_BASE_ADDRESS).
extern const char SiteBaseAddress[];

// ProgramVersion as the shortest text of at most 15 significant digits, always with "."
// as the decimal separator and without a point when integral: 1.0 gives "1".
std::string VersionText();
std::string VersionText(double version);

// Escapes space, '*', '#', '%', '<', '>' and every byte of 0x80 or more as "%XX" with
// upper-case hex digits; everything else, including '/', '?' and '&', passes unchanged.
std::string UrlEncode(std::string_view text);

} // namespace fendrel
