#pragma once

#include "Refinance.h"

#include <string>
#include <vector>

namespace fendrel {

// Keeping and refinancing side by side as text: a column of captions, then "Keep current loan"
// and "Refinance" over their figures, right-aligned by the width a terminal gives each text,
// the lower of a row marked "*"; then the sentence that says whether refinancing pays for
// itself. The monthly difference and the savings read in words, as RefinanceRows gives them.
std::string RefinanceReportText(const std::vector<RefinanceRow>& rows, const std::string& sentence);

// The same as RFC 4180 CSV (CRLF line ends), the same in every locale: a header
// "figure,keep,refinance", then one line per figure with plain ASCII values (empty where a
// side has none).
std::string RefinanceReportCsv(const std::vector<RefinanceRow>& rows);

} // namespace fendrel
