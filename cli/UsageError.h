#pragma once

#include "Error.h"

namespace fendrel {

// A command line the tool cannot accept; the message names the option and what it accepts.
// The tool prints it and exits with status 2 before writing anything to standard output.
class UsageError : public Error {
public:
    using Error::Error;
};

} // namespace fendrel
