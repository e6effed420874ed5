#include "PayOffBy.h"
#include "AmortizationSchedule.h"
#include "NamedCases.h"

#include <gtest/gtest.h>

using namespace fendrel;

namespace {

using fendrel::test::PrintTo;

int MonthIndex(const Date& date) { return date.year * 12 + date.month - 1; }

Date EndWithMonthly(LoanParameters loan, std::int64_t monthly)
{
    loan.extras.monthly = monthly;
    return ComputeSchedule(loan).payoffDate;
}

struct PayOffCase {
    const char* name;
    LoanParameters loan;
    int year;
    int month;
};

LoanParameters Loan(std::int64_t amount, double rate, int years, Date start)
{
    LoanParameters loan = inputs::Defaults(start);
    loan.amount = amount;
    loan.annualRatePercent = rate;
    loan.termYears = years;
    return loan;
}

LoanParameters WithOtherExtras()
{
    LoanParameters loan = Loan(3'200'000'000, 7.25, 30, {2027, 1, 31});
    loan.extras.monthly = 5'000'000; // replaced by the search
    loan.extras.yearly = 20'000'000;
    loan.extras.oneTime = {{2030, 6, 150'000'000}};
    loan.extras.homeValue = 4'000'000'000;
    loan.extras.pmiEnds = PmiTermination::BorrowerRequested;
    return loan;
}

class PayOffByFound : public testing::TestWithParam<PayOffCase> { };

// The extra found ends the loan by the month; one cent less ends it later.
TEST_P(PayOffByFound, EndsByTheMonthAndOneCentLessDoesNot)
{
    const PayOffCase& c = GetParam();
    const PayOffByResult result = PayOffBy(c.loan, c.year, c.month);
    ASSERT_EQ(result.outcome, PayOffByResult::Outcome::Found);
    EXPECT_EQ(result.monthlyExtra % 100, 0) << "whole cents";
    const int target = c.year * 12 + c.month - 1;
    const Date end = EndWithMonthly(c.loan, result.monthlyExtra);
    EXPECT_LE(MonthIndex(end), target);
    EXPECT_EQ(result.payoffDate, end);
    EXPECT_GT(MonthIndex(EndWithMonthly(c.loan, result.monthlyExtra - 100)), target);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PayOffByFound,
    testing::Values(PayOffCase {"Defaults15Years", Loan(2'500'000'000, 6.5, 30, {2027, 3, 1}), 2042, 3},
                    PayOffCase {"OneMonthEarlier", Loan(2'500'000'000, 6.5, 30, {2027, 3, 1}), 2057, 2},
                    PayOffCase {"FirstPayment", Loan(2'500'000'000, 6.5, 30, {2027, 3, 1}), 2027, 4},
                    PayOffCase {"ZeroRate", Loan(1'200'000'000, 0, 10, {2026, 12, 15}), 2030, 7},
                    PayOffCase {"FiftyPercent", Loan(1'000'000'000, 50, 50, {2027, 1, 1}), 2035, 1},
                    PayOffCase {"OneYearTerm", Loan(100'000'000, 5, 1, {2027, 5, 31}), 2027, 9},
                    PayOffCase {"OtherExtrasStay", WithOtherExtras(), 2040, 12},
                    PayOffCase {"Fractions", Loan(1'234'567'891, 3.875, 20, {2027, 2, 28}), 2039, 11}));

TEST(PayOffBy, AMonthAtOrAfterTheEndIsAlreadyReached)
{
    const LoanParameters loan = Loan(2'500'000'000, 6.5, 30, {2027, 3, 1});
    for (const auto& [year, month] : {std::pair {2057, 3}, std::pair {2070, 1}}) {
        const PayOffByResult result = PayOffBy(loan, year, month);
        EXPECT_EQ(result.outcome, PayOffByResult::Outcome::AlreadyReached) << year;
        EXPECT_EQ(result.monthlyExtra, 0);
        EXPECT_EQ(result.payoffDate, (Date {2057, 3, 1}));
    }
    // Nothing owed is paid off, whatever the month.
    EXPECT_EQ(PayOffBy(Loan(0, 6.5, 30, {2027, 3, 1}), 2028, 1).outcome,
              PayOffByResult::Outcome::AlreadyReached);
}

TEST(PayOffBy, AMonthBeforeTheFirstPaymentIsImpossible)
{
    const LoanParameters loan = Loan(2'500'000'000, 6.5, 30, {2027, 3, 1});
    EXPECT_EQ(PayOffBy(loan, 2027, 3).outcome, PayOffByResult::Outcome::Impossible);
    EXPECT_EQ(PayOffBy(loan, 2020, 1).outcome, PayOffByResult::Outcome::Impossible);
}

TEST(PayOffBy, EachOutcomeReadsAsASentence)
{
    const LoanParameters loan = Loan(2'500'000'000, 6.5, 30, {2027, 3, 1});
    const RegionalSettings us;
    const auto text = [&](int year, int month) {
        return PayOffByText(PayOffBy(loan, year, month), loan, year, month, us);
    };
    const PayOffByResult found = PayOffBy(loan, 2042, 3);
    EXPECT_EQ(text(2042, 3),
              "An extra of $" + std::to_string(found.monthlyExtra / 10'000) + "."
                  + std::to_string(found.monthlyExtra / 100 % 100 + 100).substr(1)
                  + " each month pays the loan off by Mar 2042.");
    EXPECT_EQ(text(2060, 1), "The loan is paid off by Jan 2060 without an extra each month.");
    EXPECT_EQ(text(2027, 3),
              "No extra payment can pay the loan off by Mar 2027: the first payment is due in Apr 2027.");
}

} // namespace
