#include "DisplayFormat.h"

#include "Error.h"

#include <algorithm>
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

// Decimal digits of a rounded amount: at least one whole digit, then its decimals
// ("005" for five cents, "0" for nothing in whole units).
struct RoundedDigits {
    char buffer[48];
    std::size_t first = sizeof buffer;

    std::string_view digits() const { return {buffer + first, sizeof buffer - first}; }
    bool isZero() const { return digits().find_first_not_of('0') == std::string_view::npos; }
};

// |units| ten-thousandths rounded to `Decimals` decimals, ties to even. Sums of a large loan
// can exceed 64 bits of ten-thousandths, hence the wide path; the common case stays in
// 64-bit arithmetic. The divisor is a constant so that the division stays cheap.
template <int Decimals, typename Unsigned>
void WriteRounded(Unsigned units, RoundedDigits& out)
{
    static_assert(Decimals == 0 || Decimals == 2);
    constexpr unsigned divisor = Decimals == 2 ? 100 : 10000;
    Unsigned kept = units / divisor;
    const unsigned remainder = static_cast<unsigned>(units % divisor);
    if (remainder > divisor / 2 || (remainder == divisor / 2 && kept % 2 == 1))
        ++kept;
    do {
        out.buffer[--out.first] = static_cast<char>('0' + static_cast<unsigned>(kept % 10));
        kept /= 10;
    } while (kept != 0);
    while (sizeof out.buffer - out.first < Decimals + 1)
        out.buffer[--out.first] = '0';
}

template <int Decimals>
RoundedDigits Rounded(Extended units)
{
    const Extended magnitude = std::fabs(units);
    RoundedDigits out;
    if (magnitude < 0x1p64L)
        WriteRounded<Decimals>(static_cast<std::uint64_t>(magnitude), out);
    else if (magnitude < 0x1p126L)
        WriteRounded<Decimals>(static_cast<Wide>(magnitude), out);
    else
        throw Error("The amount is too large to show.");
    return out;
}

const std::string& Digit(char digit, const RegionalSettings& settings)
{
    return settings.digits[static_cast<std::size_t>(digit - '0')];
}

// True when a group separator stands `fromPoint` whole digits left of the decimal point.
bool IsGroupBoundary(std::size_t fromPoint, const RegionalSettings& settings)
{
    const auto primary = static_cast<std::size_t>(settings.primaryGroupSize);
    const auto secondary = static_cast<std::size_t>(
        settings.secondaryGroupSize > 0 ? settings.secondaryGroupSize : settings.primaryGroupSize);
    return fromPoint == primary || (fromPoint > primary && (fromPoint - primary) % secondary == 0);
}

bool IsGrouped(std::size_t wholeDigits, const RegionalSettings& settings)
{
    if (settings.primaryGroupSize <= 0 || settings.thousandSeparator.empty())
        return false;
    const int minimum = settings.minimumGroupingDigits > 1 ? settings.minimumGroupingDigits : 1;
    return wholeDigits >= static_cast<std::size_t>(settings.primaryGroupSize + minimum);
}

// Visits the pieces of "1,944.75" in order: whole digits grouped as the region groups them,
// then the decimal separator and the decimals if there are any, every digit in the region's
// own digit system. Once to measure, once to write, so the text is allocated once: a
// recalculation writes thousands.
template <typename Piece>
void VisitNumber(std::string_view digits, std::size_t decimals, const RegionalSettings& settings,
                 Piece&& piece)
{
    const std::size_t whole = digits.size() - decimals;
    const bool grouped = IsGrouped(whole, settings);
    for (std::size_t i = 0; i < whole; ++i) {
        if (grouped && i != 0 && IsGroupBoundary(whole - i, settings))
            piece(settings.thousandSeparator);
        piece(Digit(digits[i], settings));
    }
    if (decimals == 0)
        return;
    piece(settings.decimalSeparator);
    for (std::size_t i = whole; i < digits.size(); ++i)
        piece(Digit(digits[i], settings));
}

// Stands for the currency symbol in a pattern; "#" stands for the number.
constexpr std::string_view kSymbolMark = "\u00a4";

