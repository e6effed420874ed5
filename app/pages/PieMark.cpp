#include "PieMark.h"

#include "DisplayFormat.h"

#include <charconv>
#include <cmath>

namespace fendrel {

std::string FormatPieMark(double percent, const RegionalSettings& settings)
{
    // Not printf: it writes the C library's decimal point, a comma under a German or French
    // LC_NUMERIC, which the trimming below would keep ("1,%").
    char digits[400];
    const auto end = std::to_chars(digits, digits + sizeof digits, percent, std::chars_format::fixed, 2).ptr;
    std::string text(digits, end);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    if (text == "-0")
        text = "0";
    return RegionalDigits(text, settings) + "%";
}

double PercentOf(double value, double total) { return total == 0 ? 0.0 : value * 100.0 / total; }

} // namespace fendrel
