#include "AprEquation.h"
#include "Error.h"
#include "NamedCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace fendrel {
namespace {

// One payment of `amount` at each of `count` monthly dates, the first `firstPeriod` whole
// months (after the odd days) from the advance.
void AddMonthly(std::vector<AprFlow>& payments, Extended amount, int count, int firstPeriod,
                Extended fraction = 0)
{
    for (int k = 0; k < count; ++k)
        payments.push_back({amount, firstPeriod + k, fraction});
}

Extended RoundedTo2(Extended percent) { return std::floor(percent * 100 + 0.5L) / 100; }

struct ExampleCase {
    std::string name;
    Extended advance;
    std::vector<AprFlow> payments;
    Extended expectedPercent; // as the regulation states it, 2 decimals
};

// The worked examples with a monthly unit period of 12 CFR 1026, Appendix J, paragraph (c).
// Their data are the regulation's: dates become whole months from the advance, and odd days
// a fraction of a month (days / 30).
std::vector<ExampleCase> AppendixJExamples()
{
    std::vector<ExampleCase> cases;
    {
        // (c)(1)(i): 5,000 advanced 1-10-78; 24 payments of 230 monthly from 2-10-78.
        ExampleCase c {"c1i_RegularFirstPeriod", 5000, {}, 9.69L};
        AddMonthly(c.payments, 230, 24, 1);
        cases.push_back(c);
    }
    {
        // (c)(1)(ii): 6,000 advanced 2-10-78; 36 payments of 200 monthly from 4-1-78. Counting
        // back whole months from 4-1-78 leaves 3-1-78; 2-10-78 to 3-1-78 is 19 odd days.
        ExampleCase c {"c1ii_LongFirstPeriod", 6000, {}, 11.82L};
        AddMonthly(c.payments, 200, 36, 1, Extended {19} / 30);
        cases.push_back(c);
    }
    {
        // (c)(2)(i): 5,000 advanced 1-10-78; a first payment of 250 on 2-10-78, then 23 of 230.
        ExampleCase c {"c2i_IrregularFirstPayment", 5000, {{250, 1, 0}}, 10.08L};
        AddMonthly(c.payments, 230, 23, 2);
        cases.push_back(c);
    }
    {
        // (c)(3)(i): 5,000 advanced 1-10-78; 23 payments of 230 from 2-10-78, a final one of 280.
        ExampleCase c {"c3i_IrregularFinalPayment", 5000, {}, 10.50L};
        AddMonthly(c.payments, 230, 23, 1);
        c.payments.push_back({280, 24, 0});
        cases.push_back(c);
    }
    {
        // (c)(4)(i): 5,000 advanced 1-10-78; 250 on 2-10-78, 22 of 230, a final one of 280.
        ExampleCase c {"c4i_IrregularFirstAndFinalPayments", 5000, {{250, 1, 0}}, 10.90L};
        AddMonthly(c.payments, 230, 22, 2);
        c.payments.push_back({280, 24, 0});
        cases.push_back(c);
    }
    return cases;
}

using fendrel::test::PrintTo;

class AppendixJ : public testing::TestWithParam<ExampleCase> { };

TEST_P(AppendixJ, GivesTheStatedRate)
{
    const ExampleCase& c = GetParam();
    const Extended apr = AnnualPercentageRate({{c.advance, 0, 0}}, c.payments);
    EXPECT_EQ(RoundedTo2(apr), c.expectedPercent) << static_cast<double>(apr);
}

INSTANTIATE_TEST_SUITE_P(Examples, AppendixJ, testing::ValuesIn(AppendixJExamples()),
                         [](const auto& info) { return info.param.name; });

// The discounted payments equal the advance at the rate found, to the precision promised.
TEST(AprEquation, TheRateBalancesTheEquation)
{
    for (const ExampleCase& c : AppendixJExamples()) {
        const Extended i = SolveUnitPeriodRate({{c.advance, 0, 0}}, c.payments);
        const auto balance = [&](Extended rate) {
            Extended sum = -c.advance;
            for (const AprFlow& p : c.payments)
                sum += p.amount
                    / ((1 + p.fraction * rate) * std::pow(1 + rate, static_cast<Extended>(p.periods)));
            return sum;
        };
        EXPECT_GT(balance(i - 1e-10L), 0) << c.name;
        EXPECT_LT(balance(i + 1e-10L), 0) << c.name;
    }
}

// A level annuity paid exactly at monthly rate r has r as its unit-period rate.
TEST(AprEquation, LevelPaymentAtRateRGivesR)
{
    for (const Extended annualPercent : {0.125L, 3.0L, 6.0L, 6.165L, 12.5L, 50.0L}) {
        const Extended r = annualPercent / 1200;
        const int n = 600;
        const Extended payment = 100000 * r / (1 - std::pow(1 + r, static_cast<Extended>(-n)));
        std::vector<AprFlow> payments;
        AddMonthly(payments, payment, n, 1);
        EXPECT_NEAR(static_cast<double>(SolveUnitPeriodRate({{100000, 0, 0}}, payments)),
                    static_cast<double>(r), 1e-13)
            << static_cast<double>(annualPercent);
    }
}

TEST(AprEquation, PaymentsThatAddUpToTheAdvanceGiveZero)
{
    std::vector<AprFlow> payments;
    AddMonthly(payments, 100, 12, 1);
    EXPECT_EQ(SolveUnitPeriodRate({{1200, 0, 0}}, payments), 0);
}

// Paying back less than was advanced is a negative rate, still unique.
TEST(AprEquation, PayingBackLessGivesANegativeRate)
{
    std::vector<AprFlow> payments;
    AddMonthly(payments, 90, 12, 1);
    const Extended i = SolveUnitPeriodRate({{1200, 0, 0}}, payments);
    Extended sum = 0;
    for (const AprFlow& p : payments)
        sum += p.amount / std::pow(1 + i, static_cast<Extended>(p.periods));
    EXPECT_LT(i, 0);
    EXPECT_NEAR(static_cast<double>(sum), 1200, 1e-9);
}

TEST(AprEquation, AdvancesLaterThanTheStartAreDiscountedToo)
{
    // Two halves advanced a month apart; equal to one advance of their present value.
    std::vector<AprFlow> payments;
    AddMonthly(payments, 230, 24, 2);
    const Extended i = SolveUnitPeriodRate({{2500, 0, 0}, {2500, 1, 0}}, payments);
    const Extended single = SolveUnitPeriodRate({{2500 + 2500 / (1 + i), 0, 0}}, payments);
    EXPECT_NEAR(static_cast<double>(i), static_cast<double>(single), 1e-13);
}

// The flows may come in any order; odd days on some flows only.
TEST(AprEquation, FlowsInAnyOrderGiveTheSameRate)
{
    for (ExampleCase c : AppendixJExamples()) {
        c.payments.push_back({40, 3, 0.25L});
        const Extended inOrder = SolveUnitPeriodRate({{c.advance, 0, 0}, {10, 0, 0.5L}}, c.payments);
        std::reverse(c.payments.begin(), c.payments.end());
        const Extended reversed = SolveUnitPeriodRate({{10, 0, 0.5L}, {c.advance, 0, 0}}, c.payments);
        EXPECT_EQ(inOrder, reversed) << c.name;
    }
}

TEST(AprEquation, WithoutAdvanceOrPaymentThereIsNoRate)
{
    const std::vector<AprFlow> payments {{100, 1, 0}};
    EXPECT_THROW(SolveUnitPeriodRate({}, payments), Error);
    EXPECT_THROW(SolveUnitPeriodRate({{100, 0, 0}}, {}), Error);
    EXPECT_THROW(SolveUnitPeriodRate({{100, 0, 0}}, {{100, -1, 0}}), Error);
    EXPECT_THROW(SolveUnitPeriodRate({{100, 0, 0}}, {{100, 1, 1.5L}}), Error);
    EXPECT_THROW(SolveUnitPeriodRate({{100, 0, 0}}, {{-100, 1, 0}}), Error);
    // Paid before it was advanced, and more than advanced: no rate balances that.
    EXPECT_THROW(SolveUnitPeriodRate({{100, 5, 0}}, {{200, 0, 0}}), Error);
}

} // namespace
} // namespace fendrel
