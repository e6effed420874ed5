#include "DisplayFormat.h"
#include "LocaleSettings.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <string>

namespace fendrel {
namespace {

TEST(RegionalSettingsFromLocale, ReadsTheLocalesConventions)
{
    struct {
        const char* locale;
        const char* symbol;
        int currencyFormat;
        int negativeCurrencyFormat;
        const char* thousands;
        const char* decimal;
        const char* january;
        const char* march;
    } const cases[] = {
        {"en_US", "$", 0, 0, ",", ".", "Jan", "Mar"},
        {"de_DE", "€", 3, 8, ".", ",", "Jan", "Mär"},
        {"fr_FR", "€", 3, 15, "\u202f", ",", "janv.", "mars"},
        {"pt_BR", "R$", 2, 12, ".", ",", "jan.", "mar."},
        {"de_CH", "CHF", 3, 8, "\u2019", ".", "Jan", "Mär"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const RegionalSettings s = RegionalSettingsFromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(s.currencySymbol, c.symbol);
        EXPECT_EQ(s.currencyFormat, c.currencyFormat);
        EXPECT_EQ(s.negativeCurrencyFormat, c.negativeCurrencyFormat);
        EXPECT_EQ(s.thousandSeparator, c.thousands);
        EXPECT_EQ(s.decimalSeparator, c.decimal);
        EXPECT_EQ(s.shortMonthNames[0], c.january);
        EXPECT_EQ(s.shortMonthNames[2], c.march);
    }
}

// Qt separates symbol and number with a no-break space where the settings use a plain one,
// and some locales mark the text direction; neither is part of the comparison.
std::string Normalised(const QString& text)
{
    QString s = text;
    s.remove(QChar(0x200e)).remove(QChar(0x200f)).remove(QChar(0x061c));
    s.replace(QChar(0x00a0), u' ').replace(QChar(0x202f), u' ');
    s.replace(QChar(0x2212), u'-');
    return s.toStdString();
}

// The money text built from the derived settings must read as the locale itself writes money.
TEST(RegionalSettingsFromLocale, MoneyTextMatchesTheLocalesOwnFormat)
{
    const char* const locales[] = {"en_US", "en_GB", "de_DE", "fr_FR", "nl_NL", "de_CH",
                                   "it_IT", "pt_BR", "sv_SE", "ru_RU", "nb_NO", "fi_FI",
                                   "ja_JP", "he_IL"};
    const double values[] = {1234567.89, -1234567.89, 0.5, -250000.0};
    for (const char* name : locales) {
        const QLocale locale{QString::fromLatin1(name)};
        const RegionalSettings settings = RegionalSettingsFromLocale(locale);
        for (const double value : values) {
            SCOPED_TRACE(testing::Message() << name << ' ' << value);
            EXPECT_EQ(Normalised(QString::fromStdString(FormatMoney(value, settings))),
                      Normalised(locale.toCurrencyString(value, QString(), 2)));
        }
    }
}

TEST(RegionalSettingsFromLocale, LocaleWithoutGroupingOrSymbol)
{
    const RegionalSettings s = RegionalSettingsFromLocale(QLocale::c());
    EXPECT_EQ(FormatMoney(1944.75L, s), "1944.75");
    EXPECT_EQ(FormatMoney(-1944.75L, s), "-1944.75");
}

} // namespace
} // namespace fendrel
