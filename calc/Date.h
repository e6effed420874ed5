#pragma once

#include <compare>

namespace fendrel {

// A calendar day of the proleptic Gregorian calendar. The inputs accept
// 0001-01-01 to 4637-11-25; the engine adds at most 600 months to that.
struct Date {
    int year = 1;
    int month = 1; // 1..12
    int day = 1;   // 1..DaysInMonth(year, month)

    friend auto operator<=>(const Date&, const Date&) = default;
};

inline constexpr Date kMinStartDate {1, 1, 1};
inline constexpr Date kMaxStartDate {4637, 11, 25};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(const Date& date);

} // namespace fendrel
