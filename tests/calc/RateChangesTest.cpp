#include "AmortizationSchedule.h"
#include "CostFigures.h"
#include "DisplayFormat.h"
#include "Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fendrel {
namespace {

const RegionalSettings kUs {};

std::string Money(Extended x) { return FormatMoney(x, kUs); }

// 30 years from January 2026: period k is dated k months later, so period 61 is Feb 2031
// and period 360, the last, Jan 2056.
LoanParameters Loan(std::vector<RateChange> changes, double rate = 6, std::int64_t wholeAmount = 200000)
{
    LoanParameters p;
    p.amount = wholeAmount * 10000;
    p.annualRatePercent = rate;
    p.termYears = 30;
    p.startDate = {2026, 1, 15};
    p.rateChanges = std::move(changes);
    return p;
}

// The level payment that repays `balance` in `periods` at the monthly rate `r`, by the
// annuity formula W = B r / (1 - (1 + r)^-m) (any textbook on the mathematics of finance),
// or B / m without interest. Plain long double, apart from the engine.
long double Annuity(long double balance, long double annualPercent, int periods)
{
    const long double r = annualPercent / 1200.0L;
    if (r == 0)
        return balance / periods;
    return balance * r / (1 - std::pow(1 + r, -static_cast<long double>(periods)));
}

void ExpectSameRows(const AmortizationSchedule& a, const AmortizationSchedule& b, int fromPeriod,
                    int toPeriod)
{
    for (int k = fromPeriod; k <= toPeriod; ++k) {
        SCOPED_TRACE(k);
        const ScheduleRow& x = a.rows.at(static_cast<std::size_t>(k - 1));
        const ScheduleRow& y = b.rows.at(static_cast<std::size_t>(k - 1));
        EXPECT_EQ(x.interest, y.interest);
        EXPECT_EQ(x.principal, y.principal);
        EXPECT_EQ(x.balance, y.balance);
        EXPECT_EQ(x.levelPayment, y.levelPayment);
    }
}

void ExpectTotalsAreRowSums(const AmortizationSchedule& s)
{
    Extended interest = 0;
    for (const ScheduleRow& row : s.rows)
        interest = interest + row.interest;
    EXPECT_EQ(s.totalInterest, interest);
    EXPECT_EQ(s.totalInterest, s.cumulativeInterest.back());
    EXPECT_EQ(s.monthlyPayment, s.rows.front().levelPayment + s.rows.front().tax + s.rows.front().pmi);
}

TEST(RateChanges, ChangeToTheSameRateKeepsThePayment)
{
    const AmortizationSchedule plain = ComputeSchedule(Loan({}));
    const AmortizationSchedule s = ComputeSchedule(Loan({{2031, 2, 6}}));
    ASSERT_EQ(s.rateSteps.size(), 1u);
    for (const ScheduleRow& row : s.rows)
        ASSERT_EQ(Money(row.levelPayment), "$1,199.10") << row.period;
    EXPECT_EQ(Money(s.totalInterest), Money(plain.totalInterest));
    EXPECT_EQ(Money(s.rows.back().balance), "$0.00");
}

// For each case: the change's period k and new rate; row k must recast on the balance of row
// k - 1 over the 360 - k + 1 periods left, every row from k on use that payment and rate.
TEST(RateChanges, SingleChangeRecastsOnTheBalanceOwed)
{
    struct Case {
        const char* name;
        RateChange change;
        int period;
    } const cases[] = {
        {"riseAfterFiveYears", {2031, 2, 7.5}, 61},
        {"fallInTheSecondPeriod", {2026, 3, 4.25}, 2},
        {"toZero", {2036, 1, 0}, 120},
        {"inTheLastPeriod", {2056, 1, 9}, 360},
    };
    const AmortizationSchedule plain = ComputeSchedule(Loan({}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AmortizationSchedule s = ComputeSchedule(Loan({c.change}));
        ASSERT_EQ(s.rows.size(), 360u);
        EXPECT_EQ(s.rateChangePeriods, std::vector<int> {c.period});
        ExpectSameRows(s, plain, 1, c.period - 1);
        const long double before = s.rows[static_cast<std::size_t>(c.period - 2)].balance;
        const long double w = Annuity(before, c.change.annualRatePercent, 360 - c.period + 1);
        const ScheduleRow& row = s.rows[static_cast<std::size_t>(c.period - 1)];
        EXPECT_NEAR(static_cast<double>(row.levelPayment), static_cast<double>(w), 1e-9);
        EXPECT_NEAR(static_cast<double>(row.interest),
                    static_cast<double>(before * c.change.annualRatePercent / 1200), 1e-9);
        for (std::size_t i = static_cast<std::size_t>(c.period - 1); i < s.rows.size(); ++i) {
            EXPECT_EQ(s.rows[i].levelPayment, row.levelPayment);
            EXPECT_EQ(s.rows[i].annualRatePercent, c.change.annualRatePercent);
            EXPECT_NEAR(static_cast<double>(s.rows[i].principal + s.rows[i].interest),
                        static_cast<double>(row.levelPayment), 1e-9);
        }
        EXPECT_EQ(Money(s.rows.back().balance), "$0.00");
        EXPECT_EQ(Money(s.principalInterestPayment), "$1,199.10") << "the first period's payment";
        ExpectTotalsAreRowSums(s);
    }
}

TEST(RateChanges, ChangeToZeroRepaysTheBalanceEvenly)
{
    const AmortizationSchedule s = ComputeSchedule(Loan({{2036, 1, 0}}));
    const Extended b = s.rows[118].balance;
    for (std::size_t i = 119; i < 360; ++i) {
        EXPECT_EQ(s.rows[i].interest, 0);
        EXPECT_EQ(s.rows[i].principal, b / 241);
    }
    EXPECT_EQ(Money(s.rows.back().balance), "$0.00");
}

// Entries in any order; the later of two for one month wins and the earlier is ignored.
TEST(RateChanges, SeveralChangesApplyInDateOrder)
{
    const AmortizationSchedule s = ComputeSchedule(Loan({
        {2033, 2, 8},
        {2031, 2, 7},
        {2032, 2, 9},
        {2032, 2, 7.5},
    }));
    EXPECT_EQ(s.rateChangePeriods, (std::vector<int> {85, 61, 0, 73}));
    ASSERT_EQ(s.rateSteps.size(), 3u);
    const struct {
        int period;
        double rate;
    } expected[] = {{1, 6}, {60, 6}, {61, 7}, {72, 7}, {73, 7.5}, {84, 7.5}, {85, 8}, {360, 8}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.period);
        EXPECT_EQ(s.rows[static_cast<std::size_t>(e.period - 1)].annualRatePercent, e.rate);
    }
    // Each recast against the annuity on the balance of the row before it.
    for (const int k : {61, 73, 85}) {
        SCOPED_TRACE(k);
        const ScheduleRow& row = s.rows[static_cast<std::size_t>(k - 1)];
        const long double w =
            Annuity(s.rows[static_cast<std::size_t>(k - 2)].balance, row.annualRatePercent, 360 - k + 1);
        EXPECT_NEAR(static_cast<double>(row.levelPayment), static_cast<double>(w), 1e-9);
    }
    EXPECT_EQ(Money(s.rows.back().balance), "$0.00");
    ExpectTotalsAreRowSums(s);
}

TEST(RateChanges, EntriesOutsideTheScheduleAreIgnored)
{
    const AmortizationSchedule plain = ComputeSchedule(Loan({}));
    const struct {
        const char* name;
        RateChange change;
    } cases[] = {
        {"firstPeriod", {2026, 2, 9}},        {"startMonth", {2026, 1, 9}}, {"beforeTheStart", {2020, 6, 9}},
        {"afterTheLastPeriod", {2056, 2, 9}}, {"farLater", {2100, 1, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AmortizationSchedule s = ComputeSchedule(Loan({c.change, {2031, 2, 6}}));
        EXPECT_EQ(s.rateChangePeriods, (std::vector<int> {0, 61}));
        const AmortizationSchedule ignored = ComputeSchedule(Loan({c.change}));
        EXPECT_EQ(ignored.rateChangePeriods, std::vector<int> {0});
        EXPECT_TRUE(ignored.rateSteps.empty());
        ExpectSameRows(ignored, plain, 1, 360);
        EXPECT_EQ(ignored.totalInterest, plain.totalInterest);
        EXPECT_EQ(ignored.totalPaid, plain.totalPaid);
    }
}

// The extras pay on top of the current payment; the schedule without extras applies the same
// change on its own balance.
TEST(RateChanges, ExtrasUseTheCurrentPayment)
{
    LoanParameters p = Loan({{2031, 2, 8}});
    p.extras.monthly = 200 * 10000;
    const AmortizationSchedule s = ComputeSchedule(p);
    const AmortizationSchedule noExtras = ComputeSchedule(Loan({{2031, 2, 8}}));
    EXPECT_EQ(s.interestWithoutExtras, noExtras.totalInterest);
    EXPECT_EQ(s.periodsWithoutExtras, 360);
    ASSERT_LT(s.periodCount, 360);
    ASSERT_EQ(s.rateSteps.size(), 1u);
    EXPECT_EQ(s.rateSteps[0].paymentWithoutExtras, noExtras.rows[60].levelPayment);

    const ScheduleRow& row = s.rows[60];
    const long double before = s.rows[59].balance;
    EXPECT_NEAR(static_cast<double>(row.levelPayment), static_cast<double>(Annuity(before, 8, 300)), 1e-9);
    EXPECT_LT(row.levelPayment, noExtras.rows[60].levelPayment) << "a smaller balance, a smaller payment";
    EXPECT_EQ(Money(row.extra), "$200.00");
    Extended paid = 0;
    for (const ScheduleRow& r : s.rows) {
        paid = paid + r.principal + r.extra;
        if (r.period < s.periodCount) {
            EXPECT_NEAR(static_cast<double>(r.principal + r.interest), static_cast<double>(r.levelPayment),
                        1e-9)
                << r.period;
        }
    }
    EXPECT_EQ(Money(paid), "$200,000.00");
    EXPECT_EQ(s.rows.back().balance, 0);
    EXPECT_EQ(s.totalInterest, s.cumulativeInterest.back());
}

// The rate as the CSV and the input lines write it.
TEST(RateChanges, RateTextHasAtMostFourDecimals)
{
    const std::pair<double, const char*> cases[] = {
        {6.5, "6.5"},       {7, "7"},     {6.125, "6.125"}, {0, "0"},         {50, "50"},
        {0.0001, "0.0001"}, {7.3, "7.3"}, {4.99999, "5"},   {10.05, "10.05"},
    };
    for (const auto& [rate, text] : cases)
        EXPECT_EQ(RateText(rate), text) << rate;
    RegionalSettings german;
    german.decimalSeparator = ",";
    german.percentPattern = "#\u00a0%";
    EXPECT_EQ(FormatRatePercent(6.125, german), "6,125\u00a0%");
}

// A schedule computed again in place carries nothing over from the earlier inputs.
TEST(RateChanges, RecalculationInPlaceForgetsEarlierChanges)
{
    AmortizationSchedule s;
    ComputeSchedule(Loan({{2031, 2, 8}, {2020, 1, 3}}), s);
    ComputeSchedule(Loan({}), s);
    const AmortizationSchedule plain = ComputeSchedule(Loan({}));
    EXPECT_TRUE(s.rateSteps.empty());
    EXPECT_TRUE(s.rateChangePeriods.empty());
    ExpectSameRows(s, plain, 1, 360);
    EXPECT_EQ(s.totalInterest, plain.totalInterest);
}

TEST(RateChanges, RejectsBadEntries)
{
    const struct {
        const char* name;
        RateChange change;
        const char* message;
    } cases[] = {
        {"month0", {2031, 0, 6}, "A rate change's month must be from 1 to 12."},
        {"month13", {2031, 13, 6}, "A rate change's month must be from 1 to 12."},
        {"negative", {2031, 2, -0.5}, "A new rate must be from 0 to 50 percent."},
        {"above50", {2031, 2, 50.5}, "A new rate must be from 0 to 50 percent."},
        {"nan",
         {2031, 2, std::numeric_limits<double>::quiet_NaN()},
         "A new rate must be from 0 to 50 percent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ComputeSchedule(Loan({c.change}));
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The APR discloses the recast payments of the schedule without extras.
TEST(RateChanges, CostFiguresUseTheRecastPayments)
{
    LoanParameters p = Loan({{2031, 2, 8}});
    p.costs.lenderFees = 1000 * 10000;
    p.extras.monthly = 100 * 10000;
    const AmortizationSchedule s = ComputeSchedule(p);
    const CostFigures f = ComputeCostFigures(p, s);
    const AmortizationSchedule noExtras = ComputeSchedule(Loan({{2031, 2, 8}}));
    const std::int64_t first = ShownCents(noExtras.rows[0].levelPayment);
    const std::int64_t later = ShownCents(noExtras.rows[60].levelPayment);
    // The last payment is what the whole-cent payments leave owed, with its interest
    // (12 CFR 1026.18(g)): 1,434.33 after 299 of 1,436.42, figured apart from the engine.
    EXPECT_EQ(f.totalOfPayments, 60 * first + 299 * later + 143'433);
    LoanParameters level = Loan({});
    level.costs = p.costs;
    EXPECT_GT(f.apr, ComputeCostFigures(level, ComputeSchedule(level)).apr);
}

} // namespace
} // namespace fendrel

namespace fendrel {

// For gtest's messages.
void PrintTo(const RateChange& c, std::ostream* out);
void PrintTo(const RateChange& c, std::ostream* out)
{
    *out << c.year << '-' << c.month << '=' << c.annualRatePercent;
}

namespace {

AdjustableRate Arm(int fixedYears, int everyMonths, double assumed, double first, double periodic,
                   double lifetime, bool worstCase = false)
{
    return {fixedYears, everyMonths, assumed, first, periodic, lifetime, worstCase};
}

// A 30-year loan from Jan 2026: adjustment j takes effect 12 F + 1 + j M months later.
TEST(AdjustableRate, ExpandsIntoTheChangesTheCapsAllow)
{
    const struct {
        const char* name;
        double initial;
        AdjustableRate arm;
        std::vector<RateChange> expected;
    } cases[] = {
        {"reachesTheAssumedRateAtOnce", 6.5, Arm(5, 12, 7.5, 2, 2, 5), {{2031, 2, 7.5}}},
        {"assumedRateIsTheInitialOne", 6.5, Arm(5, 12, 6.5, 2, 2, 5), {}},
        {"capsBindEachStep", 6.5, Arm(5, 12, 10, 2, 1, 5), {{2031, 2, 8.5}, {2032, 2, 9.5}, {2033, 2, 10}}},
        {"lifetimeCapStopsTheRise",
         6.5,
         Arm(7, 6, 14, 2, 2, 5),
         {{2033, 2, 8.5}, {2033, 8, 10.5}, {2034, 2, 11.5}}},
        {"fallsWithinTheCaps", 6.5, Arm(5, 12, 0, 2, 2, 5), {{2031, 2, 4.5}, {2032, 2, 2.5}, {2033, 2, 1.5}}},
        {"floorAtZero", 3, Arm(3, 12, -1, 2, 2, 5), {{2029, 2, 1}, {2030, 2, 0}}},
        {"zeroFirstCapWaitsForTheNext", 6.5, Arm(5, 12, 7.5, 0, 2, 5), {{2032, 2, 7.5}}},
        {"worstCase", 6.5, Arm(5, 12, 0, 2, 2, 5, true), {{2031, 2, 8.5}, {2032, 2, 10.5}, {2033, 2, 11.5}}},
        {"worstCaseStopsAt50", 48, Arm(10, 12, 0, 5, 2, 5, true), {{2036, 2, 50}}},
        {"decimalsStayAsTyped",
         5.3,
         Arm(5, 12, 0, 2, 2, 5, true),
         {{2031, 2, 7.3}, {2032, 2, 9.3}, {2033, 2, 10.3}}},
        {"onlyWithinTheTerm", 6.5, Arm(29, 12, 12, 1, 1, 5), {{2055, 2, 7.5}}},
        {"fixedForTheWholeTerm", 6.5, Arm(30, 12, 12, 1, 1, 5), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExpandAdjustableRate(c.arm, c.initial, {2026, 1, 15}, 30), c.expected);
    }
}

TEST(AdjustableRate, ExpandedChangesApplyInTheirPeriods)
{
    LoanParameters p = Loan({}, 6.5);
    p.rateChanges = ExpandAdjustableRate(Arm(5, 12, 0, 2, 2, 5, true), 6.5, p.startDate, p.termYears);
    const AmortizationSchedule s = ComputeSchedule(p);
    EXPECT_EQ(s.rateChangePeriods, (std::vector<int> {61, 73, 85}));
}

// The preset's steps, then the loan's own entries as entered. Each step moves from the rate in
// force, an entry's included, within the caps; an entry in a step's month takes its place.
// 6.5 % from Jan 2026, worst case 5/12 2/2/5: steps in Feb 2031, 2032, 2033, ...
TEST(AdjustableRate, EffectiveChangesAreTheStepsThenTheOwnEntries)
{
    const AdjustableRate worst = Arm(5, 12, 0, 2, 2, 5, true);
    const struct {
        const char* name;
        std::vector<RateChange> entries;
        std::optional<AdjustableRate> preset;
        std::vector<RateChange> expected;
        double rateInFeb2032; // period 73
    } cases[] = {
        {"entriesAlone", {{2033, 2, 7}, {2031, 2, 8}}, std::nullopt, {{2033, 2, 7}, {2031, 2, 8}}, 8},
        {"presetAlone", {}, worst, {{2031, 2, 8.5}, {2032, 2, 10.5}, {2033, 2, 11.5}}, 10.5},
        {"entryBeforeTheFirstStep",
         {{2029, 7, 6}},
         worst,
         {{2031, 2, 8}, {2032, 2, 10}, {2033, 2, 11.5}, {2029, 7, 6}},
         10},
        {"entryBetweenSteps",
         {{2031, 8, 6}},
         worst,
         {{2031, 2, 8.5}, {2032, 2, 8}, {2033, 2, 10}, {2034, 2, 11.5}, {2031, 8, 6}},
         8},
        {"entryTakesTheStepsPlace",
         {{2032, 2, 7}},
         worst,
         {{2031, 2, 8.5}, {2033, 2, 9}, {2034, 2, 11}, {2035, 2, 11.5}, {2032, 2, 7}},
         7},
        {"laterEntryOfAMonthWins",
         {{2032, 2, 9}, {2032, 2, 7}},
         worst,
         {{2031, 2, 8.5}, {2033, 2, 9}, {2034, 2, 11}, {2035, 2, 11.5}, {2032, 2, 9}, {2032, 2, 7}},
         7},
        {"ignoredEntryChangesNothing",
         {{2026, 1, 9}},
         worst,
         {{2031, 2, 8.5}, {2032, 2, 10.5}, {2033, 2, 11.5}, {2026, 1, 9}},
         10.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoanParameters p = Loan(c.entries, 6.5);
        p.adjustableRate = c.preset;
        EXPECT_EQ(EffectiveRateChanges(p), c.expected);
        // The schedule applies exactly these, a period for each.
        const AmortizationSchedule s = ComputeSchedule(p);
        EXPECT_EQ(s.rateChangePeriods.size(), c.expected.size());
        EXPECT_EQ(s.rows.at(72).annualRatePercent, c.rateInFeb2032);
    }
}

// For random presets and random edits of the rate, start and term of a loan whose schedule
// was already made, the steps the schedule applies obey the fixed period and the caps, and
// are those of the same loan entered afresh.
TEST(AdjustableRate, StepsFollowEveryEditOfRateStartAndTerm)
{
    std::mt19937 random(33);
    const auto between = [&random](int low, int high) {
        return std::uniform_int_distribution(low, high)(random);
    };
    // A rate as typed: up to four decimals.
    const auto percent = [&between](int low, int high) {
        return between(low * 10000, high * 10000) / 10000.0;
    };
    constexpr double kExact = 1e-9; // four-decimal sums are rounded back to four decimals
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        AdjustableRate arm;
        arm.fixedYears = between(1, 12);
        arm.adjustEveryMonths = between(0, 3) == 0 ? between(1, 60) : 12 * between(1, 3);
        arm.assumedRatePercent = percent(-2, 20);
        arm.firstCapPercent = percent(0, 6);
        arm.periodicCapPercent = percent(0, 3);
        arm.lifetimeCapPercent = percent(0, 8);
        arm.worstCase = between(0, 1) == 1;
        LoanParameters loan = Loan({}, percent(0, 15));
        loan.termYears = between(1, 40);
        loan.adjustableRate = arm;
        // Some loans have entries of their own too, some in an adjustment's month.
        for (int entries = between(-2, 2); entries > 0; --entries) {
            const Date month =
                AddMonths(loan.startDate, between(0, 1) ? 12 * arm.fixedYears + 1 : between(-6, 500));
            loan.rateChanges.push_back({month.year, month.month, percent(0, 15)});
        }
        AmortizationSchedule s = ComputeSchedule(loan);
        // The edit, in place, as the window and `--loan` with options make it.
        switch (between(0, 2)) {
        case 0: loan.annualRatePercent = percent(0, 15); break;
        case 1: loan.startDate = AddMonths(loan.startDate, between(-30, 30)); break;
        default: loan.termYears = between(1, 40); break;
        }
        ComputeSchedule(loan, s);

        LoanParameters fresh = Loan(loan.rateChanges, loan.annualRatePercent);
        fresh.startDate = loan.startDate;
        fresh.termYears = loan.termYears;
        fresh.adjustableRate = arm;
        const AmortizationSchedule afresh = ComputeSchedule(fresh);
        ASSERT_EQ(s.rows.size(), afresh.rows.size());
        ExpectSameRows(s, afresh, 1, s.periodCount);
        if (loan.rateChanges.empty()) {
            EXPECT_EQ(EffectiveRateChanges(loan),
                      ExpandAdjustableRate(arm, loan.annualRatePercent, loan.startDate, loan.termYears));
        }

        // The rate an entry of the loan's own sets from a period on, the later of a month winning.
        std::map<int, double> entryRates;
        for (const RateChange& change : loan.rateChanges) {
            const int k = (change.year - loan.startDate.year) * 12 + change.month - loan.startDate.month;
            if (k >= 2 && k <= s.periodCount)
                entryRates[k] = change.annualRatePercent;
        }
        const double initial = loan.annualRatePercent;
        double before = initial;
        for (const ScheduleRow& row : s.rows) {
            const double rate = row.annualRatePercent;
            const int sinceFixed = row.period - (12 * arm.fixedYears + 1);
            if (const auto entry = entryRates.find(row.period); entry != entryRates.end()) {
                ASSERT_EQ(rate, entry->second) << "period " << row.period << ": the entry's rate";
            } else if (sinceFixed < 0 || sinceFixed % arm.adjustEveryMonths != 0) {
                ASSERT_EQ(rate, before) << "period " << row.period << ": no adjustment here";
            } else {
                const double cap = sinceFixed == 0 ? arm.firstCapPercent : arm.periodicCapPercent;
                const double lifetime = arm.lifetimeCapPercent + kExact;
                // The lifetime cap wins over a step from an entry's rate outside it.
                if (std::abs(before - initial) <= lifetime) {
                    ASSERT_LE(std::abs(rate - before), cap + kExact) << "period " << row.period;
                }
                ASSERT_LE(std::abs(rate - initial), lifetime) << "period " << row.period;
                ASSERT_GE(rate, 0);
                ASSERT_LE(rate, 50);
            }
            before = rate;
        }
    }
}

TEST(AdjustableRate, RejectsBadSettings)
{
    const struct {
        const char* name;
        AdjustableRate arm;
        const char* message;
    } cases[] = {
        {"noFixedYears", Arm(0, 12, 7, 2, 2, 5), "The fixed period must be from 1 to 50 years."},
        {"neverAdjusts", Arm(5, 0, 7, 2, 2, 5), "The rate must adjust every 1 to 600 months."},
        {"assumedTooHigh", Arm(5, 12, 51, 2, 2, 5), "The assumed rate must be from -50 to 50 percent."},
        {"negativeCap", Arm(5, 12, 7, 2, -1, 5), "The caps must be from 0 to 50 percent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ExpandAdjustableRate(c.arm, 6.5, {2026, 1, 15}, 30);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // A loan with such a preset has no schedule either.
        LoanParameters p = Loan({});
        p.adjustableRate = c.arm;
        try {
            ComputeSchedule(p);
            ADD_FAILURE() << "no error from the schedule";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

} // namespace
} // namespace fendrel
