#pragma once

#include "LoanParameters.h"

#include <string>

namespace fendrel {

// A loan as the user keeps it: the inputs with a name and notes of the user's own. The loan
// file (export/LoanFile.h) stores exactly this.
struct LoanDocument {
    std::string name;  // may be empty
    std::string notes; // may be empty
    LoanParameters loan;

    friend bool operator==(const LoanDocument&, const LoanDocument&) = default;
};

} // namespace fendrel