template <typename Piece>
void VisitMoney(std::string_view pattern, std::string_view digits, std::size_t decimals,
                const RegionalSettings& settings, Piece&& piece)
{
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.compare(i, kSymbolMark.size(), kSymbolMark) == 0) {
            piece(settings.currencySymbol);
            i += kSymbolMark.size();
        } else if (pattern[i] == '#') {
            VisitNumber(digits, decimals, settings, piece);
            ++i;
        } else {
            const std::size_t literal = std::min(pattern.find_first_of("#\xC2", i + 1), pattern.size());
            piece(pattern.substr(i, literal - i));
            i = literal;
        }
    }
}

template <int Decimals>
std::string MoneyText(Extended x, const RegionalSettings& settings)
{
    const Extended units = CurrencyUnits(x);
    const RoundedDigits rounded = Rounded<Decimals>(units);
    const std::string_view digits = rounded.digits();
    const bool negative = units < 0 && !rounded.isZero();
    const std::string_view pattern =
        negative ? settings.negativeCurrencyPattern : settings.positiveCurrencyPattern;

    std::size_t length = 0;
    VisitMoney(pattern, digits, Decimals, settings, [&](std::string_view piece) { length += piece.size(); });
    std::string text(length, '\0');
    char* out = text.data();
    VisitMoney(pattern, digits, Decimals, settings,
               [&](std::string_view piece) { out = std::copy(piece.begin(), piece.end(), out); });
    return text;
}

} // namespace

std::int64_t ToCurrency(Extended x)
{
    const Extended units = CurrencyUnits(x);
    if (!(units >= -0x1p63L && units < 0x1p63L))
        throw Error("The amount is too large to show.");
    return static_cast<std::int64_t>(units);
}

std::int64_t ShownCents(Extended x)
{
    const std::int64_t units = ToCurrency(x);
    const std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::uint64_t cents = magnitude / 100;
    const std::uint64_t remainder = magnitude % 100;
    if (remainder > 50 || (remainder == 50 && cents % 2 == 1))
        ++cents;
    return units < 0 ? -static_cast<std::int64_t>(cents) : static_cast<std::int64_t>(cents);
}

std::string FormatCents(std::int64_t cents, const RegionalSettings& settings)
{
    return FormatMoney(static_cast<Extended>(cents) / 100, settings);
}

std::string FormatPercentThousandths(std::int64_t thousandths, const RegionalSettings& settings)
{
    const std::uint64_t magnitude = thousandths < 0 ? 0 - static_cast<std::uint64_t>(thousandths)
                                                    : static_cast<std::uint64_t>(thousandths);
    std::string fraction = std::to_string(magnitude % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    const std::string plain =
        (thousandths < 0 ? "-" : "") + std::to_string(magnitude / 1000) + "." + fraction;
    const std::string number = RegionalDigits(plain, settings);
    std::string text;
    for (const char c : settings.percentPattern) {
        if (c == '#')
            text += number;
        else
            text += c;
    }
    return text;
}

std::string FormatMoney(Extended x, const RegionalSettings& settings) { return MoneyText<2>(x, settings); }

std::string FormatWholeMoney(Extended x, const RegionalSettings& settings)
{
    return MoneyText<0>(x, settings);
}

std::string FormatMonthYear(const Date& date, const RegionalSettings& settings)
{
    std::string year = std::to_string(date.year < 0 ? -static_cast<long long>(date.year) : date.year);
    if (year.size() < 4)
        year.insert(0, 4 - year.size(), '0');
    if (date.year < 0)
        year.insert(0, 1, '-');
    return settings.shortMonthNames.at(static_cast<std::size_t>(date.month - 1)) + ' '
        + RegionalDigits(year, settings);
}

std::string RegionalDigits(std::string_view plain, const RegionalSettings& settings)
{
    std::string text;
    text.reserve(plain.size() * 2);
    for (const char c : plain) {
        if (c >= '0' && c <= '9')
            text += Digit(c, settings);
        else if (c == '.')
            text += settings.decimalSeparator;
        else if (c == '-')
            text += settings.negativeSign;
        else
            text += c;
    }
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
