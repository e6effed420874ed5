#include "DecimalText.h"

#include <limits>

namespace fendrel {
namespace {

bool AllDigits(std::string_view text) { return text.find_first_not_of("0123456789") == text.npos; }

// The value of a run of digits within [0, high], if it is one.
std::optional<int> SmallNumber(std::string_view digits, int high)
{
    if (digits.empty() || !AllDigits(digits))
        return std::nullopt;
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value <= high ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<std::int64_t> ParseFixedPoint(std::string_view text, int decimals)
{
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == text.npos ? std::string_view {} : text.substr(point + 1);
    if ((whole.empty() && fraction.empty()) || !AllDigits(whole) || !AllDigits(fraction)
        || fraction.size() > static_cast<std::size_t>(decimals))
        return std::nullopt;
    std::int64_t value = 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const auto append = [&value](int digit) {
        if (value > (kMax - digit) / 10)
            return false;
        value = value * 10 + digit;
        return true;
    };
    for (const char c : whole)
        if (!append(c - '0'))
            return std::nullopt;
    for (std::size_t i = 0; i < static_cast<std::size_t>(decimals); ++i)
        if (!append(i < fraction.size() ? fraction[i] - '0' : 0))
            return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseSignedFixedPoint(std::string_view text, int decimals)
{
    const bool negative = text.starts_with('-');
    const auto magnitude = ParseFixedPoint(negative ? text.substr(1) : text, decimals);
    if (!magnitude)
        return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

std::string FixedPointText(std::int64_t value, int decimals, int minDecimals)
{
    // The magnitude as unsigned, so that the most negative count has one too.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    const auto places = static_cast<std::size_t>(decimals);
    if (digits.size() <= places)
        digits.insert(0, places + 1 - digits.size(), '0');
    std::string fraction = digits.substr(digits.size() - places);
    while (fraction.size() > static_cast<std::size_t>(minDecimals) && fraction.back() == '0')
        fraction.pop_back();
    std::string text = (value < 0 ? "-" : "") + digits.substr(0, digits.size() - places);
    return fraction.empty() ? text : text + "." + fraction;
}

std::optional<YearMonth> ParseYearMonth(std::string_view text)
{
    if (text.size() != 7 || text[4] != '-')
        return std::nullopt;
    const auto year = SmallNumber(text.substr(0, 4), 9999);
    const auto month = SmallNumber(text.substr(5, 2), 12);
    if (!year || !month || *year < 1 || *month < 1)
        return std::nullopt;
    return YearMonth {*year, *month};
}

std::string YearMonthText(int year, int month)
{
    std::string text = std::to_string(year);
    text.insert(0, text.size() < 4 ? 4 - text.size() : 0, '0');
    return text + (month < 10 ? "-0" : "-") + std::to_string(month);
}

std::optional<Date> ParseIsoDate(std::string_view text)
{
    if (text.size() != 10 || text[7] != '-')
        return std::nullopt;
    const auto month = ParseYearMonth(text.substr(0, 7));
    const auto day = SmallNumber(text.substr(8), 31);
    if (!month || !day)
        return std::nullopt;
    const Date date {month->year, month->month, *day};
    return IsValidDate(date) ? std::optional<Date>(date) : std::nullopt;
}

std::string IsoDateText(const Date& date)
{
    return YearMonthText(date.year, date.month) + (date.day < 10 ? "-0" : "-") + std::to_string(date.day);
}

} // namespace fendrel
