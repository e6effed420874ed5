#pragma once

#include <stdexcept>

namespace fendrel {

// The one exception type of the program: what() is exactly the sentence the user reads,
// without any source location. Front ends show it (window) or print it (CLI).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace fendrel
