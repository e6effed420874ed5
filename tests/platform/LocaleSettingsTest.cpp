#include "LocaleSettings.h"
#include "DisplayFormat.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <string>

namespace fendrel {
namespace {

// Expected texts as the locale data of Qt 6.4.2 (Debian 12's qt6-base, CLDR v41) writes them:
// its digits, separators, grouping (3;2 in India, no group under five digits in Spain), the
// currency pattern with its spacing and the direction marks of its negative sign, and the
// abbreviated month name as its "MMM" gives it. No system locale is needed: Qt carries the
// data itself. Escapes: \u00a0 no-break space, \u202f narrow no-break space, \u200e
// left-to-right mark, \u200f right-to-left mark, \u061c Arabic letter mark.
TEST(RegionalSettingsFromLocale, MoneyAndMonthTextsOfEachLocale)
{
    struct {
        const char* locale;
        const char* positive; // 132,821.13
        const char* negative; // -1,944.75
        const char* zero;     // -0.001, a residue: zero without a sign
        const char* huge;     // 10^16, beyond 64 bits of ten-thousandths
        const char* month;    // December 2026
    } const cases[] = {
        {"en_US", "$132,821.13", "($1,944.75)", "$0.00", "$10,000,000,000,000,000.00", "Dec 2026"},
        {"en_IN", "₹1,32,821.13", "(₹1,944.75)", "₹0.00", "₹10,00,00,00,00,00,00,000.00", "Dec 2026"},
        {"hi_IN", "₹1,32,821.13", "₹-1,944.75", "₹0.00", "₹10,00,00,00,00,00,00,000.00", "दिस॰ 2026"},
        {"de_DE", "132.821,13\u00a0€", "-1.944,75\u00a0€", "0,00\u00a0€", "10.000.000.000.000.000,00\u00a0€",
         "Dez. 2026"},
        {"de_CH", "132’821.13\u00a0CHF", "-1’944.75\u00a0CHF", "0.00\u00a0CHF",
         "10’000’000’000’000’000.00\u00a0CHF", "Dez. 2026"},
        {"fr_FR", "132\u202f821,13\u00a0€", "(1\u202f944,75\u00a0€)", "0,00\u00a0€",
         "10\u202f000\u202f000\u202f000\u202f000\u202f000,00\u00a0€", "déc. 2026"},
        {"ja_JP", "￥132,821.13", "(￥1,944.75)", "￥0.00", "￥10,000,000,000,000,000.00", "12月 2026"},
        {"ar_EG", "١٣٢٬٨٢١٫١٣\u00a0ج.م.\u200f", "\u061c-١٬٩٤٤٫٧٥\u00a0ج.م.\u200f", "٠٫٠٠\u00a0ج.م.\u200f",
         "١٠٬٠٠٠٬٠٠٠٬٠٠٠٬٠٠٠٬٠٠٠٫٠٠\u00a0ج.م.\u200f", "ديسمبر ٢٠٢٦"},
        {"ar_SA", "١٣٢٬٨٢١٫١٣\u00a0ر.س.\u200f", "\u061c-١٬٩٤٤٫٧٥\u00a0ر.س.\u200f", "٠٫٠٠\u00a0ر.س.\u200f",
         "١٠٬٠٠٠٬٠٠٠٬٠٠٠٬٠٠٠٬٠٠٠٫٠٠\u00a0ر.س.\u200f", "ديسمبر ٢٠٢٦"},
        {"fa_IR", "\u200eریال\u00a0۱۳۲٬۸۲۱٫۱۳", "\u200e(ریال\u00a0۱٬۹۴۴٫۷۵)", "\u200eریال\u00a0۰٫۰۰",
         "\u200eریال\u00a0۱۰٬۰۰۰٬۰۰۰٬۰۰۰٬۰۰۰٬۰۰۰٫۰۰", "دسامبر ۲۰۲۶"},
        {"he_IL", "132,821.13\u00a0₪", "\u200e-1,944.75\u00a0₪", "0.00\u00a0₪",
         "10,000,000,000,000,000.00\u00a0₪", "דצמ׳ 2026"},
        {"th_TH", "฿132,821.13", "(฿1,944.75)", "฿0.00", "฿10,000,000,000,000,000.00", "ธ.ค. 2026"},
        {"es_ES", "132.821,13\u00a0€", "-1944,75\u00a0€", "0,00\u00a0€", "10.000.000.000.000.000,00\u00a0€",
         "dic 2026"},
        {"pl_PL", "132\u00a0821,13\u00a0zł", "(1944,75\u00a0zł)", "0,00\u00a0zł",
         "10\u00a0000\u00a0000\u00a0000\u00a0000\u00a0000,00\u00a0zł", "gru 2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const RegionalSettings s = RegionalSettingsFromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(FormatMoney(132821.13L, s), c.positive);
        EXPECT_EQ(FormatMoney(-1944.75L, s), c.negative);
        EXPECT_EQ(FormatMoney(-0.001L, s), c.zero);
        EXPECT_EQ(FormatMoney(1e16L, s), c.huge);
        EXPECT_EQ(FormatMonthYear({2026, 12, 1}, s), c.month);
    }
}

// An APR reads as the locale writes a percentage: the sign after or before the number,
// with or without a no-break space, in the locale's digits.
TEST(RegionalSettingsFromLocale, PercentInTheLocalesOwnForm)
{
    struct {
        const char* locale;
        const char* apr; // 6.165 %
    } const cases[] = {
        {"en_US", "6.165%"},
        {"de_DE", "6,165\u00a0%"},
        {"fr_FR", "6,165\u00a0%"},
        {"tr_TR", "%6,165"},
        {"ar_EG", "٦٫١٦٥٪\u061c"},
        {"fa_IR", "۶٫۱۶۵٪"},
        {"hi_IN", "6.165%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const RegionalSettings s = RegionalSettingsFromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(FormatPercentThousandths(6165, s), c.apr);
    }
}

// The money text built from the derived settings reads exactly as the locale itself writes
// money, invisible marks and no-break spaces included. (Spanish and Polish are left out:
// Qt 6.4 itself misplaces their first group separator, 1234.567,89.)
TEST(RegionalSettingsFromLocale, MoneyTextMatchesTheLocalesOwnFormat)
{
    const char* const locales[] = {"en_US", "en_GB", "en_IN", "hi_IN", "de_DE", "fr_FR", "nl_NL", "de_CH",
                                   "it_IT", "pt_BR", "sv_SE", "ru_RU", "nb_NO", "fi_FI", "ja_JP", "he_IL",
                                   "ar_EG", "ar_SA", "fa_IR", "th_TH", "bn_BD", "mr_IN", "my_MM", "ps_AF"};
    const double values[] = {1234567.89, -1234567.89, 0.5, -250000.0};
    for (const char* name : locales) {
        const QLocale locale {QString::fromLatin1(name)};
        const RegionalSettings settings = RegionalSettingsFromLocale(locale);
        for (const double value : values) {
            SCOPED_TRACE(testing::Message() << name << ' ' << value);
            EXPECT_EQ(QString::fromStdString(FormatMoney(value, settings)),
                      locale.toCurrencyString(value, QString(), 2));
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
