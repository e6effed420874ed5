#include "DisplayFormat.h"

#include "DecimalText.h"
#include "Error.h"
#include "RegionalWriter.h"

#include <cmath>
#include <string_view>

namespace fendrel {
namespace {

const std::string& Digit(char digit, const RegionalSettings& settings)
{
    return settings.digits[static_cast<std::size_t>(digit - '0')];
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

namespace {

std::string PlacedPercent(const std::string& number, const RegionalSettings& settings)
{
    std::string text;
    for (const char c : settings.percentPattern) {
        if (c == '#')
            text += number;
        else
            text += c;
    }
    return text;
}

} // namespace

std::string FormatPercentThousandths(std::int64_t thousandths, const RegionalSettings& settings)
{
    return PlacedPercent(RegionalDigits(FixedPointText(thousandths, 3, 3), settings), settings);
}

std::string RateText(double percent) { return FixedPointText(std::llround(percent * 10000), 4); }

std::string FormatRatePercent(double percent, const RegionalSettings& settings)
{
    return PlacedPercent(RegionalDigits(RateText(percent), settings), settings);
}

std::string FormatMoney(Extended x, const RegionalSettings& settings)
{
    return std::string(RegionalWriter(settings).Money(x));
}

std::string FormatWholeMoney(Extended x, const RegionalSettings& settings)
{
    return std::string(RegionalWriter(settings).WholeMoney(x));
}

std::string FormatMonthYear(const Date& date, const RegionalSettings& settings)
{
    return std::string(RegionalWriter(settings).MonthYear(date));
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
