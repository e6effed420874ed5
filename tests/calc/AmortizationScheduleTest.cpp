/*
 * Checks ComputeSchedule against worked loan figures: the monthly payment and its totals, single
 * rows with their running sums, even repayment at a zero or vanishing rate, level tax and
 * insurance, row dates counted from the start date, and the errors for an out-of-range term or
 * amount. Each money value is compared as the text FormatMoney gives under default
 * RegionalSettings, so two figures match when they agree to the cent. Loan builds the parameters,
 * and each test reads one schedule.
 */
#include "AmortizationSchedule.h"
#include "DisplayFormat.h"
#include "Error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fendrel {
namespace {

const RegionalSettings kUs {};

// The amount is stored as wholeAmount times 10000, so Loan(1000, ...) sets 10,000,000; tax and
// insurance default to zero.
LoanParameters Loan(std::int64_t wholeAmount, double rate, int years, double tax = 0, double pmi = 0,
                    Date start = {2026, 1, 15})
{
    LoanParameters p;
    p.amount = wholeAmount * 10000;
    p.annualRatePercent = rate;
    p.termYears = years;
    p.startDate = start;
    p.taxRatePercent = tax;
    p.pmiRatePercent = pmi;
    return p;
}

// Comparing formatted text rather than Extended values avoids exact floating-point equality and
// checks the rounding a user sees.
std::string Money(Extended x) { return FormatMoney(x, kUs); }

// A null totalInterest skips that check; the other three texts are always compared.
struct TotalsCase {
    const char* name;
    LoanParameters loan;
    const char* monthlyPayment;
    const char* totalInterest;
    const char* totalTax;
    const char* totalPmi;
};

// Defaults and the zero-rate loan are the design's worked cases; the three loans with no tax
// and no insurance are the payments published by other mortgage calculators.
TEST(ComputeSchedule, SummaryTotals)
{
    // The defaults case shows that the shares are summed before rounding: 1,580.17 + 260.42 +
    // 104.17 would give 1,944.76, but 1,580.1699 + 260.4167 + 104.1667 formats as 1,944.75. Zero
    // rate: 120,000 / 120 + 120 tax + 60 insurance = 1,180.00.
    const TotalsCase cases[] = {
        {"defaults", Loan(250000, 6.5, 30, 1.25, 0.5), "$1,944.75", "$318,861.22", "$93,750.00",
         "$37,500.00"},
        {"zeroRate", Loan(120000, 0, 10, 1.2, 0.6), "$1,180.00", "$0.00", "$14,400.00", "$7,200.00"},
        {"zeroTaxAndPmi", Loan(250000, 6.5, 30), "$1,580.17", "$318,861.22", "$0.00", "$0.00"},
        {"published100kAt4", Loan(100000, 4, 30), "$477.42", nullptr, "$0.00", "$0.00"},
        {"published200kAt6", Loan(200000, 6, 30), "$1,199.10", nullptr, "$0.00", "$0.00"},
        {"published180kAt4.25", Loan(180000, 4.25, 30), "$885.49", nullptr, "$0.00", "$0.00"},
        {"zeroAmount", Loan(0, 6.5, 30, 1.25, 0.5), "$0.00", "$0.00", "$0.00", "$0.00"},
    };
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AmortizationSchedule s = ComputeSchedule(c.loan);
        EXPECT_EQ(s.periodCount, 12 * c.loan.termYears);
        EXPECT_EQ(Money(s.monthlyPayment), c.monthlyPayment);
        if (c.totalInterest) {
            EXPECT_EQ(Money(s.totalInterest), c.totalInterest);
        }
        EXPECT_EQ(Money(s.totalTax), c.totalTax);
        EXPECT_EQ(Money(s.totalPMI), c.totalPmi);
        // One row per period, and the running sums run in step with the rows.
        EXPECT_EQ(s.rows.size(), static_cast<std::size_t>(s.periodCount));
        EXPECT_EQ(s.cumulativePaid.size(), s.rows.size());
    }
}

