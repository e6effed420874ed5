#include "PeriodDetails.h"
#include "GridTestSupport.h"
#include "LocaleSettings.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace fendrel {
namespace {

using test::Loan;
using test::ViewModelOf;

TEST(ElapsedText, YearsAndMonthsWithPluralsAndALineBreak)
{
    struct Case {
        int period;
        const char* text;
    };
    const Case cases[] = {
        {1, "1 month"},
        {5, "5 months"},
        {11, "11 months"},
        {12, "1 year"},
        {13, "1 year<br>1 month"},
        {24, "2 years"},
        {26, "2 years<br>2 months"},
        {359, "29 years<br>11 months"},
        {360, "30 years"},
        {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElapsedText(c.period, {}), c.text) << "period " << c.period;
}

// The counts of the elapsed and the saved time use the locale's own digits, as the figures
// beside them do (Qt 6.4's CLDR v41: Arabic-Indic in Egypt, extended Arabic-Indic in Iran,
// Latin digits for Hindi in India).
TEST(TimeTexts, CountInTheRegionalDigits)
{
    struct Case {
        const char* locale;
        const char* elapsed;  // after 26 periods
        const char* duration; // 65 months saved
        const char* nothing;  // no month saved
    };
    const Case cases[] = {
        {"en_US", "2 years<br>2 months", "5 years 5 months", "0 months"},
        {"ar_EG", "٢ years<br>٢ months", "٥ years ٥ months", "٠ months"},
        {"fa_IR", "۲ years<br>۲ months", "۵ years ۵ months", "۰ months"},
        {"hi_IN", "2 years<br>2 months", "5 years 5 months", "0 months"},
        {"th_TH", "2 years<br>2 months", "5 years 5 months", "0 months"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const RegionalSettings settings = RegionalSettingsFromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(ElapsedText(26, settings), c.elapsed);
        EXPECT_EQ(DurationText(65, settings), c.duration);
        EXPECT_EQ(DurationText(0, settings), c.nothing);
    }
}

TEST(PeriodDetailsOf, RunningSumsOfTheDefaults)
{
    struct Case {
        int row;
        const char* elapsed;
        const char* interest;
        const char* principal;
        const char* paid;
    };
    // Running sums of the defaults at periods 1, 12 and 360 as the engine's figures give
    // them; 13 and 26 recomputed in double precision, far from any half cent.
    const Case cases[] = {
        {0, "1 month", "$1,354.17", "$226.00", "$1,580.17"},
        {11, "1 year", "$16,167.73", "$2,794.31", "$18,962.04"},
        {12, "1 year<br>1 month", "$17,506.76", "$3,035.45", "$20,542.21"},
        {25, "2 years<br>2 months", "$34,792.68", "$6,291.74", "$41,084.42"},
        {359, "30 years", "$318,861.22", "$250,000.00", "$568,861.22"},
    };
    const auto viewModel = ViewModelOf({});
    for (const auto& c : cases) {
        const PeriodDetails details = PeriodDetailsOf(*viewModel, c.row);
        EXPECT_EQ(details.elapsed, std::string("<p align=\"center\"><b>") + c.elapsed + "</b></p>")
            << "row " << c.row;
        EXPECT_EQ(details.totalInterest,
                  std::string("<p align=\"right\">Total interest: <br><b>") + c.interest + "</b> </p>")
            << "row " << c.row;
        EXPECT_EQ(details.totalPrincipal,
                  std::string("<p align=\"right\">Total principal: <br><b>") + c.principal + "</b> </p>")
            << "row " << c.row;
        EXPECT_EQ(details.totalPaid,
                  std::string("<p align=\"right\">Total paid: <br><b>") + c.paid + "</b> </p>")
            << "row " << c.row;
    }
}

TEST(PeriodDetailsOf, FollowsTheRegionalCurrencyFormat)
{
    RegionalSettings german;
    german.positiveCurrencyPattern = "# ¤";
    german.currencySymbol = "€";
    german.thousandSeparator = ".";
    german.decimalSeparator = ",";
    const auto viewModel = ViewModelOf({.settings = german});
    const PeriodDetails last = PeriodDetailsOf(*viewModel, 359);
    EXPECT_EQ(last.totalPaid, "<p align=\"right\">Total paid: <br><b>568.861,22 €</b> </p>");
}

TEST(PeriodDetailsOf, TotalPaidLeavesOutTaxAndPmi)
{
    const auto withShares = PeriodDetailsOf(*ViewModelOf({}), 0);
    const auto withoutShares = PeriodDetailsOf(*ViewModelOf({.taxPercent = 0, .pmiPercent = 0}), 0);
    EXPECT_EQ(withShares.totalPaid, withoutShares.totalPaid);
}

} // namespace
} // namespace fendrel
