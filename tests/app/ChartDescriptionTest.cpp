#include "ChartDescription.h"
#include "GridTestSupport.h"
#include "LocaleSettings.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fendrel {
namespace {

using test::Loan;
using test::ViewModelOf;

RegionalSettings SettingsOf(const char* locale)
{
    return RegionalSettingsFromLocale(QLocale(QString::fromLatin1(locale)));
}

// The balance from the start month to the last row's, where the two drawn lines end, and with
// extra payments where the dashed line ends; in each locale's money, months and digits.
TEST(RepaymentChartDescription, BalanceFromFirstToLastWithTheTotals)
{
    struct Case {
        const char* name;
        Loan loan;
        std::string text;
    };
    const Case cases[] = {
        {"defaults",
         {},
         "Balance from $250,000.00 in Jan 2006 to $0.00 in Jan 2036; total interest $318,861.22; "
         "total principal $250,000.00"},
        {"one year",
         {.termYears = 1},
         "Balance from $250,000.00 in Jan 2006 to $0.00 in Jan 2007; total interest $8,889.25; "
         "total principal $250,000.00"},
        {"nothing borrowed",
         {.amount = 0},
         "Balance from $0.00 in Jan 2006 to $0.00 in Jan 2036; total interest $0.00; total principal $0.00"},
        {"de_DE",
         {.settings = SettingsOf("de_DE")},
         "Balance from 250.000,00\u00a0€ in Jan. 2006 to 0,00\u00a0€ in Jan. 2036; total interest "
         "318.861,22\u00a0€; total principal 250.000,00\u00a0€"},
        {"ar_EG",
         {.settings = SettingsOf("ar_EG")},
         "Balance from ٢٥٠٬٠٠٠٫٠٠\u00a0ج.م.\u200f in يناير ٢٠٠٦ to ٠٫٠٠\u00a0ج.م.\u200f in يناير ٢٠٣٦; "
         "total interest ٣١٨٬٨٦١٫٢٢\u00a0ج.م.\u200f; total principal ٢٥٠٬٠٠٠٫٠٠\u00a0ج.م.\u200f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RepaymentChartDescription(*ViewModelOf(c.loan)), c.text);
    }
}

// Extra payments end the balance early; the dashed line of the plain loan's interest ends
// where the term does. The figures are the ones the summary shows.
TEST(RepaymentChartDescription, ExtraPaymentsEndEarlyBesideTheDashedLine)
{
    LoanParameters parameters = ViewModelOf({})->parameters();
    parameters.extras.monthly = 5'000'000; // 500 a month
    const LoanViewModel model(parameters, RegionalSettings {});
    const std::string text = RepaymentChartDescription(model);
    EXPECT_EQ(text,
              "Balance from $250,000.00 in Jan 2006 to $0.00 in Apr 2022; total interest $155,345.27; "
              "total principal $250,000.00; interest without extra payments $318,861.22");
    EXPECT_NE(text.find(" in " + model.summary()[1].text + ";"), std::string::npos) << "the pay-off date";
    EXPECT_NE(text.find("total interest " + model.summary()[3].text + ";"), std::string::npos);
}

// With rate changes the description ends with the payment line: how often it moves, from
// the first payment to the highest; a change that keeps the rate keeps the payment.
TEST(RepaymentChartDescription, PaymentStepsWhileRatesChange)
{
    struct Case {
        const char* name;
        std::vector<RateChange> changes;
        std::string end;
    };
    const Case cases[] = {
        {"none", {}, "total principal $250,000.00"},
        {"same rate", {{2011, 2, 6.5}}, "; the monthly payment stays $1,580.17"},
        {"once", {{2011, 2, 8}}, "; the monthly payment changes once, from $1,580.17 to $1,806.26 at most"},
        {"down again",
         {{2011, 2, 8}, {2016, 2, 8}, {2026, 2, 5}},
         "; the monthly payment changes 2 times, from $1,580.17 to $1,806.26 at most"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanParameters parameters = ViewModelOf({})->parameters();
        parameters.rateChanges = c.changes;
        const std::string text = RepaymentChartDescription(LoanViewModel(parameters, RegionalSettings {}));
        EXPECT_TRUE(text.ends_with(c.end)) << text;
    }
}

// Each slice with its amount and the share its mark shows; a pie of nothing says so.
TEST(SummaryPieDescription, EachSliceWithItsAmountAndShare)
{
    struct Case {
        const char* name;
        std::vector<PieSliceFigure> slices;
        RegionalSettings settings;
        std::string text;
    };
    const std::vector<PieSliceFigure> defaults {
        {"Principal", 250000}, {"Interest", 318861.22}, {"Tax", 93750}, {"PMI", 37500}};
    const Case cases[] = {
        {"defaults",
         defaults,
         {},
         "Principal $250,000.00, 35.71%; Interest $318,861.22, 45.54%; Tax $93,750.00, 13.39%; "
         "PMI $37,500.00, 5.36%"},
        {"no tax, no PMI",
         {{"Principal", 250000}, {"Interest", 318861.22}, {"Tax", 0}, {"PMI", 0}},
         {},
         "Principal $250,000.00, 43.95%; Interest $318,861.22, 56.05%; Tax $0.00, 0%; PMI $0.00, 0%"},
        {"with an extra slice",
         {{"Principal", 200000}, {"Interest", 100000}, {"Tax", 0}, {"PMI", 0}, {"Extra", 50000}},
         {},
         "Principal $200,000.00, 57.14%; Interest $100,000.00, 28.57%; Tax $0.00, 0%; PMI $0.00, 0%; "
         "Extra $50,000.00, 14.29%"},
        {"nothing borrowed",
         {{"Principal", 0}, {"Interest", 0}, {"Tax", 0}, {"PMI", 0}},
         {},
         "Nothing to show"},
        {"no slices", {}, {}, "Nothing to show"},
        {"ar_EG", defaults, SettingsOf("ar_EG"),
         "Principal ٢٥٠٬٠٠٠٫٠٠\u00a0ج.م.\u200f, ٣٥٫٧١%; Interest ٣١٨٬٨٦١٫٢٢\u00a0ج.م.\u200f, ٤٥٫٥٤%; "
         "Tax ٩٣٬٧٥٠٫٠٠\u00a0ج.م.\u200f, ١٣٫٣٩%; PMI ٣٧٬٥٠٠٫٠٠\u00a0ج.م.\u200f, ٥٫٣٦%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SummaryPieDescription(c.slices, c.settings), c.text);
    }
}

} // namespace
} // namespace fendrel