TEST(ComputeSchedule, PaymentSplitsIntoItsShares)
{
    const AmortizationSchedule s = ComputeSchedule(Loan(250000, 6.5, 30, 1.25, 0.5));
    EXPECT_EQ(Money(s.principalInterestPayment), "$1,580.17");
    // Tax per month is the rate times the initial amount over twelve: 250,000 × 1.25 % / 12 =
    // 260.42.
    EXPECT_EQ(Money(s.monthlyTaxRate * s.amount), "$260.42");
    EXPECT_EQ(Money(s.monthlyPmiRate * s.amount), "$104.17");
    // The total adds interest, principal, tax and insurance: 318,861.22 + 250,000 + 93,750 +
    // 37,500 = 700,111.22.
    EXPECT_EQ(Money(s.totalPaid), "$700,111.22");
}

struct RowCase {
    const char* name;
    LoanParameters loan;
    int period;
    const char* interest;
    const char* principal;
    const char* balance;
    const char* interestSum;
    const char* principalSum;
    const char* paidSum;
};

TEST(ComputeSchedule, RowsAndRunningSums)
{
    const LoanParameters defaults = Loan(250000, 6.5, 30, 1.25, 0.5);
    // First row of the defaults: interest 250,000 × 6.5 % / 12 = 1,354.17, principal 1,580.17 −
    // 1,354.17 = 226.00. The paid sum holds only principal and interest, with no tax or insurance.
    const RowCase cases[] = {
        {"defaultsFirst", defaults, 1, "$1,354.17", "$226.00", "$249,774.00", "$1,354.17", "$226.00",
         "$1,580.17"},
        {"defaultsTwelfth", defaults, 12, "$1,340.33", "$239.84", "$247,205.69", "$16,167.73", "$2,794.31",
         "$18,962.04"},
        {"defaultsLast", defaults, 360, "$8.51", "$1,571.66", "$0.00", "$318,861.22", "$250,000.00",
         "$568,861.22"},
        {"published200kAt6First", Loan(200000, 6, 30), 1, "$1,000.00", "$199.10", "$199,800.90", "$1,000.00",
         "$199.10", "$1,199.10"},
        {"published180kAt4.25AfterFiveYears", Loan(180000, 4.25, 30), 60, nullptr, nullptr, "$163,453.85",
         nullptr, "$16,546.15", nullptr},
        {"zeroRateLast", Loan(120000, 0, 10, 1.2, 0.6), 120, "$0.00", "$1,000.00", "$0.00", "$0.00",
         "$120,000.00", "$120,000.00"},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AmortizationSchedule s = ComputeSchedule(c.loan);
        // Periods count from 1, so period 12 reads index 11; at() throws rather than reading past
        // the rows.
        const auto i = static_cast<std::size_t>(c.period - 1);
        const ScheduleRow& row = s.rows.at(i);
        EXPECT_EQ(row.period, c.period);
        // A null expected text leaves that value unchecked, as the published cases give only some
        // figures.
        const std::pair<const char*, Extended> checks[] = {
            {c.interest, row.interest},
            {c.principal, row.principal},
            {c.balance, row.balance},
            {c.interestSum, s.cumulativeInterest[i]},
            {c.principalSum, s.cumulativePrincipal[i]},
            {c.paidSum, s.cumulativePaid[i]},
        };
        for (const auto& [expected, value] : checks) {
            if (expected) {
                EXPECT_EQ(Money(value), expected);
            }
        }
    }
}

TEST(ComputeSchedule, ZeroRateRepaysEvenly)
{
    const AmortizationSchedule s = ComputeSchedule(Loan(120000, 0, 10, 1.2, 0.6));
    ASSERT_EQ(s.rows.size(), 120u);
    for (const ScheduleRow& row : s.rows) {
        SCOPED_TRACE(row.period);
        EXPECT_EQ(Money(row.interest), "$0.00");
        EXPECT_EQ(Money(row.principal), "$1,000.00");
        EXPECT_EQ(Money(row.tax), "$120.00");
        EXPECT_EQ(Money(row.pmi), "$60.00");
        // After period 7 the balance is 120,000 − 7,000 = 113,000.
        EXPECT_EQ(Money(row.balance), Money(120000 - 1000 * row.period));
    }
}

