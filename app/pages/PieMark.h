#pragma once

#include "RegionalSettings.h"

#include <string>

namespace fendrel {

// A pie slice's share in the pattern "##0.##%": at most two decimals, no trailing zeros,
// the regional digits and decimal separator and a literal percent sign (35.71%, 5.4%, 0%),
// whatever the C library's locale.
// `percent` is already scaled to 0..100.
std::string FormatPieMark(double percent, const RegionalSettings& settings);

// The share of `value` in `total`, in percent; 0 when the total is 0, where a loan of
// nothing would otherwise divide zero by zero.
double PercentOf(double value, double total);

} // namespace fendrel
