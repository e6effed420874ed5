#include "PieMark.h"

#include "DisplayFormat.h"

#include <cmath>
#include <cstdio>

namespace fendrel {

std::string FormatPieMark(double percent, const RegionalSettings& settings)
{
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", percent);
    std::string text(digits);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    if (text == "-0")
        text = "0";
    return RegionalDigits(text, settings) + "%";
}

double PercentOf(double value, double total) { return total == 0 ? 0.0 : value * 100.0 / total; }

} // namespace fendrel
