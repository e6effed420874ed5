#include "Refinance.h"
#include "DisplayFormat.h"
#include "Error.h"
#include "NamedCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace fendrel;

namespace {

using fendrel::test::PrintTo;

// The worked example: 300,000 at 7 % for 30 years from Jan 2026, refinanced after 60
// payments (the 61st is the new loan's first, dated Feb 2031) at 5.5 % for 25 years.
LoanParameters Current()
{
    LoanParameters loan = inputs::Defaults({2026, 1, 15});
    loan.amount = 3'000'000'000;
    loan.annualRatePercent = 7;
    loan.termYears = 30;
    return loan;
}

RefinanceTerms Terms(double rate = 5.5, std::int64_t fees = 25'000'000, std::int64_t other = 15'000'000)
{
    RefinanceTerms terms;
    terms.year = 2031;
    terms.month = 2;
    terms.annualRatePercent = rate;
    terms.termYears = 25;
    terms.costs.lenderFees = fees;
    terms.costs.otherCosts = other;
    return terms;
}

// The annuity formulas of any textbook of financial mathematics, in plain long double:
// payment W = A r / (1 − (1 + r)^−n), balance after m payments
// B_m = A (1 + r)^m − W ((1 + r)^m − 1) / r, interest of the first m payments m W − (A − B_m).
struct Annuity {
    long double amount;
    long double rate; // monthly
    int periods;

