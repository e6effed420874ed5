#pragma once

#include "AmortizationSchedule.h"

#include <string>

namespace fendrel {

// The schedule as RFC 4180 CSV (CRLF line ends), the same in every locale: dates as
// YYYY-MM-DD, money as plain digits with '.' and two decimals, rounded as the screen rounds.
// The last column, `extra`, is always there (0.00 without extra payments).
std::string CsvReport(const AmortizationSchedule& schedule);

} // namespace fendrel
