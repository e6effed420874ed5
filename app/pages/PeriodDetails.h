#pragma once

#include "LoanViewModel.h"

#include <string>

namespace fendrel {

// How long the loan has run after `period` monthly payments: "1 year", "5 months",
// "2 years<br>2 months", the counts in the regional digits. Empty for a period below 1.
std::string ElapsedText(int period, const RegionalSettings& settings);

// The HTML texts of the details strip for grid row `row` (0-based): the elapsed time
// and the running sums of interest, principal and both (tax and PMI are not included).
struct PeriodDetails {
    std::string elapsed;
    std::string totalInterest;
    std::string totalPrincipal;
    std::string totalPaid;
};

// Requires 0 <= row < viewModel.rowCount().
PeriodDetails PeriodDetailsOf(const LoanViewModel& viewModel, int row);

} // namespace fendrel
