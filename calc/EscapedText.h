#pragma once

#include <string>
#include <string_view>

namespace fendrel {

// The text with control characters shown as \n, \r, \t or \xNN, and bytes that are not
// UTF-8 as \xNN, so that a name or value from a file or the command line stays on one
// line, readable, and never reaches a terminal, a spreadsheet or a window title as a
// control sequence (a NUL would cut a title short).
std::string EscapeControlCharacters(std::string_view text);

// A value quoted back in an error message: escaped as above and cut to 60 characters, the
// last of them "…" when it was longer.
std::string EchoedValue(std::string_view text);

} // namespace fendrel
