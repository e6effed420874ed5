#pragma once

#include "AmortizationSchedule.h"
#include "Date.h"
#include "MoneyUnit.h"
#include "RegionalSettings.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace fendrel {

// x rounded to double, times 10 000 in extended precision, rounded to the nearest
// integer with ties to even, as an extended value, before any range check. The process
// keeps the default rounding mode, so rint rounds half to even; nearbyint would do the same
// but saves and restores the whole floating-point environment, several times slower.
inline Extended CurrencyUnits(Extended x)
{
    const double rounded = static_cast<double>(x);
    return std::rint(static_cast<Extended>(rounded) * kMoneyUnit);
}

// The same as a fixed-point currency value with four decimals.
std::int64_t ToCurrency(Extended x);

// The whole cents that FormatMoney shows for x: ToCurrency, then half to even.
std::int64_t ShownCents(Extended x);

// Money text of a count of whole cents.
std::string FormatCents(std::int64_t cents, const RegionalSettings& settings);

// A percentage given in thousandths ("6.165%" for 6165), with three decimals in the regional
// digits and decimal separator, placed by the regional percent pattern.
std::string FormatPercentThousandths(std::int64_t thousandths, const RegionalSettings& settings);

// An annual rate as typed: at most four decimals, no trailing zeros, ASCII digits and
// point ("6.5", "7", "6.125").
std::string RateText(double percent);
// The same in the regional digits and decimal separator, placed by the regional percent
// pattern ("6.125%").
std::string FormatRatePercent(double percent, const RegionalSettings& settings);

// Money text with exactly two decimals in the regional currency format, grouping and digits.
// Cents are rounded half to even; a value whose cents come to zero never shows a minus sign.
std::string FormatMoney(Extended x, const RegionalSettings& settings);

// The same money text rounded to whole units (half to even), without the decimal separator.
std::string FormatWholeMoney(Extended x, const RegionalSettings& settings);

// "mmm yyyy": the regional abbreviated month name, one space, the four-digit year.
std::string FormatMonthYear(const Date& date, const RegionalSettings& settings);

// A plain decimal text ("-12.5", "360") in the regional digits, decimal separator and
// negative sign, so every number on screen uses one digit system. Nothing is grouped.
std::string RegionalDigits(std::string_view plain, const RegionalSettings& settings);

// Calendar month addition; a day past the end of the target month becomes its last day.
Date AddMonths(const Date& date, int months);

} // namespace fendrel
