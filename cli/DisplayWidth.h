#pragma once

#include <cstddef>
#include <string_view>

namespace fendrel {

// Columns a terminal gives a UTF-8 text: two for each East Asian wide or full-width character
// ("￥", "月"), none for combining marks, direction marks and other invisible format
// characters, one for every other character.
std::size_t DisplayWidth(std::string_view text);

} // namespace fendrel
