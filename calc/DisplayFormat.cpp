#include "DisplayFormat.h"

#include "Error.h"

#include <cmath>
#include <string_view>

namespace fendrel {
namespace {

using Wide = unsigned __int128;

// Ten-thousandths of x as an integral extended value, before any range check. The process
// keeps the default rounding mode, so rint rounds half to even; nearbyint would do the same
// but saves and restores the whole floating-point environment, several times slower.
Extended CurrencyUnits(Extended x)
{
    const double rounded = static_cast<double>(x);
    return std::rint(static_cast<Extended>(rounded) * 10000);
}

// Decimal digits of a whole number of cents, at least three ("005" for five cents).
struct CentsDigits {
    char buffer[48];
    std::size_t first = sizeof buffer;

    std::string_view digits() const { return {buffer + first, sizeof buffer - first}; }
    bool isZero() const { return digits().find_first_not_of('0') == std::string_view::npos; }
};

// |units| / 100 rounded to whole cents, ties to even. Sums of a large loan can exceed 64 bits
// of ten-thousandths, hence the wide path; the common case stays in 64-bit arithmetic.
template <typename Unsigned>
void WriteCents(Unsigned units, CentsDigits& out)
{
    Unsigned cents = units / 100;
    const unsigned remainder = static_cast<unsigned>(units % 100);
    if (remainder > 50 || (remainder == 50 && cents % 2 == 1))
        ++cents;
    do {
        out.buffer[--out.first] = static_cast<char>('0' + static_cast<unsigned>(cents % 10));
        cents /= 10;
    } while (cents != 0);
    while (sizeof out.buffer - out.first < 3)
        out.buffer[--out.first] = '0';
}

CentsDigits RoundedCents(Extended units)
{
    const Extended magnitude = std::fabs(units);
    CentsDigits out;
    if (magnitude < 0x1p64L)
        WriteCents(static_cast<std::uint64_t>(magnitude), out);
    else if (magnitude < 0x1p126L)
        WriteCents(static_cast<Wide>(magnitude), out);
    else
        throw Error("The amount is too large to show.");
    return out;
}

std::size_t NumberLength(std::string_view digits, const RegionalSettings& settings)
{
    const std::size_t whole = digits.size() - 2;
    return whole + (whole - 1) / 3 * settings.thousandSeparator.size()
        + settings.decimalSeparator.size() + 2;
}

// "1,944.75": whole digits grouped by three, the decimal separator, two decimals.
char* WriteNumber(char* out, std::string_view digits, const RegionalSettings& settings)
{
    const std::size_t whole = digits.size() - 2;
    for (std::size_t i = 0; i < whole; ++i) {
        if (i != 0 && (whole - i) % 3 == 0)
            out += settings.thousandSeparator.copy(out, settings.thousandSeparator.size());
        *out++ = digits[i];
    }
    out += settings.decimalSeparator.copy(out, settings.decimalSeparator.size());
    *out++ = digits[whole];
    *out++ = digits[whole + 1];
    return out;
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
    const CentsDigits cents = RoundedCents(units);
    const std::string_view digits = cents.digits();
    const bool negative = units < 0 && !cents.isZero();
    const std::string_view pattern = CurrencyPattern(negative, settings);

    const std::size_t numberLength = NumberLength(digits, settings);
    std::size_t length = 0;
    for (const char c : pattern)
        length += c == 'S' ? settings.currencySymbol.size() : c == 'N' ? numberLength : 1;
    std::string text(length, '\0');
    char* out = text.data();
    for (const char c : pattern) {
        if (c == 'S')
            out += settings.currencySymbol.copy(out, settings.currencySymbol.size());
        else if (c == 'N')
            out = WriteNumber(out, digits, settings);
        else
            *out++ = c;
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
