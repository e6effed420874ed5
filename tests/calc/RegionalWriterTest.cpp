#include "RegionalWriter.h"

#include "DisplayFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace fendrel {
namespace {

// Pieces far longer than their usual one or two bytes, each telling what it stands for.
RegionalSettings LongPieces()
{
    RegionalSettings s;
    for (char d = '0'; d <= '9'; ++d)
        s.digits[static_cast<std::size_t>(d - '0')] = std::string("<digit ") + d + ">";
    s.thousandSeparator = "<thousands>";
    s.decimalSeparator = "<decimal>";
    s.currencySymbol = "<symbol>";
    s.negativeSign = "<minus>";
    s.positiveCurrencyPattern = "¤ # ¤";
    s.negativeCurrencyPattern = "(¤ # ¤)";
    s.shortMonthNames[11] = "<the twelfth month's name>";
    return s;
}

// `plain`, a text in the default settings, with each of its pieces written as LongPieces does.
std::string InLongPieces(const std::string& plain)
{
    std::string text;
    for (const char c : plain) {
        if (c >= '0' && c <= '9')
            text += std::string("<digit ") + c + ">";
        else if (c == ',')
            text += "<thousands>";
        else if (c == '.')
            text += "<decimal>";
        else if (c == '$')
            text += "<symbol>";
        else if (c == '-')
            text += "<minus>";
        else
            text += c;
    }
    return text;
}

// The longest texts of each kind fit the writer's buffer, whatever the length of the pieces.
TEST(RegionalWriter, LongestTextsWithLongPieces)
{
    RegionalWriter writer(LongPieces());
    const Extended largest = 0x1p126L / 10000 * 0.999L;
    const std::string digits = InLongPieces(FormatMoney(largest, {}).substr(1));
    EXPECT_EQ(writer.Money(largest), "<symbol> " + digits + " <symbol>");
    EXPECT_EQ(writer.Money(-largest), "(<symbol> " + digits + " <symbol>)");
    EXPECT_EQ(writer.WholeMoney(-largest),
              "(<symbol> " + InLongPieces(FormatWholeMoney(largest, {}).substr(1)) + " <symbol>)");
    EXPECT_EQ(writer.MonthYear({INT_MIN, 12, 1}),
              "<the twelfth month's name> " + InLongPieces("-2147483648"));
    EXPECT_EQ(writer.Integer(LLONG_MIN), InLongPieces("-9223372036854775808"));
}

// One writer writes many texts in turn; none keeps anything of the one before.
TEST(RegionalWriter, EachTextStandsAlone)
{
    const RegionalSettings plain;
    RegionalWriter writer(plain);
    EXPECT_EQ(writer.Money(1234567.891L), "$1,234,567.89");
    EXPECT_EQ(writer.Money(-0.004L), "$0.00");
    EXPECT_EQ(writer.Money(-0.5L), "-$0.50");
    EXPECT_EQ(writer.WholeMoney(2.5L), "$2");
    EXPECT_EQ(writer.MonthYear({987, 2, 1}), "Feb 0987");
    EXPECT_EQ(writer.MonthYear({-12, 3, 1}), "Mar -0012");
    EXPECT_EQ(writer.Integer(600), "600");
    EXPECT_EQ(writer.Integer(-7), "-7");
    EXPECT_EQ(writer.Integer(0), "0");
    EXPECT_THROW(writer.MonthYear({2026, 13, 1}), std::out_of_range);
}

} // namespace
} // namespace fendrel