// Tax and insurance are shares of the initial amount, never of the remaining balance, and
// stay out of the running sums.
TEST(ComputeSchedule, TaxAndInsuranceStayLevel)
{
    const AmortizationSchedule s = ComputeSchedule(Loan(250000, 6.5, 30, 1.25, 0.5));
    // Indices 0, 179 and 359 are the first, middle and last of 360 rows; this sum is compared
    // exactly, not as text.
    for (const std::size_t i : {std::size_t {0}, std::size_t {179}, std::size_t {359}}) {
        EXPECT_EQ(Money(s.rows[i].tax), "$260.42");
        EXPECT_EQ(Money(s.rows[i].pmi), "$104.17");
        EXPECT_EQ(s.cumulativePaid[i], s.cumulativeInterest[i] + s.cumulativePrincipal[i]);
    }
}

// The last balance is left as computed; a tiny negative residue must not show a minus sign.
TEST(ComputeSchedule, LastBalanceResidueIsKeptButShowsZero)
{
    const AmortizationSchedule s = ComputeSchedule(Loan(100000, 0.5, 10));
    ASSERT_EQ(s.rows.size(), 120u);
    EXPECT_LT(s.rows.back().balance, 0) << "this loan is chosen for its negative residue";
    EXPECT_GT(s.rows.back().balance, -1e-6L);
    EXPECT_EQ(Money(s.rows.back().balance), "$0.00");
}

TEST(ComputeSchedule, RowDatesCountFromTheStart)
{
    // A start on the 31st gives each row the last day of a shorter month and the 31st again where
    // the month has one.
    const AmortizationSchedule s = ComputeSchedule(Loan(100000, 5, 1, 0, 0, {2027, 1, 31}));
    const Date expected[] = {{2027, 2, 28},  {2027, 3, 31},  {2027, 4, 30},  {2027, 5, 31},
                             {2027, 6, 30},  {2027, 7, 31},  {2027, 8, 31},  {2027, 9, 30},
                             {2027, 10, 31}, {2027, 11, 30}, {2027, 12, 31}, {2028, 1, 31}};
    ASSERT_EQ(s.rows.size(), std::size(expected));
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.rows[i].date, expected[i]);
    }
    EXPECT_EQ(s.payoffDate, (Date {2028, 1, 31}));
}

TEST(ComputeSchedule, LeapDayStartKeepsTheDayWherePossible)
{
    // A start on a leap day keeps the 29th while the month has it and falls to the 28th in a
    // February without one.
    const AmortizationSchedule s = ComputeSchedule(Loan(100000, 5, 2, 0, 0, {2028, 2, 29}));
    EXPECT_EQ(s.rows[0].date, (Date {2028, 3, 29}));
    EXPECT_EQ(s.rows[11].date, (Date {2029, 2, 28}));
    EXPECT_EQ(s.rows[23].date, (Date {2030, 2, 28}));
    EXPECT_EQ(s.payoffDate, (Date {2030, 2, 28}));
}

// A rate so small that (1 + r)^-n rounds to 1 must not divide by zero.
TEST(ComputeSchedule, VanishingRateFallsBackToEvenRepayment)
{
    const AmortizationSchedule s = ComputeSchedule(Loan(120000, 1e-30, 10));
    // The fallback splits the amount evenly: 120,000 / 120 = 1,000.00.
    EXPECT_EQ(Money(s.principalInterestPayment), "$1,000.00");
    EXPECT_EQ(Money(s.rows.back().balance), "$0.00");
}

TEST(ComputeSchedule, RejectsInputsOutsideTheControlsLimits)
{
    struct {
        const char* name;
        LoanParameters loan;
        const char* message;
    } const cases[] = {
        {"termZero", Loan(1000, 5, 0), "The loan term must be a whole number of years from 1 to 50."},
        {"termTooLong", Loan(1000, 5, 51), "The loan term must be a whole number of years from 1 to 50."},
        {"negativeAmount", Loan(-1, 5, 10), "The loan amount must not be negative."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing error is reported as a failure; an exception of another type leaves the test
        // and fails it.
        try {
            ComputeSchedule(c.loan);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            // The whole message is compared, so changing its wording or the term limits of 1 to 50
            // changes these expectations.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

} // namespace
} // namespace fendrel
