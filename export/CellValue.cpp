/*
 * Turns a CellValue's variant into the type, number and text a writer needs: each public method
 * visits the variant and picks a branch at compile time by the held type, and three local helpers
 * give the text of floats, currency and dates.
 */
#include "CellValue.h"

#include "DecimalText.h"
#include "TextConversion.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace fendrel {
namespace {

// Shortest text that reads back as the same value; "." whatever the C locale says.
template <typename Float>
std::string FloatText(Float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Exact: the count is an integer, so no binary rounding enters the text.
std::string CurrencyText(std::int64_t tenThousandths) { return FixedPointText(tenThousandths, 4); }

// Civil date from a day count relative to 1970-01-01 (proleptic Gregorian).
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    // Subtracting 146096 first makes the division round down for negative counts, since C++
    // integer division truncates toward zero.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // The count runs from March, so mp 0 is March and mp 10 and 11 are January and February; the
    // next line moves those two into the following year.
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

std::string DateText(double days)
{
    // Counts that are not finite or lie beyond three million days are written as plain numbers
    // instead of a date.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return FloatText(days);
    constexpr std::int64_t kDaysFrom1899To1970 = 25569;
    const double whole = std::floor(days);
    auto seconds = static_cast<std::int64_t>(std::llround((days - whole) * 86400.0));
    auto day = static_cast<std::int64_t>(whole);
    // A fraction that rounds to a whole day becomes the next day's midnight: 0.999999 gives 86400
    // seconds, so no 24:00:00 is written.
    if (seconds == 86400)
        ++day, seconds = 0;
    std::int64_t year = 0;
    unsigned month = 0, dayOfMonth = 0;
    // Example: 25569.5 gives day 25569 and 43200 seconds; 25569 - 25569 = 0 is 1970-01-01, so the
    // text is 1970-01-01 12:00:00.
    CivilFromDays(day - kDaysFrom1899To1970, year, month, dayOfMonth);
    char buffer[48];
    int length = std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u", static_cast<long long>(year), month,
                               dayOfMonth);
    if (seconds != 0)
        length += std::snprintf(buffer + length, sizeof buffer - length, " %02d:%02d:%02d",
                                static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                                static_cast<int>(seconds % 60));
    return std::string(buffer, static_cast<std::size_t>(length));
}

} // namespace

TvteCellDataType CellValue::GetCellDataType() const
{
    return std::visit([](const auto& v) { return DataTypeOf<std::decay_t<decltype(v)>>(); }, data_);
}

double CellValue::AsNumber() const
{
    // Only the number kinds give a value; a date, a bool or any text gives 0.
    return std::visit([](const auto& v) { return NumberOf(v); }, data_);
}

std::string CellValue::AsText() const
{
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // bool is tested before the last branch, which would print it as 1 or 0; that branch
            // casts to long long, so an 8-bit value prints as digits, not as a character.
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, std::u16string>)
                return Utf16ToUtf8(v);
            else if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, CellNull>)
                return {};
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, CellCurrency>)
                return CurrencyText(v.TenThousandths);
            else if constexpr (std::is_same_v<T, CellDate>)
                return DateText(v.Days);
            else if constexpr (std::is_floating_point_v<T>)
                return FloatText(v);
            else
                return std::to_string(static_cast<long long>(v));
        },
        data_);
}

} // namespace fendrel
