#pragma once

#include <array>
#include <string>

namespace fendrel {

// The user's regional money, number and date conventions, supplied by the front end (from
// QLocale); all texts are UTF-8. The default is English (United States), digits 0-9.
struct RegionalSettings {
    // How an amount reads. "¤" stands for the currency symbol and "#" for the number; the rest
    // (spaces, parentheses, the negative sign and the direction marks that keep it on the
    // number's side in right-to-left text) is copied as it stands.
    std::string positiveCurrencyPattern = "¤#";
    std::string negativeCurrencyPattern = "-¤#";
    std::string currencySymbol = "$";
    // How a percentage reads: "#" stands for the number ("#%" in the United States, "# %"
    // with a no-break space in Germany).
    std::string percentPattern = "#%";
    // The minus of a plain number, direction marks included.
    std::string negativeSign = "-";
    std::string thousandSeparator = ",";
    std::string decimalSeparator = ".";
    // Digits per group counted from the decimal point: the first group, then every further
    // one (3 and 2 in India: 12,34,567; 0 means no grouping). A whole part shorter than
    // primaryGroupSize + minimumGroupingDigits is not grouped (Polish 1234 but 12 345).
    int primaryGroupSize = 3;
    int secondaryGroupSize = 3;
    int minimumGroupingDigits = 1;
    // The digits zero to nine of the locale's number system (Arabic-Indic in Egypt).
    std::array<std::string, 10> digits {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    std::array<std::string, 12> shortMonthNames {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
};

} // namespace fendrel
