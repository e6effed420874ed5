#include "AmortizationSchedule.h"
#include "DisplayFormat.h"
#include "Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fendrel {
namespace {

const RegionalSettings kUs {};
constexpr Date kStart {2026, 1, 15};

std::int64_t Units(long double whole) { return static_cast<std::int64_t>(std::llround(whole * 10000)); }

LoanParameters Loan(long double amount, double rate, int years, double tax = 0, double pmi = 0)
{
    LoanParameters p;
    p.amount = Units(amount);
    p.annualRatePercent = rate;
    p.termYears = years;
    p.startDate = kStart;
    p.taxRatePercent = tax;
    p.pmiRatePercent = pmi;
    return p;
}

LoanParameters LargestLoan()
{
    LoanParameters p = Loan(0, 50, 50, 50, 50);
    p.amount = INT64_MAX;
    return p;
}

LoanParameters WithMonthly(LoanParameters p, long double extra)
{
    p.extras.monthly = Units(extra);
    return p;
}

std::string Money(Extended x) { return FormatMoney(x, kUs); }

bool SameBits(Extended a, Extended b)
{
    // The 80-bit value; the padding bytes of long double carry nothing.
    return std::memcmp(&a, &b, 10) == 0;
}

// A second, plain implementation of the extra-payment rules for a constant monthly extra,
// written from the rules rather than from the engine: the figures it gives are the
// expected values of the worked example.
struct PlainResult {
    int periods = 0;
    long double totalInterest = 0;
    long double totalExtra = 0;
};

PlainResult PlainMonthlyExtra(long double amount, double ratePercent, int years, long double extra)
{
    const long double r = (static_cast<long double>(ratePercent) * static_cast<long double>(1.0 / 12))
        * static_cast<long double>(0.01);
    const int n = 12 * years;
    const long double w = (amount * r) / (1 - powl(1 + r, -n));
    long double b = amount;
    PlainResult result;
    for (int k = 1; k <= n; ++k) {
        result.periods = k;
        result.totalInterest += b * r;
        if (w - b * r >= b)
            break;
        const long double owed = (b - w) + b * r;
        const long double paid = extra < owed ? extra : owed;
        result.totalExtra += paid;
        b = owed - paid;
        if (b < 0.005L)
            break;
    }
    return result;
}

// Extras that are present but all zero leave the level schedule exactly as it was.
TEST(ExtraPayments, NoneLeaveEveryFieldBitForBit)
{
    const LoanParameters loans[] = {Loan(250000, 6.5, 30, 1.25, 0.5), Loan(120000, 0, 10, 1.2, 0.6),
                                    Loan(100000, 0.5, 10), Loan(0, 6.5, 30, 1.25, 0.5), LargestLoan()};
    for (const LoanParameters& plain : loans) {
        SCOPED_TRACE(plain.amount);
        LoanParameters zeros = plain;
        zeros.extras.yearlyMonth = 7;
        zeros.extras.oneTime = {{2027, 3, 0}};
        const AmortizationSchedule a = ComputeSchedule(plain);
        const AmortizationSchedule b = ComputeSchedule(zeros);
        EXPECT_EQ(a.periodCount, b.periodCount);
        EXPECT_EQ(a.payoffDate, b.payoffDate);
        for (auto field :
             {&AmortizationSchedule::amount, &AmortizationSchedule::monthlyRate,
              &AmortizationSchedule::monthlyTaxRate, &AmortizationSchedule::monthlyPmiRate,
              &AmortizationSchedule::principalInterestPayment, &AmortizationSchedule::monthlyPayment,
              &AmortizationSchedule::totalTax, &AmortizationSchedule::totalPMI,
              &AmortizationSchedule::totalPaid, &AmortizationSchedule::totalInterest})
            EXPECT_TRUE(SameBits(a.*field, b.*field));
        ASSERT_EQ(a.rows.size(), b.rows.size());
        for (std::size_t i = 0; i < a.rows.size(); ++i) {
            const ScheduleRow& x = a.rows[i];
            const ScheduleRow& y = b.rows[i];
            ASSERT_TRUE(x.period == y.period && x.date == y.date && SameBits(x.interest, y.interest)
                        && SameBits(x.principal, y.principal) && SameBits(x.tax, y.tax)
                        && SameBits(x.pmi, y.pmi) && SameBits(x.balance, y.balance)
                        && SameBits(x.extra, y.extra) && x.extra == 0)
                << "row " << i;
            ASSERT_TRUE(SameBits(a.cumulativeInterest[i], b.cumulativeInterest[i])
                        && SameBits(a.cumulativePrincipal[i], b.cumulativePrincipal[i])
                        && SameBits(a.cumulativePaid[i], b.cumulativePaid[i]))
                << "row " << i;
        }
        EXPECT_TRUE(b.cumulativeInterestWithoutExtras.empty());
        EXPECT_EQ(b.lastPmiPeriod, 0);
        EXPECT_EQ(b.totalExtra, 0);
    }
}

// The number of payments of W + E that repay A: ⌈ln((W+E)/(W+E−rA)) / ln(1+r)⌉.
TEST(ExtraPayments, ConstantMonthlyExtraEndsWhereTheClosedFormSays)
{
    struct Case {
        const char* name;
        long double amount;
        double rate;
        int years;
        long double extra;
    };
    const Case cases[] = {
        {"200kAt6With100", 200000, 6, 30, 100},  {"250kAt6.5With500", 250000, 6.5, 30, 500},
        {"100kAt4With250", 100000, 4, 15, 250},  {"300kAt7.25With1000", 300000, 7.25, 30, 1000},
        {"150kAt3With50", 150000, 3, 20, 50},    {"80kAt12With1", 80000, 12, 10, 1},
        {"1mAt5With20k", 1000000, 5, 50, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AmortizationSchedule s = ComputeSchedule(WithMonthly(Loan(c.amount, c.rate, c.years), c.extra));
        const long double r = s.monthlyRate;
        const long double we = s.principalInterestPayment + c.extra;
        const long double exact = logl(we / (we - r * c.amount)) / logl(1 + r);
        ASSERT_GT(std::fabs(exact - std::round(exact)), 1e-6L) << "ambiguous case " << exact;
        EXPECT_EQ(s.periodCount, static_cast<int>(std::ceil(exact)));
        EXPECT_EQ(s.rows.size(), static_cast<std::size_t>(s.periodCount));
        EXPECT_EQ(s.rows.back().balance, 0);
        EXPECT_EQ(Money(s.cumulativePrincipal.back()), Money(s.amount));
        EXPECT_EQ(s.payoffDate, AddMonths(kStart, s.periodCount));
        EXPECT_EQ(s.periodsWithoutExtras, 12 * c.years);
        EXPECT_EQ(s.cumulativeInterestWithoutExtras.size(), static_cast<std::size_t>(12 * c.years));
    }
}

// 200,000 at 6 % for 30 years, 100 extra each month. Expected figures: the period count by
// hand from the closed form (ln(1299.10 / 299.10) / ln(1.005) = 294.4 → 295), the rest
// from PlainMonthlyExtra above; the plain loan's total interest, 231,676.38, is the figure
// published for this loan by every mortgage calculator.
TEST(ExtraPayments, WorkedExample200kAt6With100Extra)
{
    const AmortizationSchedule s = ComputeSchedule(WithMonthly(Loan(200000, 6, 30), 100));
    const PlainResult plain = PlainMonthlyExtra(200000, 6, 30, 100);
    EXPECT_EQ(plain.periods, 295);
    EXPECT_EQ(s.periodCount, 295);
    EXPECT_EQ(Money(s.interestWithoutExtras), "$231,676.38");
    EXPECT_EQ(Money(s.totalInterest), Money(plain.totalInterest));
    EXPECT_EQ(Money(s.totalExtra), Money(plain.totalExtra));
    EXPECT_EQ(Money(s.interestWithoutExtras - s.totalInterest), Money(231676.38L - plain.totalInterest));
    EXPECT_EQ(Money(s.monthlyPayment), "$1,199.10");
    EXPECT_EQ(Money(s.rows[0].extra), "$100.00");
    EXPECT_EQ(Money(s.rows[0].balance), "$199,700.90");
    EXPECT_EQ(Money(s.cumulativePrincipal[0]), "$299.10");
    EXPECT_EQ(s.cumulativePaid[0], s.cumulativeInterest[0] + s.cumulativePrincipal[0]);
}

LoanParameters WithOneTime(LoanParameters p, std::vector<OneTimePayment> payments)
{
    for (OneTimePayment& payment : payments)
        payment.amount *= 10000;
    p.extras.oneTime = std::move(payments);
    return p;
}

TEST(ExtraPayments, OneTimePayments)
{
    // Rows are dated the 15th of each month from February 2026 to January 2036.
    const LoanParameters loan = Loan(100000, 5, 10);
    struct Case {
        const char* name;
        std::vector<OneTimePayment> payments;
        int periods;
        std::vector<int> paidIn;
        int extraRow; // 1-based; 0: none
        const char* extraText;
    };
    const Case cases[] = {
        {"paysOffInItsMonth", {{2027, 2, 200000}}, 13, {13}, 13, nullptr},
        {"severalInOneMonthAddUp", {{2026, 5, 1000}, {2026, 5, 2500}}, 0, {4, 4}, 4, "$3,500.00"},
        {"beforeTheFirstPeriod", {{2026, 1, 5000}}, 120, {0}, 0, nullptr},
        {"afterTheLastPeriod", {{2036, 2, 5000}}, 120, {0}, 0, nullptr},
        {"afterTheLoanEnded", {{2027, 2, 200000}, {2027, 3, 100}}, 13, {13, 0}, 13, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AmortizationSchedule s = ComputeSchedule(WithOneTime(loan, c.payments));
        if (c.periods != 0) {
            EXPECT_EQ(s.periodCount, c.periods);
        }
        EXPECT_EQ(s.oneTimePeriods, c.paidIn);
        for (const ScheduleRow& row : s.rows)
            EXPECT_EQ(row.extra > 0, row.period == c.extraRow) << row.period;
        if (c.extraText) {
            EXPECT_EQ(Money(s.rows[c.extraRow - 1].extra), c.extraText);
        }
        EXPECT_EQ(s.rows.back().balance, 0);
    }
}

// A payment larger than the balance pays exactly what is owed.
TEST(ExtraPayments, ExtraNeverExceedsTheBalance)
{
    const AmortizationSchedule plain = ComputeSchedule(Loan(100000, 5, 10));
    const AmortizationSchedule s = ComputeSchedule(WithOneTime(Loan(100000, 5, 10), {{2027, 2, 200000}}));
    ASSERT_EQ(s.rows.size(), 13u);
    EXPECT_TRUE(SameBits(s.rows[12].extra,
                         (plain.rows[11].balance - plain.principalInterestPayment)
                             + plain.rows[11].balance * plain.monthlyRate));
    EXPECT_EQ(Money(s.cumulativePrincipal.back()), "$100,000.00");
}

TEST(ExtraPayments, YearlyExtraInItsMonth)
{
    struct Case {
        const char* name;
        int month;
        int firstPeriod; // rows are dated from February 2026
    };
    const Case cases[] = {
        {"startMonthByDefault", 0, 12}, {"startMonthChosen", 1, 12}, {"march", 3, 2}, {"december", 12, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanParameters p = Loan(100000, 5, 10);
        p.extras.yearly = Units(1200);
        p.extras.yearlyMonth = c.month;
        const AmortizationSchedule s = ComputeSchedule(p);
        for (const ScheduleRow& row : s.rows) {
            const bool due = row.period >= c.firstPeriod && (row.period - c.firstPeriod) % 12 == 0;
            if (row.balance > 0) {
                EXPECT_EQ(Money(row.extra), due ? "$1,200.00" : "$0.00") << row.period;
            }
        }
        EXPECT_LT(s.periodCount, 120);
    }
}

// Homeowners Protection Act, 12 U.S.C. 4902. Automatic termination: PMI is charged in period
// k only while the ORIGINAL schedule's balance at its start (the loan without extras) is above
// 78 % of the home value; borrower requested cancellation: while the balance actually owed
// at its start is above 80 %. Final termination: never after period n / 2. The home value
// enters as the amount does: its count of ten-thousandths times the double 0.0001.
void ExpectPmiRule(const AmortizationSchedule& s, const AmortizationSchedule& original, long double homeValue,
                   PmiTermination rule, int n)
{
    homeValue = static_cast<long double>(Units(homeValue)) * static_cast<long double>(0.0001);
    const bool automatic = rule == PmiTermination::Automatic;
    const long double limit = homeValue * static_cast<long double>(automatic ? 0.78 : 0.80);
    long double start = s.amount;
    int last = 0;
    for (const ScheduleRow& row : s.rows) {
        const auto k = static_cast<std::size_t>(row.period);
        const long double opening =
            automatic ? (k == 1 ? original.amount : original.rows[k - 2].balance) : start;
        const bool charged = opening > limit && row.period <= n / 2;
        EXPECT_EQ(row.pmi, charged ? s.amount * s.monthlyPmiRate : 0) << row.period;
        if (charged)
            last = row.period;
        start = row.balance;
    }
    EXPECT_EQ(s.lastPmiPeriod, last);
}

struct PmiCase {
    const char* name;
    long double amount;
    double rate;
    int years;
    long double homeValue;
    long double monthlyExtra;
    PmiTermination rule;
    int lastPmiPeriod; // -1: only the rule is checked
};

class PmiRules : public testing::TestWithParam<PmiCase> { };

TEST_P(PmiRules, EndAsTheLawSays)
{
    const PmiCase& c = GetParam();
    LoanParameters p = WithMonthly(Loan(c.amount, c.rate, c.years, 1.25, 0.5), c.monthlyExtra);
    const AmortizationSchedule original = ComputeSchedule(Loan(c.amount, c.rate, c.years, 1.25, 0.5));
    p.extras.homeValue = Units(c.homeValue);
    p.extras.pmiEnds = c.rule;
    const AmortizationSchedule s = ComputeSchedule(p);
    ExpectPmiRule(s, original, c.homeValue, c.rule, 12 * c.years);
    if (c.lastPmiPeriod >= 0) {
        EXPECT_EQ(s.lastPmiPeriod, c.lastPmiPeriod);
    }
    long double pmi = 0;
    for (const ScheduleRow& row : s.rows)
        pmi += row.pmi;
    EXPECT_TRUE(SameBits(s.totalPMI, pmi));
    const Extended firstPmi = s.rows[0].pmi;
    EXPECT_TRUE(
        SameBits(s.monthlyPayment, (s.principalInterestPayment + s.monthlyTaxRate * s.amount) + firstPmi));
    if (c.monthlyExtra == 0) {
        EXPECT_EQ(s.periodCount, 12 * c.years);
        EXPECT_TRUE(s.cumulativeInterestWithoutExtras.empty());
    }
}

constexpr auto kAuto = PmiTermination::Automatic;
constexpr auto kRequest = PmiTermination::BorrowerRequested;

INSTANTIATE_TEST_SUITE_P(
    Cases, PmiRules,
    testing::Values(PmiCase {"amountAtMost78Percent", 78000, 6, 30, 100000, 0, kAuto, 0},
                    PmiCase {"amountAtMost80PercentOnRequest", 80000, 6, 30, 100000, 0, kRequest, 0},
                    PmiCase {"crossing90Percent", 225000, 6.5, 30, 250000, 0, kAuto, -1},
                    PmiCase {"crossing90PercentOnRequest", 225000, 6.5, 30, 250000, 0, kRequest, -1},
                    PmiCase {"crossing95Percent15Years", 190000, 5, 15, 200000, 0, kAuto, -1},
                    PmiCase {"crossing80Percent", 400000, 7, 30, 500000, 0, kAuto, -1},
                    PmiCase {"midTermAt12Percent", 100000, 12, 30, 100000, 0, kAuto, 180},
                    PmiCase {"midTermOnRequest", 100000, 12, 30, 100000, 0, kRequest, 180},
                    PmiCase {"withExtras", 225000, 6.5, 30, 250000, 500, kAuto, -1},
                    PmiCase {"withExtrasOnRequest", 225000, 6.5, 30, 250000, 500, kRequest, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Without extras automatic termination ends where the balance column first shows the
// original 78 % crossing: the last period charged is the one whose opening balance is still
// above it.
TEST(PmiTermination, WithoutExtrasAutomaticEndsAtTheOriginalCrossing)
{
    const LoanParameters plain = Loan(225000, 6.5, 30, 1.25, 0.5);
    const AmortizationSchedule original = ComputeSchedule(plain);
    LoanParameters p = plain;
    p.extras.homeValue = Units(250000);
    const AmortizationSchedule s = ComputeSchedule(p);
    const long double limit = 195000; // 78 % of 250,000
    std::size_t crossing = 0;         // the first row whose balance is at most the limit
    while (original.rows[crossing].balance > limit)
        ++crossing;
    EXPECT_EQ(s.lastPmiPeriod, static_cast<int>(crossing) + 1);
    EXPECT_EQ(s.lastPmiPeriodWithoutExtras, s.lastPmiPeriod);
    // Worked out apart from the engine: 195,253.35 owed after period 108, 194,888.82 after 109.
    EXPECT_EQ(s.lastPmiPeriod, 109);
    EXPECT_EQ(Money(original.rows[107].balance), "$195,253.35");
    EXPECT_EQ(Money(original.rows[108].balance), "$194,888.82");
}

// Extras end a requested cancellation sooner; automatic termination keeps its original date.
TEST(PmiTermination, ExtrasMoveOnlyTheRequestedCancellation)
{
    LoanParameters p = WithMonthly(Loan(225000, 6.5, 30, 1.25, 0.5), 500);
    p.extras.homeValue = Units(250000);
    const AmortizationSchedule automatic = ComputeSchedule(p);
    p.extras.pmiEnds = PmiTermination::BorrowerRequested;
    const AmortizationSchedule requested = ComputeSchedule(p);
    p.extras.monthly = 0;
    const AmortizationSchedule requestedWithoutExtras = ComputeSchedule(p);
    EXPECT_EQ(automatic.lastPmiPeriod, 109);
    EXPECT_LT(requested.lastPmiPeriod, automatic.lastPmiPeriod);
    EXPECT_LT(requested.lastPmiPeriod, requestedWithoutExtras.lastPmiPeriod);
    // The schedule without extras stays the one the disclosed payments come from.
    EXPECT_EQ(requested.lastPmiPeriodWithoutExtras, requestedWithoutExtras.lastPmiPeriod);
}

TEST(ExtraPayments, HomeValueAloneKeepsTheLevelRows)
{
    LoanParameters p = Loan(225000, 6.5, 30, 1.25, 0.5);
    const AmortizationSchedule plain = ComputeSchedule(p);
    p.extras.homeValue = Units(250000);
    const AmortizationSchedule s = ComputeSchedule(p);
    ASSERT_EQ(s.rows.size(), plain.rows.size());
    for (std::size_t i = 0; i < s.rows.size(); ++i)
        ASSERT_TRUE(SameBits(s.rows[i].balance, plain.rows[i].balance)) << i;
    EXPECT_EQ(Money(s.totalTax), Money(plain.totalTax));
    EXPECT_EQ(Money(s.totalInterest), Money(plain.totalInterest));
    EXPECT_LT(s.totalPMI, plain.totalPMI);
}

TEST(ExtraPayments, TotalsCountOnlyTheRowsPaid)
{
    LoanParameters p = WithMonthly(Loan(200000, 6, 30, 1.2, 0.6), 100);
    const AmortizationSchedule s = ComputeSchedule(p);
    ASSERT_EQ(s.periodCount, 295);
    EXPECT_EQ(Money(s.totalTax), "$59,000.00"); // 200 a month × 295
    EXPECT_EQ(Money(s.totalPMI), "$29,500.00"); // 100 a month × 295
    EXPECT_EQ(s.payoffDate, (Date {2050, 8, 15}));
    EXPECT_EQ(s.payoffDate, s.rows.back().date);
}

TEST(ExtraPayments, RejectsWhatTheInputsCannotHold)
{
    struct Case {
        const char* name;
        void (*change)(ExtraPayments&);
        const char* message;
    };
    const char* negative = "Extra payments and the home value must not be negative.";
    const char* month = "An extra payment's month must be from 1 to 12.";
    const Case cases[] = {
        {"negativeMonthly", [](ExtraPayments& e) { e.monthly = -1; }, negative},
        {"negativeYearly", [](ExtraPayments& e) { e.yearly = -1; }, negative},
        {"negativeHomeValue", [](ExtraPayments& e) { e.homeValue = -1; }, negative},
        {"negativeOneTime",
         [](ExtraPayments& e) {
             e.oneTime = {{2027, 1, -1}};
         },
         negative},
        {"yearlyMonth13", [](ExtraPayments& e) { e.yearlyMonth = 13; }, month},
        {"oneTimeMonth0",
         [](ExtraPayments& e) {
             e.oneTime = {{2027, 0, 1}};
         },
         month},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanParameters p = Loan(100000, 5, 10);
        c.change(p.extras);
        try {
            ComputeSchedule(p);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Amounts at the input limit neither overflow their sum nor pay more than is owed.
TEST(ExtraPayments, HugeExtrasPayTheLoanOffAtOnce)
{
    LoanParameters p = Loan(250000, 6.5, 30);
    p.extras.monthly = INT64_MAX;
    p.extras.yearly = INT64_MAX;
    p.extras.yearlyMonth = 2;
    p.extras.oneTime = {{2026, 2, INT64_MAX}, {2026, 2, INT64_MAX}};
    const AmortizationSchedule s = ComputeSchedule(p);
    ASSERT_EQ(s.periodCount, 1);
    EXPECT_EQ(s.rows[0].balance, 0);
    EXPECT_EQ(Money(s.cumulativePrincipal[0]), "$250,000.00");
    EXPECT_EQ(s.oneTimePeriods, (std::vector<int> {1, 1}));
}

} // namespace
} // namespace fendrel
