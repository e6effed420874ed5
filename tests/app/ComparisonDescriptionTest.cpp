#include "ComparisonDescription.h"
#include "LocaleSettings.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <string>

namespace fendrel {
namespace {

LoanDocument Offer(const char* name, std::int64_t amount, int termYears)
{
    LoanDocument document {name, "", inputs::Defaults({2027, 3, 1})};
    document.loan.amount = amount;
    document.loan.termYears = termYears;
    return document;
}

// Each line's name, where it starts and the month it ends, in the order of the columns and
// in each locale's money, months and digits; a loan paid off early by extras ends early.
TEST(BalanceComparisonDescription, EachLoansStartBalanceAndPayOffMonth)
{
    LoanDocument extras = Offer("Extras", 2'000'000'000, 30);
    // 1,000.00 on top of 1,264.14 a month: -ln(1 - r A / P) / ln(1 + r) = 120.5 payments.
    extras.loan.extras.monthly = 10'000'000;
    struct Case {
        const char* locale;
        std::string text;
    };
    const Case cases[] = {
        {"en_US",
         "Loan 1 from $250,000.00, paid off in Mar 2057; Short from $100,000.00, paid off in Mar 2037; "
         "Extras from $200,000.00, paid off in Apr 2037"},
        {"de_DE",
         "Loan 1 from 250.000,00\u00a0€, paid off in März 2057; Short from 100.000,00\u00a0€, paid off "
         "in März 2037; Extras from 200.000,00\u00a0€, paid off in Apr. 2037"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const RegionalSettings settings = RegionalSettingsFromLocale(QLocale(QString::fromLatin1(c.locale)));
        const LoanComparison comparison =
            CompareLoans({Offer("", 2'500'000'000, 30), Offer("Short", 1'000'000'000, 10), extras}, settings);
        EXPECT_EQ(BalanceComparisonDescription(comparison, settings), c.text);
    }
    EXPECT_EQ(BalanceComparisonDescription(LoanComparison {}, RegionalSettings {}), "");
}

} // namespace
} // namespace fendrel
