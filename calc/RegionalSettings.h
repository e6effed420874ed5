#pragma once

#include <array>
#include <string>

namespace fendrel {

// The user's regional money and date conventions, supplied by the front end
// (from QLocale); all texts are UTF-8. The default is English (United States).
struct RegionalSettings {
    // Placement of the symbol for a positive amount, numbered as Windows numbers
    // LOCALE_ICURRENCY: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    int currencyFormat = 0;
    // Pattern of a negative amount, numbered as LOCALE_INEGCURR (0..15):
    // 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-",
    // 8 "-1 $", 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)".
    int negativeCurrencyFormat = 1;
    std::string currencySymbol = "$";
    std::string thousandSeparator = ",";
    std::string decimalSeparator = ".";
    std::array<std::string, 12> shortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
};

} // namespace fendrel
