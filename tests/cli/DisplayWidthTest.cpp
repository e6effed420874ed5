#include "DisplayWidth.h"
#include "LocaleSettings.h"
#include "TerminalWidth.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <set>
#include <string>

namespace fendrel {
namespace {

TEST(DisplayWidth, CountsTerminalColumns)
{
    struct {
        const char* name;
        const char* text;
        std::size_t width;
    } const cases[] = {
        {"ascii", "Dec 2056", 8},
        {"fullWidthYen", "\uffe5132,821.13", 12},
        {"ideograph", "12\u6708 2026", 9},
        {"hangulSyllable", "12\uc6d4", 4},
        {"directionMarks", "\u200e\u200f\u061c-1", 2},
        {"combiningAcute", "e\u0301", 1},
        {"thaiVowelAbove", "\u0e21\u0e35.\u0e04.", 4},
        {"noBreakSpaces", "1\u202f000\u00a0\u20ac", 7},
        {"empty", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayWidth(c.text), c.width) << c.name;
}

// Every symbol, separator, sign, digit and month name that any locale of Qt can put into a
// report measures as the C library measures it.
TEST(DisplayWidth, AgreesWithTheCLibraryOnEveryLocalesTexts)
{
    const TerminalWidth terminal;
    ASSERT_EQ(terminal("\uffe5\u200f1"), 3) << "the C library lacks its C.UTF-8 locale";
    std::set<std::string> texts;
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const RegionalSettings s = RegionalSettingsFromLocale(locale);
        texts.insert({s.currencySymbol, s.thousandSeparator, s.decimalSeparator, s.negativeSign,
                      s.positiveCurrencyPattern, s.negativeCurrencyPattern});
        texts.insert(s.digits.begin(), s.digits.end());
        texts.insert(s.shortMonthNames.begin(), s.shortMonthNames.end());
    }
    ASSERT_GT(texts.size(), 1000u);
    for (const std::string& text : texts)
        EXPECT_EQ(static_cast<int>(DisplayWidth(text)), terminal(text)) << text;
}

} // namespace
} // namespace fendrel
