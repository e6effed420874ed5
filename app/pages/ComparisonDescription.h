#pragma once

#include "LoanComparison.h"
#include "RegionalSettings.h"

#include <string>

namespace fendrel {

// What a screen reader hears of the balance comparison chart, in the texts the table shows:
// each loan's name, the balance its line starts from and the month it is paid off, e.g.
// "Loan 1 from $250,000.00, paid off in Jan 2057; Offer B from $200,000.00, paid off in
// Mar 2047".
std::string BalanceComparisonDescription(const LoanComparison& comparison, const RegionalSettings& settings);

} // namespace fendrel
