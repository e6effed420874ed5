#include "DisplayFormat.h"
#include "Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace fendrel {
namespace {

TEST(AddMonths, CalendarArithmetic)
{
    struct {
        const char* name;
        Date from;
        int months;
        Date expected;
    } const cases[] = {
        {"sameMonth", {2026, 5, 10}, 0, {2026, 5, 10}},
        {"intoNextYear", {2026, 11, 15}, 3, {2027, 2, 15}},
        {"decemberPlusOne", {2026, 12, 1}, 1, {2027, 1, 1}},
        {"wholeYears", {2026, 6, 30}, 360, {2056, 6, 30}},
        {"backIntoLastYear", {2026, 2, 15}, -3, {2025, 11, 15}},
        {"januaryMinusOne", {2026, 1, 31}, -1, {2025, 12, 31}},
        {"backManyYears", {2026, 3, 1}, -27, {2023, 12, 1}},
        {"endOfJanuaryToFebruary", {2027, 1, 31}, 1, {2027, 2, 28}},
        {"endOfJanuaryToLeapFebruary", {2028, 1, 31}, 1, {2028, 2, 29}},
        {"leapDayPlusYear", {2028, 2, 29}, 12, {2029, 2, 28}},
        {"leapDayPlusFourYears", {2028, 2, 29}, 48, {2032, 2, 29}},
        {"leapDayBackOneYear", {2028, 2, 29}, -12, {2027, 2, 28}},
        {"centuryIsNotLeap", {2099, 12, 31}, 2, {2100, 2, 28}},
        {"fourHundredIsLeap", {1999, 12, 29}, 2, {2000, 2, 29}},
        {"endOfMarchToApril", {2026, 3, 31}, 1, {2026, 4, 30}},
        {"endOfMayBackToApril", {2026, 5, 31}, -1, {2026, 4, 30}},
        {"earliestStartPlusLongestTerm", kMinStartDate, 600, {51, 1, 1}},
        {"latestStartPlusLongestTerm", kMaxStartDate, 600, {4687, 11, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Date got = AddMonths(c.from, c.months);
        EXPECT_EQ(got, c.expected) << got.year << '-' << got.month << '-' << got.day;
    }
}

TEST(ToCurrency, RoundsToTenThousandthsHalfToEven)
{
    struct {
        const char* name;
        Extended x;
        std::int64_t expected;
    } const cases[] = {
        {"whole", 250000.0L, 2'500'000'000},
        {"tieDown", 0.03125L, 312}, // 312.5 ten-thousandths
        {"tieUp", 0.09375L, 938},   // 937.5
        {"negativeTie", -0.03125L, -312},
        {"zero", 0.0L, 0},
        // Rounded to double first: the extended value just above the tie is a double tie.
        {"roundedToDoubleFirst", 0.03125L + 0x1p-66L, 312},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToCurrency(c.x), c.expected);
    }
}

TEST(ToCurrency, RejectsWhatCannotBeShown)
{
    struct {
        const char* name;
        std::function<void()> call;
    } const cases[] = {
        {"currencyBeyond64Bits", [] { ToCurrency(1e16L); }},
        {"currencyInfinite", [] { ToCurrency(HUGE_VALL); }},
        {"moneyInfinite", [] { FormatMoney(-HUGE_VALL, RegionalSettings {}); }},
        {"moneyNotANumber", [] { FormatMoney(NAN, RegionalSettings {}); }},
        {"moneyBeyondTheWidePath", [] { FormatMoney(1e40L, RegionalSettings {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "The amount is too large to show.");
        }
    }
}

RegionalSettings Regional(std::string positive, std::string negative, std::string symbol,
                          std::string thousands, std::string decimal)
{
    RegionalSettings s;
    s.positiveCurrencyPattern = std::move(positive);
    s.negativeCurrencyPattern = std::move(negative);
    s.currencySymbol = std::move(symbol);
    s.thousandSeparator = std::move(thousands);
    s.decimalSeparator = std::move(decimal);
    return s;
}

// Settings as the regional options of these countries give them.
TEST(FormatMoney, RegionalConventions)
{
    const RegionalSettings us {};
    const RegionalSettings germany = Regional("# ¤", "-# ¤", "€", ".", ",");
    const RegionalSettings france = Regional("#\u00a0¤", "(#\u00a0¤)", "€", "\u202f", ",");
    const RegionalSettings netherlands = Regional("¤ #", "¤ -#", "€", ".", ",");
    const RegionalSettings switzerland = Regional("¤ #", "¤-#", "CHF", "'", ".");
    const RegionalSettings usAccounting = Regional("¤#", "(¤#)", "$", ",", ".");
    const RegionalSettings noSymbol = Regional("¤#", "-¤#", "", ",", ".");
    struct {
        const char* name;
        const RegionalSettings& settings;
        Extended x;
        const char* expected;
    } const cases[] = {
        {"us", us, 1944.75L, "$1,944.75"},
        {"usNegative", us, -1944.75L, "-$1,944.75"},
        {"usMillions", us, 1234567.891L, "$1,234,567.89"},
        {"usBelowOne", us, 0.5L, "$0.50"},
        {"usHundreds", us, 999.999L, "$1,000.00"},
        {"germany", germany, 249774.0L, "249.774,00 €"},
        {"germanyNegative", germany, -1234.5L, "-1.234,50 €"},
        {"france", france, 1234567.0L, "1\u202f234\u202f567,00\u00a0€"},
        {"franceNegative", france, -0.5L, "(0,50\u00a0€)"},
        {"netherlandsNegative", netherlands, -12.34L, "€ -12,34"},
        {"switzerland", switzerland, 1234.5L, "CHF 1'234.50"},
        {"switzerlandNegative", switzerland, -1234.5L, "CHF-1'234.50"},
        {"accountingNegative", usAccounting, -1944.75L, "($1,944.75)"},
        {"emptySymbol", noSymbol, -1944.75L, "-1,944.75"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatMoney(c.x, c.settings), c.expected);
    }
}

RegionalSettings Grouping(int primary, int secondary, int minimum, std::string separator = ",")
{
    RegionalSettings s;
    s.primaryGroupSize = primary;
    s.secondaryGroupSize = secondary;
    s.minimumGroupingDigits = minimum;
    s.thousandSeparator = std::move(separator);
    return s;
}

TEST(FormatMoney, GroupsAsTheRegionGroups)
{
    const RegionalSettings indian = Grouping(3, 2, 1);
    const RegionalSettings minimumTwo = Grouping(3, 3, 2, " ");
    const RegionalSettings none = Grouping(0, 0, 1);
    const RegionalSettings noSeparator = Grouping(3, 3, 1, "");
    const RegionalSettings fours = Grouping(4, 4, 1);
    struct {
        const char* name;
        const RegionalSettings& settings;
        Extended x;
        const char* expected;
    } const cases[] = {
        {"indianLakh", indian, 132821.13L, "$1,32,821.13"},
        {"indianThousand", indian, 1000.0L, "$1,000.00"},
        {"indianHundred", indian, 999.0L, "$999.00"},
        {"indianCrore", indian, 12345678.9L, "$1,23,45,678.90"},
        {"indianNegative", indian, -132821.13L, "-$1,32,821.13"},
        {"minimumTwoFourDigits", minimumTwo, 1234.5L, "$1234.50"},
        {"minimumTwoFiveDigits", minimumTwo, 12345.0L, "$12 345.00"},
        {"minimumTwoMillions", minimumTwo, 1234567.0L, "$1 234 567.00"},
        {"noGrouping", none, 1234567.0L, "$1234567.00"},
        {"noSeparator", noSeparator, 1234567.0L, "$1234567.00"},
        {"groupsOfFour", fours, 123456789.0L, "$1,2345,6789.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatMoney(c.x, c.settings), c.expected);
    }
}

// Every digit, the year of a month and the digits of a plain number in one digit system.
TEST(RegionalDigits, OneDigitSystemThroughout)
{
    RegionalSettings arabic;
    arabic.digits = {"٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"};
    arabic.decimalSeparator = "٫";
    arabic.thousandSeparator = "٬";
    arabic.negativeSign = "\u061c-";
    arabic.negativeCurrencyPattern = "\u061c-#\u00a0¤";
    arabic.positiveCurrencyPattern = "#\u00a0¤";
    arabic.currencySymbol = "ج.م.\u200f";
    EXPECT_EQ(FormatMoney(1234567890.125L, arabic), "١٬٢٣٤٬٥٦٧٬٨٩٠٫١٢\u00a0ج.م.\u200f");
    EXPECT_EQ(FormatMoney(-0.5L, arabic), "\u061c-٠٫٥٠\u00a0ج.م.\u200f");
    EXPECT_EQ(FormatMonthYear({2026, 12, 1}, arabic), "Dec ٢٠٢٦");
    EXPECT_EQ(FormatMonthYear({1, 1, 1}, arabic), "Jan ٠٠٠١");
    EXPECT_EQ(RegionalDigits("-12.5", arabic), "\u061c-١٢٫٥");
    EXPECT_EQ(RegionalDigits("360", arabic), "٣٦٠");
    EXPECT_EQ(RegionalDigits("360", RegionalSettings {}), "360");
}

TEST(FormatMoney, CentsRoundHalfToEvenAndZeroHasNoSign)
{
    struct {
        const char* name;
        Extended x;
        const char* expected;
    } const cases[] = {
        {"tieToEvenDown", 0.125L, "$0.12"},
        {"tieToEvenUp", 0.375L, "$0.38"},
        {"negativeTie", -0.125L, "-$0.12"},
        {"tinyResidue", -0.000001L, "$0.00"},
        {"negativeBelowHalfCent", -0.004L, "$0.00"},
        {"negativeHalfCentToEvenZero", -0.005L, "$0.00"},
        {"negativeCent", -0.006L, "-$0.01"},
        {"negativeZero", -0.0L, "$0.00"},
        {"beyondTheFixedPointRange", 1e20L, "$100,000,000,000,000,000,000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatMoney(c.x, RegionalSettings {}), c.expected);
    }
}

// Whole units in the same pattern, grouping and digits as the money texts, without decimals.
TEST(FormatWholeMoney, WholeUnitsHalfToEvenInTheRegionalFormat)
{
    const RegionalSettings us {};
    const RegionalSettings germany = Regional("#\u00a0¤", "-#\u00a0¤", "€", ".", ",");
    const RegionalSettings indian = Grouping(3, 2, 1);
    RegionalSettings arabic = Regional("#\u00a0¤", "\u061c-#\u00a0¤", "ج.م.\u200f", "٬", "٫");
    arabic.digits = {"٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"};
    struct {
        const char* name;
        const RegionalSettings& settings;
        Extended x;
        const char* expected;
    } const cases[] = {
        {"zero", us, 0.0L, "$0"},
        {"thousands", us, 400000.0L, "$400,000"},
        {"tieToEvenDown", us, 2.5L, "$2"},
        {"tieToEvenUp", us, 3.5L, "$4"},
        {"belowHalf", us, 0.49L, "$0"},
        {"negativeRoundsToZeroWithoutSign", us, -0.4L, "$0"},
        {"negative", us, -1944.75L, "-$1,945"},
        {"beyond64Bits", us, 1e16L, "$10,000,000,000,000,000"},
        {"germany", germany, 250000.0L, "250.000\u00a0€"},
        {"indian", indian, 12345678.0L, "$1,23,45,678"},
        {"arabic", arabic, 400000.0L, "٤٠٠٬٠٠٠\u00a0ج.م.\u200f"},
        {"arabicNegative", arabic, -7.0L, "\u061c-٧\u00a0ج.م.\u200f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatWholeMoney(c.x, c.settings), c.expected);
    }
}

TEST(FormatMonthYear, AbbreviatedMonthAndFourDigitYear)
{
    RegionalSettings german;
    german.shortMonthNames = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                              "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    struct {
        const char* name;
        Date date;
        const RegionalSettings& settings;
        const char* expected;
    } const cases[] = {
        {"english", {2006, 1, 17}, RegionalSettings {}, "Jan 2006"},
        {"december", {2056, 12, 31}, RegionalSettings {}, "Dec 2056"},
        {"yearOnePadded", {1, 2, 1}, RegionalSettings {}, "Feb 0001"},
        {"latestPayoff", {4687, 11, 25}, RegionalSettings {}, "Nov 4687"},
        {"germanUmlaut", {2026, 3, 1}, german, "Mär 2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatMonthYear(c.date, c.settings), c.expected);
    }
}

} // namespace
} // namespace fendrel
