#pragma once

#include "LoanViewModel.h"

#include <string>

namespace fendrel {

// The summary lines and the visible schedule columns with the window's texts, as plain
// text in columns.
std::string TextReport(const LoanViewModel& model);

} // namespace fendrel
