#include "CostFigures.h"
#include "DisplayFormat.h"
#include "Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace fendrel {
namespace {

constexpr Date kStart {2026, 1, 15};

std::int64_t Units(long double whole) { return static_cast<std::int64_t>(std::llround(whole * 10000)); }

LoanParameters Loan(long double amount, double rate, int years, double pmi = 0)
{
    LoanParameters p;
    p.amount = Units(amount);
    p.annualRatePercent = rate;
    p.termYears = years;
    p.startDate = kStart;
    p.taxRatePercent = 1.25; // escrow: never part of the disclosed payments
    p.pmiRatePercent = pmi;
    return p;
}

CostFigures Figures(const LoanParameters& p) { return ComputeCostFigures(p, ComputeSchedule(p)); }

// The worked example, figured here from the Truth in Lending definitions (12 CFR 1026.18:
// amount financed, finance charge, total of payments; 1026.18(g): the payments as scheduled,
// the final one included; 1026.22 and Appendix J: the APR of monthly payments, the first one
// a month after the advance), apart from the engine: 200,000 at 6 % for 30 years, 1 point
// and 1,500.00 of lender fees.
TEST(CostFigures, WorkedExampleOneLoanOnePointAndFees)
{
    LoanParameters p = Loan(200000, 6, 30);
    p.costs.points = 1000;
    p.costs.lenderFees = Units(1500);
    const CostFigures f = Figures(p);

    const long double r = 0.005L;
    const long double w = 200000 * r / (1 - std::pow(1 + r, -360.0L)); // 1,199.1010503…
    const long double payment = std::floor(w * 100 + 0.5L) / 100;      // 1,199.10 shown
    ASSERT_EQ(payment * 100, 119910);
    // 359 payments of 1,199.10 leave 1,194.18 owed: the last payment is that with its interest.
    long double owed = 200000;
    for (int k = 1; k < 360; ++k)
        owed = owed * (1 + r) - payment;
    const long double last = std::floor(owed * (1 + r) * 100 + 0.5L) / 100;
    ASSERT_EQ(last * 100, 120016);
    const long double financed = 200000 - 2000 - 1500;
    long double low = 0;
    long double high = 0.01L;
    for (int i = 0; i < 200; ++i) {
        const long double mid = (low + high) / 2;
        long double sum = 0;
        for (int k = 1; k <= 360; ++k)
            sum += (k < 360 ? payment : last) / std::pow(1 + mid, static_cast<long double>(k));
        (sum > financed ? low : high) = mid;
    }
    const auto aprThousandths = static_cast<std::int64_t>(std::floor(low * 1200 * 1000 + 0.5L));

    EXPECT_EQ(f.loanAmount, 20'000'000);
    EXPECT_EQ(f.points, 200'000);
    EXPECT_EQ(f.lenderFees, 150'000);
    EXPECT_EQ(f.amountFinanced, 19'650'000);               // 196,500.00
    EXPECT_EQ(f.totalOfPayments, 359 * 119'910 + 120'016); // 431,677.06
    EXPECT_EQ(f.financeCharge, 23'517'706);                // 235,177.06
    EXPECT_EQ(f.closingCosts, 350'000);                    // 3,500.00
    EXPECT_EQ(aprThousandths, 6165);
    EXPECT_EQ(f.apr, aprThousandths);
    EXPECT_EQ(FormatPercentThousandths(f.apr, RegionalSettings {}), "6.165%");
    // Interest 360 × 1,199.1010503… − 200,000 = 231,676.38: 115.838 % of the amount.
    EXPECT_EQ(f.totalInterestPercent, 115'838);
    EXPECT_FALSE(f.cashToClose.has_value());
}

// Without costs and PMI the payments are the level ones at rate R, so the APR is R. (The
// payment is rounded to the cent: on a loan of a few thousand that alone can move the third
// decimal, so the loans here are of mortgage size.)
TEST(CostFigures, WithoutCostsTheAprIsTheRate)
{
    struct Case {
        const char* name;
        long double amount;
        double rate;
        int years;
    } const cases[] = {
        {"zeroRate", 120000, 0, 10},       {"eighth", 250000, 0.125, 30},
        {"defaults", 250000, 6.5, 30},     {"oneYear", 10000, 4.25, 1},
        {"fifteen", 333333.33, 7.375, 15}, {"fiftyYears", 1000000, 5.999, 50},
        {"highestRate", 100000, 50, 30},   {"shortLoan", 80000, 9.875, 5},
    };
    for (const Case& c : cases) {
        const CostFigures f = Figures(Loan(c.amount, c.rate, c.years));
        EXPECT_EQ(f.apr, std::llround(c.rate * 1000)) << c.name;
        EXPECT_EQ(f.closingCosts, 0) << c.name;
    }
}

// Amounts become cents half up, the points from the exact product of amount and points.
TEST(CostFigures, CentsAreRoundedHalfUp)
{
    LoanParameters p = Loan(2500, 6, 1);
    p.costs.points = 1;           // 0.001 % of 2,500.00 is 2.5 cents
    p.costs.lenderFees = 100'050; // 10.0050
    p.costs.otherCosts = 1'250;   // 0.1250
    const CostFigures f = Figures(p);
    EXPECT_EQ(f.points, 3);
    EXPECT_EQ(f.lenderFees, 1001);
    EXPECT_EQ(f.otherCosts, 13);
    EXPECT_EQ(f.closingCosts, 3 + 1001 + 13);
    EXPECT_EQ(f.amountFinanced, 250'000 - 3 - 1001);

    p.amount = 1'000'000'050; // 100,000.0050
    p.costs = {};
    EXPECT_EQ(Figures(p).loanAmount, 10'000'001);
}

// PMI is part of each payment as long as the schedule without extras charges it under the
// chosen rule; extras change nothing that is disclosed.
TEST(CostFigures, PaymentsCarryPmiWhileTheRuleCharges)
{
    struct Case {
        const char* name;
        PmiTermination rule;
        long double homeValue;
        long double monthlyExtra;
        int periodsWithPmi; // worked out apart from the engine
    } const cases[] = {
        {"noHomeValue", PmiTermination::Automatic, 0, 0, 360},
        {"automatic", PmiTermination::Automatic, 250000, 0, 109},
        {"automaticWithExtras", PmiTermination::Automatic, 250000, 300, 109},
        {"onRequest", PmiTermination::BorrowerRequested, 250000, 0, 95},
        {"onRequestWithExtras", PmiTermination::BorrowerRequested, 250000, 300, 95},
        {"valueHighEnough", PmiTermination::Automatic, 300000, 0, 0},
    };
    for (const Case& c : cases) {
        LoanParameters p = Loan(225000, 6.5, 30, 0.5);
        p.extras.homeValue = Units(c.homeValue);
        p.extras.pmiEnds = c.rule;
        p.extras.monthly = Units(c.monthlyExtra);
        p.costs.lenderFees = Units(1000);
        const CostFigures f = Figures(p);
        // 1,422.15 level payment (1,422.1530…), the last one 1,425.53 (what 359 of them
        // leave owed, with its interest); 93.75 PMI (225,000 × 0.5 % / 12).
        EXPECT_EQ(f.totalOfPayments, 359 * 142'215 + 142'553 + c.periodsWithPmi * 9'375) << c.name;
        EXPECT_EQ(f.financeCharge, f.totalOfPayments - (22'500'000 - 100'000)) << c.name;
    }
}

// 12 CFR 1026.18(g) and (h): the total of payments adds the payments as scheduled, the final
// one being what the earlier whole-cent payments leave owed, with its interest; the finance
// charge (1026.18(d)) and the APR (Appendix J) follow from those same payments. The level
// payment rounded to the cent alone would leave the loan under- or overpaid.
TEST(CostFigures, TheLastPaymentIsWhatIsLeftWithItsInterest)
{
    struct Case {
        const char* name;
        LoanParameters loan;
        std::int64_t totalOfPayments;
        std::int64_t financeCharge;
        std::int64_t apr;
    };
    LoanParameters interestFree = Loan(1000, 0, 1);
    interestFree.taxRatePercent = 0;
    interestFree.costs.otherCosts = Units(100); // not a finance charge
    LoanParameters roundedUp = Loan(1000, 0, 1);
    roundedUp.amount = Units(1000.06L); // 83.34 a month (83.338…): the last one is 83.32
    roundedUp.costs.otherCosts = Units(100);
    LoanParameters withFees = Loan(1000, 0, 1);
    withFees.costs.lenderFees = Units(12);
    LoanParameters withPmi = Loan(1200, 0, 1, 1);
    withPmi.costs.otherCosts = Units(1);
    const Case cases[] = {
        // 11 of 83.33 leave 83.37: everything lent comes back, no more.
        {"interest free", interestFree, 100'000, 0, 0},
        {"rounded up", roundedUp, 100'006, 0, 0},
        // Fees are the only charge: 988.00 financed, paid back as 11 × 83.33 and 83.37.
        {"fees only", withFees, 100'000, 1'200, 2'235},
        // PMI, 1.00 a month, is a finance charge.
        {"PMI", withPmi, 121'200, 1'200, 1'841},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CostFigures f = Figures(c.loan);
        EXPECT_EQ(f.totalOfPayments, c.totalOfPayments);
        EXPECT_EQ(f.financeCharge, c.financeCharge);
        EXPECT_EQ(f.apr, c.apr);
    }
}

// 12 CFR 1026.37(l)(3): the total interest percentage is the interest over the loan amount;
// the interest is the one the summary shows, the amount the one given, to the ten-thousandth.
TEST(CostFigures, TotalInterestPercentageOfTheAmountGiven)
{
    LoanParameters p = Loan(1113.643L, 14.5, 35, 1.9511);
    p.taxRatePercent = 2.1119;
    p.costs.otherCosts = Units(1);
    const AmortizationSchedule s = ComputeSchedule(p);
    ASSERT_EQ(FormatMoney(s.totalInterest, RegionalSettings {}), "$4,574.75");
    // 4,574.75 / 1,113.643 = 4.1079064…; over 1,113.64 it would be 4.1079253…
    EXPECT_EQ(ComputeCostFigures(p, s).totalInterestPercent, 410'791);
}

TEST(CostFigures, CashToCloseWithAHomeValue)
{
    LoanParameters p = Loan(250000, 6.5, 30);
    p.costs = {500, Units(1200), Units(800.004)}; // 1,250.00 + 1,200.00 + 800.00
    p.extras.homeValue = Units(312500.005);
    EXPECT_EQ(Figures(p).cashToClose, 6'250'001 + 325'000); // 62,500.01 down
    p.extras.homeValue = Units(200000);                     // worth less than the loan
    EXPECT_EQ(Figures(p).cashToClose, 325'000);
}

TEST(CostFigures, BadCostsAreRefused)
{
    const auto message = [](LoanCosts costs, long double amount = 1000) {
        LoanParameters p = Loan(amount, 6, 30);
        p.costs = costs;
        try {
            Figures(p);
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    const std::string tooMuch = "The points and lender fees must be less than the loan amount";
    EXPECT_EQ(message({50'000, Units(500), 0}), tooMuch); // nothing left financed
    EXPECT_EQ(message({0, Units(1000), 0}), tooMuch);
    EXPECT_EQ(message({100'000, 0, 0}), tooMuch);
    EXPECT_EQ(message({0, Units(999.99), Units(5000)}), "no error"); // other costs are not financed
    EXPECT_EQ(message({0, 0, Units(1)}, 0), tooMuch);                // no loan at all
    EXPECT_EQ(message({100'001, 0, 0}), "Points must be from 0 to 100.");
    EXPECT_EQ(message({-1, 0, 0}), "Points, lender fees and other closing costs must not be negative.");
    EXPECT_EQ(message({0, -1, 0}), "Points, lender fees and other closing costs must not be negative.");
    EXPECT_EQ(message({0, 0, -1}), "Points, lender fees and other closing costs must not be negative.");
}

// The window's check, without an exception: the same cents as the disclosure, to the last one.
TEST(CostFigures, LeavesAmountFinancedAtTheBoundary)
{
    const struct {
        const char* name;
        long double amount;
        LoanCosts costs;
        bool financed;
    } cases[] = {
        {"a cent left", 200'000, {0, Units(199'999.99), 0}, true},
        {"nothing left", 200'000, {0, Units(200'000), 0}, false},
        {"fees above the amount", 200'000, {0, Units(250'000), 0}, false},
        {"points and fees together", 200'000, {60'000, Units(80'000), 0}, false},
        {"99.999 points", 200'000, {99'999, 0, 0}, true},
        // Half a cent of points rounds up to the whole amount.
        {"points rounded half up", 0.01L, {50'000, 0, 0}, false},
        {"fees rounded half up", 1, {0, Units(0.995L), 0}, false},
        {"fees rounded down", 1, {0, Units(0.994L), 0}, true},
        {"other costs are not financed", 1000, {0, 0, Units(5000)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LeavesAmountFinanced(Units(c.amount), c.costs), c.financed);
    }
}

TEST(FormatPercentThousandths, ThreeDecimalsInTheRegionalForm)
{
    RegionalSettings german;
    german.decimalSeparator = ",";
    german.thousandSeparator = ".";
    german.percentPattern = "#\u00a0%";
    RegionalSettings egyptian;
    egyptian.digits = {"٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"};
    egyptian.decimalSeparator = "٫";
    egyptian.percentPattern = "#\u066a\u061c";
    const RegionalSettings us;
    EXPECT_EQ(FormatPercentThousandths(6165, us), "6.165%");
    EXPECT_EQ(FormatPercentThousandths(0, us), "0.000%");
    EXPECT_EQ(FormatPercentThousandths(5, us), "0.005%");
    EXPECT_EQ(FormatPercentThousandths(115'838, us), "115.838%");
    EXPECT_EQ(FormatPercentThousandths(-1, us), "-0.001%");
    EXPECT_EQ(FormatPercentThousandths(6165, german), "6,165\u00a0%");
    EXPECT_EQ(FormatPercentThousandths(6165, egyptian), "٦٫١٦٥\u066a\u061c");
}

TEST(ShownCents, AgreesWithTheMoneyText)
{
    for (const long double x : {1199.1010503L, 0.005L, 0.015L, 2.675L, -0.015L, -1199.105L, 93.75L, 0.0L}) {
        const std::int64_t cents = ShownCents(x);
        EXPECT_EQ(FormatCents(cents, RegionalSettings {}), FormatMoney(x, RegionalSettings {}))
            << static_cast<double>(x);
    }
}

} // namespace
} // namespace fendrel
