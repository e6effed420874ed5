#pragma once

#include "LoanComparison.h"

#include <string>

namespace fendrel {

// The comparison as text: a column of captions and one column per loan, aligned by the width
// a terminal gives each text, the best value of a row followed by "*".
std::string ComparisonText(const LoanComparison& comparison);

// The comparison as RFC 4180 CSV (CRLF line ends), the same in every locale: a header
// "figure" and the loans' names, then one line per figure with plain ASCII values.
std::string ComparisonCsv(const LoanComparison& comparison);

} // namespace fendrel
