#pragma once

#include "Date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fendrel {

// The program's own decimal texts, read and written alike by the command line, the loan
// file and the reports: ASCII digits and '.', whatever the locale.

// A count of 10^-decimals from plain decimal notation ("250000.5" with 4 decimals is
// 2500005000): digits with at most one '.', at least one digit, at most `decimals` of them
// after the point; no sign, exponent or space. Empty for any other text, or past INT64_MAX.
std::optional<std::int64_t> ParseFixedPoint(std::string_view text, int decimals);

// The same with a leading '-' allowed ("-0.25").
std::optional<std::int64_t> ParseSignedFixedPoint(std::string_view text, int decimals);

// A count of 10^-decimals as a decimal text: '-' when negative, the whole part, then the
// fraction without the trailing zeros past `minDecimals` ("7", "6.125", "250000.00").
std::string FixedPointText(std::int64_t value, int decimals, int minDecimals = 0);

struct YearMonth {
    int year = 0;  // 1..9999
    int month = 0; // 1..12
    friend bool operator==(const YearMonth&, const YearMonth&) = default;
};

// "YYYY-MM": four digits of a year from 0001, '-', two digits of a month 01..12.
std::optional<YearMonth> ParseYearMonth(std::string_view text);

// "YYYY-MM", the year in at least four digits.
std::string YearMonthText(int year, int month);

// "YYYY-MM-DD": a month as ParseYearMonth reads it, '-', two digits of a day that month has.
std::optional<Date> ParseIsoDate(std::string_view text);

// "YYYY-MM-DD", the year in at least four digits.
std::string IsoDateText(const Date& date);

} // namespace fendrel