    long double Payment() const
    {
        return amount * rate / (1 - std::pow(1 + rate, -static_cast<long double>(periods)));
    }
    long double Balance(int m) const
    {
        const long double growth = std::pow(1 + rate, static_cast<long double>(m));
        return amount * growth - Payment() * (growth - 1) / rate;
    }
    long double Interest(int m) const { return m * Payment() - (amount - Balance(m)); }
};

long double Cents(long double x) { return std::round(x * 100); }

struct Independent {
    long double balance; // paid off, in cents
    long double keepPayment;
    long double newPayment;
    long double keepInterest;
    long double newInterest;
    int breakEven; // 0: never
};

// `newAmount` in cents; `costs` in currency units.
Independent Expect(long double newAmount, long double costs, long double newRate)
{
    const Annuity keep0 {300'000, 0.07L / 12, 360};
    Independent e {};
    e.balance = Cents(keep0.Balance(60));
    const Annuity keep {e.balance / 100, keep0.rate, 300};
    const Annuity refinance {newAmount / 100, newRate / 1200, 300};
    e.keepPayment = keep0.Payment();
    e.newPayment = refinance.Payment();
    e.keepInterest = keep.Interest(300);
    e.newInterest = refinance.Interest(300);
    // Both end together: refinancing has caught up once its interest saved covers the costs
    // (financed ones are in its amount, so in its balance and its interest).
    for (int m = 300; m >= 1; --m) {
        const long double saved = keep.Interest(m) - refinance.Interest(m) - costs;
        if (Cents(saved) < 0)
            break;
        e.breakEven = m;
    }
    return e;
}

TEST(Refinance, WorkedExampleWithCostsPaidInCash)
{
    const RefinanceFigures f = ComputeRefinance(Current(), Terms());
    const Independent e = Expect(Cents(Annuity {300'000, 0.07L / 12, 360}.Balance(60)), 4000, 5.5);
    EXPECT_EQ(f.period, 61);
    EXPECT_EQ(f.date, (Date {2031, 2, 15}));
    EXPECT_EQ(f.balance, e.balance);
    EXPECT_EQ(f.newAmount, f.balance);
    EXPECT_EQ(f.closingCosts, 400'000);
    EXPECT_EQ(f.cashCosts, 400'000);
    EXPECT_EQ(f.currentPayment, Cents(e.keepPayment));
    EXPECT_EQ(f.newPayment, Cents(e.newPayment));
    EXPECT_EQ(f.monthlyDifference, f.newPayment - f.currentPayment);
    EXPECT_LT(f.monthlyDifference, 0);
    EXPECT_EQ(f.keepPayments, 300);
    EXPECT_EQ(f.refinancePayments, 300);
    EXPECT_NEAR(f.keepInterest, Cents(e.keepInterest), 1);
    EXPECT_NEAR(f.refinanceInterest, Cents(e.newInterest), 1);
    EXPECT_NEAR(f.savings, Cents(e.keepInterest - e.newInterest) - 400'000, 2);
    EXPECT_EQ(f.keepTotal - f.refinanceTotal, f.savings);
    ASSERT_GT(e.breakEven, 0);
    EXPECT_EQ(f.breakEvenMonths, e.breakEven);
    EXPECT_EQ(f.breakEvenDate, AddMonths({2031, 1, 15}, e.breakEven));
    EXPECT_EQ(f.keepPayoff, (Date {2056, 1, 15}));
    EXPECT_EQ(f.refinancePayoff, (Date {2056, 1, 15}));
}

// Financing the costs is not free: the new loan is larger, its payment higher and its
// interest too, so it breaks even later and saves less than paying them in cash.
TEST(Refinance, CostsAddedToTheLoanBreakEvenLaterAndSaveLess)
{
    const RefinanceFigures cash = ComputeRefinance(Current(), Terms());
    RefinanceTerms terms = Terms();
    terms.financeCosts = true;
    const RefinanceFigures financed = ComputeRefinance(Current(), terms);
    const Independent e = Expect(cash.balance + 400'000, 4000, 5.5);
    EXPECT_EQ(financed.newAmount, cash.balance + 400'000);
    EXPECT_EQ(financed.cashCosts, 0);
    EXPECT_EQ(financed.closingCosts, 400'000);
    EXPECT_EQ(financed.newPayment, Cents(e.newPayment));
    EXPECT_NEAR(financed.refinanceTotal, Cents(300 * e.newPayment), 2);
    EXPECT_EQ(financed.breakEvenMonths, e.breakEven);
    EXPECT_GE(financed.breakEvenMonths, cash.breakEvenMonths);
    EXPECT_LT(financed.savings, cash.savings);
}

// Points are a share of the new amount: with the costs financed the amount carries the
// points on itself.
TEST(Refinance, PointsAreOfTheNewAmount)
{
    struct Case {
        const char* name;
        bool financed;
    };
    for (const Case c : {Case {"Cash", false}, Case {"Financed", true}}) {
        SCOPED_TRACE(c.name);
        RefinanceTerms terms = Terms(5.5, 10'000'000, 0);
        terms.costs.points = 1500; // 1.5 points
        terms.financeCosts = c.financed;
        const RefinanceFigures f = ComputeRefinance(Current(), terms);
        EXPECT_NEAR(static_cast<double>(f.points), f.newAmount * 0.015, 0.5 + (c.financed ? 0.02 : 0));
        EXPECT_EQ(f.closingCosts, f.points + 100'000);
        EXPECT_EQ(f.newAmount, c.financed ? f.balance + f.closingCosts : f.balance);
    }
}

TEST(Refinance, AHigherRateNeverPaysForItself)
{
    const RefinanceFigures f = ComputeRefinance(Current(), Terms(7.5));
    const Independent e = Expect(f.balance, 4000, 7.5);
    EXPECT_EQ(e.breakEven, 0);
    EXPECT_EQ(f.breakEvenMonths, 0);
    EXPECT_GT(f.monthlyDifference, 0);
    EXPECT_NEAR(f.savings, Cents(e.keepInterest - e.newInterest) - 400'000, 2);
    EXPECT_LT(f.savings, 0);
    const std::string text = RefinanceText(f, RegionalSettings {});
    EXPECT_EQ(text.rfind("Refinancing never pays for itself and costs $", 0), 0u) << text;
    EXPECT_NE(text.find(" more over the remaining term."), std::string::npos) << text;
    for (const RefinanceRow& row : RefinanceRows(f, RegionalSettings {})) {
        if (row.figure == RefinanceFigure::BreakEven) {
            EXPECT_EQ(row.refinance.text, "Never");
        }
    }
}

// A lower payment over a longer term saves at first but pays on after the current loan
// ends: the early months do not count as breaking even.
TEST(Refinance, ALongerTermThatCostsMoreInAllNeverPaysForItself)
{
    RefinanceTerms terms = Terms(6.75, 0, 0);
    terms.termYears = 30;
    const RefinanceFigures f = ComputeRefinance(Current(), terms);
    EXPECT_LT(f.monthlyDifference, 0);
    EXPECT_LT(f.savings, 0);
    EXPECT_EQ(f.breakEvenMonths, 0);
    EXPECT_EQ(f.keepPayments, 300);
    EXPECT_EQ(f.refinancePayments, 360);
}

TEST(Refinance, Sentences)
{
    const RegionalSettings us;
    RefinanceFigures f;
    f.breakEvenMonths = 31;
    f.savings = 1'824'049;
    EXPECT_EQ(RefinanceText(f, us),
              "Refinancing pays for itself after 31 months and saves $18,240 over the remaining term.");
    f.breakEvenMonths = 1;
    f.savings = 25;
    EXPECT_EQ(RefinanceText(f, us),
              "Refinancing pays for itself after 1 month and saves $0.25 over the remaining term.");
    f.breakEvenMonths = 0;
    f.savings = -512'000;
    EXPECT_EQ(RefinanceText(f, us),
              "Refinancing never pays for itself and costs $5,120 more over the remaining term.");
    RegionalSettings arabic;
    arabic.digits = {"٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"};
    f.breakEvenMonths = 31;
    f.savings = 100;
    EXPECT_EQ(RefinanceText(f, arabic),
              "Refinancing pays for itself after ٣١ months and saves $١ over the remaining term.");
}

// The monthly difference and the savings in words, which way each goes, in a locale that
// brackets negative amounts: a lower payment or a loss never reads as a bracketed figure.
TEST(Refinance, DifferencesInWords)
{
    struct Case {
        const char* name;
        std::int64_t monthlyDifference;
        std::int64_t savings;
        const char* difference;
        const char* saved;
        const char* plainDifference;
        const char* plainSavings;
    };
    const std::vector<Case> cases = {
        {"lowerPaymentAndSaves", -22'868, 1'248'668, "lower by $228.68", "saves $12,486.68", "-228.68",
         "12486.68"},
        {"higherPaymentAndCostsMore", 22'868, -1'248'668, "higher by $228.68", "costs $12,486.68 more",
         "228.68", "-12486.68"},
        {"nothingEitherWay", 0, 0, "none", "none", "0.00", "0.00"},
        {"aCent", -1, -1, "lower by $0.01", "costs $0.01 more", "-0.01", "-0.01"},
    };
    RegionalSettings accounting;
    accounting.negativeCurrencyPattern = "(\xC2\xA4#)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefinanceFigures f;
        f.monthlyDifference = c.monthlyDifference;
        f.savings = c.savings;
        const std::vector<RefinanceRow> rows = RefinanceRows(f, accounting);
        for (const RefinanceRow& row : rows) {
            if (row.figure == RefinanceFigure::MonthlyDifference) {
                EXPECT_EQ(row.refinance.text, c.difference);
                EXPECT_EQ(row.refinance.plain, c.plainDifference);
            } else if (row.figure == RefinanceFigure::Savings) {
                EXPECT_EQ(row.refinance.text, c.saved);
                EXPECT_EQ(row.refinance.plain, c.plainSavings);
            } else {
                continue;
            }
            EXPECT_EQ(row.refinance.text.find('('), std::string::npos);
            EXPECT_EQ(row.keep.text, "\u2014");
            EXPECT_FALSE(row.refinance.best);
        }
    }
    // The regional money inside the words.
    RegionalSettings german;
    german.positiveCurrencyPattern = "# \xC2\xA4";
    german.negativeCurrencyPattern = "-# \xC2\xA4";
    german.currencySymbol = "\xE2\x82\xAC";
    german.thousandSeparator = ".";
    german.decimalSeparator = ",";
    RefinanceFigures f;
    f.monthlyDifference = -22'868;
    f.savings = -1'248'668;
    const std::vector<RefinanceRow> rows = RefinanceRows(f, german);
    EXPECT_EQ(rows[4].refinance.text, "lower by 228,68 \xE2\x82\xAC");
    EXPECT_EQ(rows[11].refinance.text, "costs 12.486,68 \xE2\x82\xAC more");
}

// A new loan at 0 % charges no interest: the payment is the balance spread evenly.
TEST(Refinance, ANewLoanAtZeroPercent)
{
    const RefinanceFigures f = ComputeRefinance(Current(), Terms(0));
    EXPECT_EQ(f.newPayment, std::llround(f.balance / 300.0L));
    EXPECT_EQ(f.refinanceInterest, 0);
    EXPECT_EQ(f.refinanceTotal, f.balance + f.cashCosts);
    EXPECT_EQ(f.savings, f.keepTotal - f.balance - 400'000);
    EXPECT_GT(f.breakEvenMonths, 0);
}

// Without costs a lower rate is ahead from the first payment.
TEST(Refinance, NoCostsAndALowerRateBreakEvenInTheFirstMonth)
{
    const RefinanceFigures f = ComputeRefinance(Current(), Terms(5.5, 0, 0));
    EXPECT_EQ(f.breakEvenMonths, 1);
    EXPECT_EQ(f.breakEvenDate, (Date {2031, 2, 15}));
    EXPECT_EQ(f.savings, f.keepInterest - f.refinanceInterest);
}

// The new loan keeps the current loan's extras in the same months; the current loan's
// payment is the one of its rate at the refinance month.
TEST(Refinance, ExtrasAndRateChangesOfTheCurrentLoan)
{
    LoanParameters loan = Current();
    loan.extras.monthly = 1'000'000;                // 100 each month
    loan.extras.yearly = 20'000'000;                // 2,000 each year
    loan.extras.oneTime = {{2035, 6, 100'000'000}}; // 10,000 once
    loan.rateChanges = {{2029, 1, 8}};
    const AmortizationSchedule schedule = ComputeSchedule(loan);
    const RefinanceFigures f = ComputeRefinance(loan, schedule, Terms());
    EXPECT_EQ(f.currentRatePercent, 8);
    EXPECT_EQ(f.currentPayment, ShownCents(schedule.rows[60].levelPayment));
    EXPECT_EQ(f.balance, ShownCents(schedule.rows[59].balance));
    EXPECT_EQ(f.keepPayments, schedule.periodCount - 60);
    ASSERT_FALSE(f.schedule.rows.empty());
    EXPECT_NEAR(f.schedule.rows[0].extra, 100, 1e-9);
    long double extras = 0;
    for (const ScheduleRow& row : f.schedule.rows) {
        EXPECT_EQ(row.date.month, AddMonths(loan.startDate, 60 + row.period).month);
        if (row.date.year == 2035 && row.date.month == 6) {
            EXPECT_NEAR(row.extra, 10'100, 1e-9);
        }
        if (row.date.month == 1 && row.period < f.refinancePayments) {
            EXPECT_NEAR(row.extra, 2'100, 1e-9);
        }
        extras += row.extra;
    }
    EXPECT_LT(f.refinancePayments, 300);
    EXPECT_EQ(f.schedule.totalPMI, 0);
    EXPECT_EQ(f.schedule.totalTax, 0);
    EXPECT_GT(f.savings, 0);
    EXPECT_GT(f.breakEvenMonths, 0);
}

// The first and the last period of the schedule can be refinanced, nothing outside it.
TEST(Refinance, FirstAndLastPeriod)
{
    RefinanceTerms terms = Terms(5.5, 0, 0);
    terms.year = 2026;
    terms.month = 2;
    const RefinanceFigures first = ComputeRefinance(Current(), terms);
    EXPECT_EQ(first.period, 1);
    EXPECT_EQ(first.balance, 30'000'000);
    terms.year = 2056;
    terms.month = 1;
    const RefinanceFigures last = ComputeRefinance(Current(), terms);
    EXPECT_EQ(last.period, 360);
    EXPECT_EQ(last.keepPayments, 1);
}

struct ErrorCase {
    const char* name;
    RefinanceTerms terms;
    const char* message;
};

RefinanceTerms With(void (*change)(RefinanceTerms&))
{
    RefinanceTerms terms = Terms();
    change(terms);
    return terms;
}

class RefinanceErrors : public testing::TestWithParam<ErrorCase> { };

TEST_P(RefinanceErrors, SayWhatIsWrong)
{
    try {
        ComputeRefinance(Current(), GetParam().terms);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

constexpr const char* kOutside = "The refinance month must be one of the loan's payment months.";
constexpr const char* kCosts = "The refinancing costs must be less than the new loan amount.";

INSTANTIATE_TEST_SUITE_P(
    Table, RefinanceErrors,
    testing::Values(
        ErrorCase {"StartMonth", With([](RefinanceTerms& t) { t.year = 2026, t.month = 1; }), kOutside},
        ErrorCase {"AfterTheLastPayment", With([](RefinanceTerms& t) { t.year = 2056, t.month = 2; }),
                   kOutside},
        ErrorCase {"MonthThirteen", With([](RefinanceTerms& t) { t.month = 13; }),
                   "The refinance month must be from 1 to 12."},
        ErrorCase {"NegativeRate", With([](RefinanceTerms& t) { t.annualRatePercent = -0.5; }),
                   "The new loan's rate must be from 0 to 50 percent."},
        ErrorCase {"RateNaN", With([](RefinanceTerms& t) { t.annualRatePercent = std::nan(""); }),
                   "The new loan's rate must be from 0 to 50 percent."},
        ErrorCase {"TermZero", With([](RefinanceTerms& t) { t.termYears = 0; }),
                   "The new loan's term must be a whole number of years from 1 to 50."},
        ErrorCase {"Term51", With([](RefinanceTerms& t) { t.termYears = 51; }),
                   "The new loan's term must be a whole number of years from 1 to 50."},
        ErrorCase {"NegativeFees", With([](RefinanceTerms& t) { t.costs.lenderFees = -1; }),
                   "Points, lender fees and other closing costs must not be negative."},
        ErrorCase {"PointsOver100", With([](RefinanceTerms& t) { t.costs.points = 100'001; }),
                   "Points must be from 0 to 100."},
        ErrorCase {"CashCostsAsLargeAsTheBalance",
                   With([](RefinanceTerms& t) { t.costs.otherCosts = 3'000'000'000; }), kCosts},
        ErrorCase {"AllPointsFinanced",
                   With([](RefinanceTerms& t) { t.costs.points = 100'000, t.financeCosts = true; }), kCosts},
        ErrorCase {"FinancedPastTheLargestAmount", With([](RefinanceTerms& t) {
                       t.costs.otherCosts = std::numeric_limits<std::int64_t>::max() - 10;
                       t.financeCosts = true;
                   }),
                   "The new loan amount is too large."}));

TEST(Refinance, NothingOwedIsRefused)
{
    LoanParameters loan = Current();
    loan.amount = 0;
    EXPECT_THROW(ComputeRefinance(loan, Terms(5.5, 0, 0)), Error);
}

// The rows show the figures in the regional format and CSV's plain ASCII.
TEST(Refinance, RowsInOrderWithPlainValues)
{
    const RefinanceFigures f = ComputeRefinance(Current(), Terms());
    const std::vector<RefinanceRow> rows = RefinanceRows(f, RegionalSettings {});
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].caption, "Loan amount");
    EXPECT_EQ(rows[1].keep.text, "7%");
    EXPECT_EQ(rows[1].refinance.plain, "5.5");
    EXPECT_EQ(rows[2].keep.plain, "300");
    EXPECT_EQ(rows[4].keep.text, "\u2014");
    EXPECT_EQ(rows[4].keep.plain, "");
    EXPECT_EQ(rows[4].refinance.plain.front(), '-');
    EXPECT_EQ(rows[6].refinance.plain, "4000.00");
    EXPECT_EQ(rows[7].figure, RefinanceFigure::BreakEven);
    EXPECT_EQ(rows[7].refinance.plain.size(), 7u); // YYYY-MM
    EXPECT_EQ(rows[8].keep.plain, "2056-01");
    EXPECT_TRUE(rows[10].refinance.best);
    EXPECT_FALSE(rows[10].keep.best);
    EXPECT_EQ(rows[10].caption, "Total cost");
    EXPECT_EQ(rows[11].refinance.plain,
              (f.savings < 0 ? "-" : "") + std::to_string(std::abs(f.savings) / 100) + "."
                  + std::to_string(std::abs(f.savings) % 100 / 10)
                  + std::to_string(std::abs(f.savings) % 10));
}

} // namespace
