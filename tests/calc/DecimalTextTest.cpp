#include "DecimalText.h"
#include "EscapedText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace fendrel {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The one reader of the command line's and the loan file's amounts, percentages and points.
TEST(DecimalText, ParseFixedPoint)
{
    struct {
        const char* name;
        const char* text;
        int decimals;
        std::optional<std::int64_t> expected;
    } const cases[] = {
        {"whole", "250000", 4, 2'500'000'000},
        {"fraction", "6.125", 4, 61'250},
        {"allDecimals", "1500.1234", 4, 15'001'234},
        {"leadingZeros", "007.5", 4, 75'000},
        {"noWholePart", ".5", 4, 5'000},
        {"pointLast", "5.", 4, 50'000},
        {"zero", "0", 4, 0},
        {"thousandths", "1.25", 3, 1'250},
        {"noDecimals", "12", 0, 12},
        {"largest", "922337203685477.5807", 4, kMax},
        {"onePastLargest", "922337203685477.5808", 4, std::nullopt},
        {"manyDigits", "99999999999999999999", 0, std::nullopt},
        {"tooManyDecimals", "1.00001", 4, std::nullopt},
        {"decimalsWhereNoneAre", "1.5", 0, std::nullopt},
        {"empty", "", 4, std::nullopt},
        {"lonePoint", ".", 4, std::nullopt},
        {"twoPoints", "1.2.3", 4, std::nullopt},
        {"sign", "-5", 4, std::nullopt},
        {"plus", "+5", 4, std::nullopt},
        {"exponent", "1e3", 4, std::nullopt},
        {"space", " 5", 4, std::nullopt},
        {"trailingSpace", "5 ", 4, std::nullopt},
        {"comma", "1,5", 4, std::nullopt},
        {"regionalDigit", "\u0665", 4, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFixedPoint(c.text, c.decimals), c.expected) << c.name;
}

TEST(DecimalText, ParseSignedFixedPoint)
{
    struct {
        const char* name;
        const char* text;
        std::optional<std::int64_t> expected;
    } const cases[] = {
        {"positive", "7.5", 75'000},      {"negative", "-0.25", -2'500},
        {"negativeZero", "-0", 0},        {"mostNegative", "-922337203685477.5807", -kMax},
        {"loneMinus", "-", std::nullopt}, {"twoMinus", "--5", std::nullopt},
        {"plus", "+5", std::nullopt},     {"minusAfter", "5-", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSignedFixedPoint(c.text, 4), c.expected) << c.name;
}

// One writer for the loan file's amounts, the reports' rates and points and the workbook's
// currency cells.
TEST(DecimalText, FixedPointText)
{
    struct {
        const char* name;
        std::int64_t value;
        int decimals;
        int minDecimals;
        const char* expected;
    } const cases[] = {
        {"amountWithCents", 2'500'000'000, 4, 2, "250000.00"},
        {"amountAllDecimals", 15'001'234, 4, 2, "1500.1234"},
        {"rateTrimmed", 61'250, 4, 0, "6.125"},
        {"wholeRate", 70'000, 4, 0, "7"},
        {"zero", 0, 4, 0, "0"},
        {"zeroWithCents", 0, 4, 2, "0.00"},
        {"belowOne", 5, 4, 0, "0.0005"},
        {"negative", -2'500, 4, 0, "-0.25"},
        {"thousandthsKept", 6'165, 3, 3, "6.165"},
        {"negativeThousandthsKept", -500, 3, 3, "-0.500"},
        {"points", 1'000, 3, 0, "1"},
        {"noDecimals", 42, 0, 0, "42"},
        {"largest", kMax, 4, 0, "922337203685477.5807"},
        {"mostNegative", kMin, 4, 0, "-922337203685477.5808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedPointText(c.value, c.decimals, c.minDecimals), c.expected) << c.name;
}

TEST(DecimalText, FixedPointTextReadsBack)
{
    for (const std::int64_t value : {std::int64_t {0}, std::int64_t {1}, std::int64_t {99'999}, kMax})
        for (const int decimals : {0, 3, 4})
            EXPECT_EQ(ParseFixedPoint(FixedPointText(value, decimals, 2), decimals), value) << value;
}

TEST(DecimalText, ParseYearMonth)
{
    struct {
        const char* name;
        const char* text;
        std::optional<YearMonth> expected;
    } const cases[] = {
        {"ordinary", "2027-06", YearMonth {2027, 6}}, {"earliest", "0001-01", YearMonth {1, 1}},
        {"latest", "9999-12", YearMonth {9999, 12}},  {"yearZero", "0000-01", std::nullopt},
        {"monthZero", "2027-00", std::nullopt},       {"month13", "2027-13", std::nullopt},
        {"oneDigitMonth", "2027-6", std::nullopt},    {"threeDigitYear", "207-06", std::nullopt},
        {"fiveDigitYear", "20270-06", std::nullopt},  {"withDay", "2027-06-01", std::nullopt},
        {"slash", "2027/06", std::nullopt},           {"signedMonth", "2027-+6", std::nullopt},
        {"spaceInYear", " 027-06", std::nullopt},     {"empty", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseYearMonth(c.text), c.expected) << c.name;
}

TEST(DecimalText, YearMonthText)
{
    EXPECT_EQ(YearMonthText(2027, 6), "2027-06");
    EXPECT_EQ(YearMonthText(1, 12), "0001-12");
    EXPECT_EQ(YearMonthText(4687, 11), "4687-11");
    EXPECT_EQ(ParseYearMonth(YearMonthText(33, 3)), (YearMonth {33, 3}));
}

// The one escaping of names and values from outside, shared by the command line's outputs
// and the window's title.
TEST(DecimalText, ParseIsoDate)
{
    struct Case {
        const char* name;
        const char* text;
        std::optional<Date> expected;
    } const cases[] = {
        {"ordinary", "2027-06-15", Date {2027, 6, 15}}, {"leapDay", "2028-02-29", Date {2028, 2, 29}},
        {"notALeapYear", "2027-02-29", std::nullopt},   {"thirtyFirstOfApril", "2027-04-31", std::nullopt},
        {"dayZero", "2027-06-00", std::nullopt},        {"oneDigitDay", "2027-06-5", std::nullopt},
        {"monthOnly", "2027-06", std::nullopt},         {"slashes", "2027/06/15", std::nullopt},
        {"signedDay", "2027-06-+5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIsoDate(c.text), c.expected) << c.name;
}

TEST(DecimalText, IsoDateText)
{
    EXPECT_EQ(IsoDateText({2027, 6, 5}), "2027-06-05");
    EXPECT_EQ(IsoDateText({1, 12, 31}), "0001-12-31");
    EXPECT_EQ(ParseIsoDate(IsoDateText({4637, 11, 25})), (Date {4637, 11, 25}));
}

TEST(EscapedText, ControlCharactersAndBrokenUtf8AreShownAsEscapes)
{
    struct {
        const char* name;
        std::string text;
        const char* expected;
    } const cases[] = {
        {"plain", "Offer A", "Offer A"},
        {"accentsAndCjk", "Caf\u00e9 \u6708", "Caf\u00e9 \u6708"},
        {"lineBreaks", "a\nb\rc\td", "a\\nb\\rc\\td"},
        {"escapeAndBell", "\x1b[31mred\a", "\\x1b[31mred\\x07"},
        {"nul", std::string("cut\0here", 8), "cut\\x00here"},
        {"delete", "\x7f", "\\x7f"},
        {"c1Control", "\xc2\x9b", "\\xc2\\x9b"},
        {"notUtf8", "\xff\xfe", "\\xff\\xfe"},
        {"truncatedSequence", "\xe6\x9c", "\\xe6\\x9c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeControlCharacters(c.text), c.expected) << c.name;
}

TEST(EscapedText, EchoedValueIsCutToSixtyCharacters)
{
    EXPECT_EQ(EchoedValue(std::string(60, 'x')), std::string(60, 'x'));
    EXPECT_EQ(EchoedValue(std::string(61, 'x')), std::string(59, 'x') + "\u2026");
    // An escape is never split.
    EXPECT_EQ(EchoedValue(std::string(57, 'x') + "\x1b" + "yy"), std::string(57, 'x') + "\u2026");
}

} // namespace
} // namespace fendrel
