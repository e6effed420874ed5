#include "MonthYearText.h"

#include <QDate>

#include <gtest/gtest.h>

#include <optional>

namespace fendrel::test {
namespace {

// What a typed text in the date field stands for, by locale: the locale's "MMM yyyy" form,
// the numeric forms, the region's digits; anything else is no month.
TEST(MonthYearText, ReadsTheLocalesFormAndTheNumericForms)
{
    struct Case {
        const char* name;
        const char* locale;
        QString text;
        std::optional<TypedMonth> month;
    };
    const TypedMonth march2030 {2030, 3};
    const Case cases[] = {
        {"abbreviated name", "en_US", QStringLiteral("Mar 2030"), march2030},
        {"any case, extra spaces", "en_US", QStringLiteral("  mAR   2030 "), march2030},
        {"full name", "en_US", QStringLiteral("March 2030"), march2030},
        {"name and year together", "en_US", QStringLiteral("Mar2030"), march2030},
        {"month and year with a space", "en_US", QStringLiteral("3 2030"), march2030},
        {"with a slash", "en_US", QStringLiteral("3/2030"), march2030},
        {"two-digit month with a slash", "en_US", QStringLiteral("03/2030"), march2030},
        {"with a point", "en_US", QStringLiteral("03.2030"), march2030},
        {"year first with a dash", "en_US", QStringLiteral("2030-03"), march2030},
        {"year first, one-digit month", "en_US", QStringLiteral("2030-3"), march2030},
        {"December", "en_US", QStringLiteral("12/2030"), TypedMonth {2030, 12}},
        {"German name", "de_DE", QStringLiteral("März 2030"), march2030},
        {"German name without its point", "de_DE", QStringLiteral("Okt 2030"), TypedMonth {2030, 10}},
        {"German name with its point", "de_DE", QStringLiteral("Okt. 2030"), TypedMonth {2030, 10}},
        {"German numbers", "de_DE", QStringLiteral("03.2030"), march2030},
        {"Arabic name and digits", "ar_EG",
         QStringLiteral("\u0645\u0627\u0631\u0633 \u0662\u0660\u0663\u0660"), march2030},
        {"Arabic-Indic digits with a slash", "ar_EG", QStringLiteral("\u0663/\u0662\u0660\u0663\u0660"),
         march2030},
        {"Arabic-Indic digits, year first", "ar_EG", QStringLiteral("\u0662\u0660\u0663\u0660-\u0660\u0663"),
         march2030},
        {"ASCII digits under ar_EG", "ar_EG", QStringLiteral("3/2030"), march2030},
        {"direction marks are ignored", "ar_EG", QStringLiteral("\u200F\u0663/\u0662\u0660\u0663\u0660"),
         march2030},
        {"first year", "en_US", QStringLiteral("1/0001"), TypedMonth {1, 1}},
        {"empty", "en_US", QString(), std::nullopt},
        {"a name only", "en_US", QStringLiteral("Mar"), std::nullopt},
        {"a year only", "en_US", QStringLiteral("2030"), std::nullopt},
        {"a year not yet typed in full", "en_US", QStringLiteral("Mar 203"), std::nullopt},
        {"a five-digit year", "en_US", QStringLiteral("Mar 20301"), std::nullopt},
        {"a two-digit year", "en_US", QStringLiteral("3/30"), std::nullopt},
        {"month 13", "en_US", QStringLiteral("13/2030"), std::nullopt},
        {"month 0", "en_US", QStringLiteral("0/2030"), std::nullopt},
        {"year 0", "en_US", QStringLiteral("Mar 0000"), std::nullopt},
        {"unknown name", "en_US", QStringLiteral("Mrz 2030"), std::nullopt},
        {"another language's name", "en_US", QStringLiteral("März 2030"), std::nullopt},
        {"a day too", "en_US", QStringLiteral("1/3/2030"), std::nullopt},
        {"year first with a slash", "en_US", QStringLiteral("2030/03"), std::nullopt},
        {"month first with a dash", "en_US", QStringLiteral("03-2030"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TypedMonth> month =
            ParseMonthYear(c.text, QLocale(QString::fromLatin1(c.locale)));
        ASSERT_EQ(month.has_value(), c.month.has_value());
        if (month) {
            EXPECT_EQ(*month, *c.month) << month->year << "-" << month->month;
        }
    }
}

// Whatever the locale writes as "MMM yyyy" reads back as the same month.
TEST(MonthYearText, ReadsBackWhatTheLocaleWrites)
{
    for (const char* name :
         {"en_US", "de_DE", "fr_FR", "ar_EG", "fa_IR", "ja_JP", "zh_CN", "ru_RU", "pl_PL"}) {
        const QLocale locale {QString::fromLatin1(name)};
        for (int month = 1; month <= 12; ++month) {
            const QString text = locale.toString(QDate(2031, month, 15), QStringLiteral("MMM yyyy"));
            SCOPED_TRACE(std::string(name) + " " + text.toStdString());
            EXPECT_EQ(ParseMonthYear(text, locale), (TypedMonth {2031, month}));
        }
    }
}

} // namespace
} // namespace fendrel::test
