#include "DisplayFormat.h"

#include "Error.h"

#include <cmath>
#include <string_view>

namespace fendrel {
namespace {

using Wide = unsigned __int128;

// Ten-thousandths of x as an integral extended value, before any range check.
Extended CurrencyUnits(Extended x)
{
    const double rounded = static_cast<double>(x);
    return std::nearbyint(static_cast<Extended>(rounded) * 10000);
}

// |units| / 100 rounded to whole cents, ties to even.
Wide RoundedCents(Extended units)
{
    const Extended magnitude = std::fabs(units);
    if (!(magnitude < 0x1p126L))
        throw Error("The amount is too large to show.");
    const Wide whole = static_cast<Wide>(magnitude);
    Wide cents = whole / 100;
    const unsigned remainder = static_cast<unsigned>(whole % 100);
    if (remainder > 50 || (remainder == 50 && cents % 2 == 1))
        ++cents;
    return cents;
}

// Digits of the cents count with the regional separators: "1,944.75".
std::string NumberText(Wide cents, const RegionalSettings& settings)
{
    char digits[48];
    char* begin = digits + sizeof digits;
    Wide rest = cents;
    do {
        *--begin = static_cast<char>('0' + static_cast<unsigned>(rest % 10));
        rest /= 10;
    } while (rest != 0);
    while (digits + sizeof digits - begin < 3)
        *--begin = '0';
    const std::string_view all(begin, static_cast<std::size_t>(digits + sizeof digits - begin));
    const std::string_view whole = all.substr(0, all.size() - 2);

    std::string text;
    text.reserve(all.size() + (whole.size() / 3) * settings.thousandSeparator.size()
                 + settings.decimalSeparator.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i != 0 && (whole.size() - i) % 3 == 0)
            text += settings.thousandSeparator;
        text += whole[i];
    }
    text += settings.decimalSeparator;
    text += all.substr(all.size() - 2);
    return text;
}

// S stands for the symbol, N for the number; the rest is copied as it stands.
constexpr std::string_view kPositivePatterns[] = {"SN", "NS", "S N", "N S"};
constexpr std::string_view kNegativePatterns[] = {
    "(SN)", "-SN", "S-N", "SN-", "(NS)", "-NS", "N-S", "NS-",
    "-N S", "-S N", "N S-", "S N-", "S -N", "N- S", "(S N)", "(N S)"};

std::string_view CurrencyPattern(bool negative, const RegionalSettings& settings)
{
    if (negative) {
        const int i = settings.negativeCurrencyFormat;
        return kNegativePatterns[(i >= 0 && i < 16) ? i : 1];
    }
    const int i = settings.currencyFormat;
    return kPositivePatterns[(i >= 0 && i < 4) ? i : 0];
}

} // namespace

std::int64_t ToCurrency(Extended x)
{
    const Extended units = CurrencyUnits(x);
    if (!(units >= -0x1p63L && units < 0x1p63L))
        throw Error("The amount is too large to show.");
    return static_cast<std::int64_t>(units);
}

std::string FormatMoney(Extended x, const RegionalSettings& settings)
{
    const Extended units = CurrencyUnits(x);
    const Wide cents = RoundedCents(units);
    const bool negative = units < 0 && cents != 0;
    const std::string number = NumberText(cents, settings);
    const std::string_view pattern = CurrencyPattern(negative, settings);

    std::string text;
    text.reserve(number.size() + settings.currencySymbol.size() + pattern.size());
    for (const char c : pattern) {
        if (c == 'S')
            text += settings.currencySymbol;
        else if (c == 'N')
            text += number;
        else
            text += c;
    }
    return text;
}

std::string FormatMonthYear(const Date& date, const RegionalSettings& settings)
{
    std::string text = settings.shortMonthNames.at(static_cast<std::size_t>(date.month - 1));
    text += ' ';
    const bool negative = date.year < 0;
    unsigned year = static_cast<unsigned>(negative ? -date.year : date.year);
    char digits[12];
    char* begin = digits + sizeof digits;
    do {
        *--begin = static_cast<char>('0' + year % 10);
        year /= 10;
    } while (year != 0);
    while (digits + sizeof digits - begin < 4)
        *--begin = '0';
    if (negative)
        text += '-';
    text.append(begin, digits + sizeof digits);
    return text;
}

Date AddMonths(const Date& date, int months)
{
    Date result = date;
    result.year += months / 12;
    result.month += months % 12;
    if (result.month > 12) {
        ++result.year;
        result.month -= 12;
    } else if (result.month < 1) {
        --result.year;
        result.month += 12;
    }
    const int lastDay = DaysInMonth(result.year, result.month);
    if (result.day > lastDay)
        result.day = lastDay;
    return result;
}

} // namespace fendrel
