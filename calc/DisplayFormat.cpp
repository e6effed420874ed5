#include "DisplayFormat.h"

#include "Error.h"
#include "RegionalWriter.h"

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
