#pragma once

#include <string>
#include <string_view>

namespace fendrel {

// The text with control characters shown as \n, \r, \t or \xNN, and bytes that are not
// UTF-8 as \xNN, so that an echoed value keeps a message on one line, readable, and never
// reaches the terminal as a control sequence.
std::string EscapeControlCharacters(std::string_view text);

// A value quoted back in an error message: escaped as above and cut to 60 characters, the
// last of them "…" when it was longer.
std::string EchoedValue(std::string_view text);

} // namespace fendrel
