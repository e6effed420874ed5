#include "Refinance.h"

#include "DecimalText.h"
#include "DisplayFormat.h"
#include "Error.h"
#include "MoneyUnit.h"
#include "WholeCents.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace fendrel {
namespace {

using cents::Cents;
using cents::DivideHalfUp;
using cents::DivideHalfUpWide;
using cents::Wide;

constexpr const char* kNone = "\u2014";
constexpr std::int32_t kWholePoints = 100'000; // 100 points in thousandths

void CheckTerms(const RefinanceTerms& terms)
{
    if (terms.month < 1 || terms.month > 12)
        throw Error("The refinance month must be from 1 to 12.");
    if (!(terms.annualRatePercent >= inputs::kMinPercent && terms.annualRatePercent <= inputs::kMaxPercent))
        throw Error("The new loan's rate must be from 0 to 50 percent.");
    if (terms.termYears < inputs::kMinTermYears || terms.termYears > inputs::kMaxTermYears)
        throw Error("The new loan's term must be a whole number of years from 1 to 50.");
    const LoanCosts& costs = terms.costs;
    if (costs.points < 0 || costs.lenderFees < 0 || costs.otherCosts < 0)
        throw Error("Points, lender fees and other closing costs must not be negative.");
    if (costs.points > kMaxPoints)
        throw Error("Points must be from 0 to 100.");
}

constexpr const char* kCostsTooHigh = kRefinanceCostsTooHigh;

// The new amount and its costs in cents, points on the new amount.
void FigureCosts(const RefinanceTerms& terms, RefinanceFigures& f)
{
    f.lenderFees = Cents(terms.costs.lenderFees);
    f.otherCosts = Cents(terms.costs.otherCosts);
    const std::int32_t points = terms.costs.points;
    if (terms.financeCosts) {
        if (points >= kWholePoints)
            throw Error(kCostsTooHigh);
        const Wide base = static_cast<Wide>(f.balance) + f.lenderFees + f.otherCosts;
        const Wide amount = DivideHalfUpWide(base * kWholePoints, kWholePoints - points);
        // The engine keeps amounts in ten-thousandths.
        if (amount > std::numeric_limits<std::int64_t>::max() / kMoneyUnitsPerCent)
            throw Error("The new loan amount is too large.");
        f.newAmount = static_cast<std::int64_t>(amount);
        f.points = static_cast<std::int64_t>(amount - base);
    } else {
        f.newAmount = f.balance;
        f.points = DivideHalfUp(static_cast<Wide>(f.newAmount) * points, kWholePoints);
    }
    f.closingCosts = f.points + f.lenderFees + f.otherCosts;
    if (f.closingCosts >= f.newAmount)
        throw Error(kCostsTooHigh);
    f.cashCosts = terms.financeCosts ? 0 : f.closingCosts;
}

LoanParameters NewLoan(const LoanParameters& current, const RefinanceTerms& terms, const RefinanceFigures& f)
{
    LoanParameters loan;
    loan.amount = f.newAmount * kMoneyUnitsPerCent;
    loan.annualRatePercent = terms.annualRatePercent;
    loan.termYears = terms.termYears;
    // Its period i is the current loan's period k + i − 1, so the extras fall in the same months.
    loan.startDate = AddMonths(current.startDate, f.period - 1);
    loan.extras = current.extras;
    loan.extras.yearlyMonth = YearlyExtraMonth(current.extras, current.startDate.month);
    loan.extras.homeValue = 0; // no PMI on either side
    return loan;
}

// Paid to the lender in a row: interest, principal and extra.
Extended Outlay(const ScheduleRow& row) { return (row.interest + row.principal) + row.extra; }

// The first month from which refinancing has cost no more than keeping, counting what each
// still owes, to the end of both loans; 0 when there is none.
int BreakEven(const AmortizationSchedule& current, const RefinanceFigures& f)
{
    const auto keepRows = static_cast<std::size_t>(f.keepPayments);
    const auto newRows = f.schedule.rows.size();
    const std::size_t months = std::max(keepRows, newRows);
    if (f.savings < 0)
        return 0;
    Extended keepPaid = 0;
    Extended newPaid = 0;
    std::size_t behind = 0; // the last month refinancing was behind
    for (std::size_t m = 1; m < months; ++m) {
        Extended keepOwed = 0;
        Extended newOwed = 0;
        if (m <= keepRows) {
            const ScheduleRow& row = current.rows[static_cast<std::size_t>(f.period) - 2 + m];
            keepPaid = keepPaid + Outlay(row);
            keepOwed = row.balance;
        }
        if (m <= newRows) {
            const ScheduleRow& row = f.schedule.rows[m - 1];
            newPaid = newPaid + Outlay(row);
            newOwed = row.balance;
        }
        const std::int64_t keep = ShownCents(keepPaid + keepOwed);
        const std::int64_t refinance = f.cashCosts + ShownCents(newPaid + newOwed);
        if (refinance > keep)
            behind = m;
    }
    // The last month's position is the savings themselves, so the two never disagree.
    return static_cast<int>(behind + 1);
}

std::string PlainCents(std::int64_t cents) { return FixedPointText(cents, 2, 2); }

std::string PlainMonth(const Date& date) { return YearMonthText(date.year, date.month); }

ComparisonCell None() { return {kNone, "", false}; }

ComparisonCell Money(std::int64_t cents, const RegionalSettings& settings)
{
    return {FormatCents(cents, settings), PlainCents(cents), false};
}

ComparisonCell Count(int value, const RegionalSettings& settings)
{
    const std::string plain = std::to_string(value);
    return {RegionalDigits(plain, settings), plain, false};
}

ComparisonCell Month(const Date& date, const RegionalSettings& settings)
{
    return {FormatMonthYear(date, settings), PlainMonth(date), false};
}

ComparisonCell Rate(double percent, const RegionalSettings& settings)
{
    return {FormatRatePercent(percent, settings), RateText(percent), false};
}

// A difference in words, since brackets or a minus sign on a saving or a lower payment read
// the wrong way round: `below` for an amount below 0, `above` for one above, each with "%"
// where the amount goes ("lower by %": "lower by $228.68"); "none" for 0. The plain value
// keeps its sign.
ComparisonCell Difference(std::int64_t cents, std::string_view below, std::string_view above,
                          const RegionalSettings& settings)
{
    if (cents == 0)
        return {"none", PlainCents(cents), false};
    const std::string_view words = cents < 0 ? below : above;
    const std::size_t at = words.find('%');
    std::string text(words.substr(0, at));
    text += FormatCents(cents < 0 ? -cents : cents, settings);
    text += words.substr(at + 1);
    return {text, PlainCents(cents), false};
}

// The lower of two different amounts is the better one.
void MarkLower(RefinanceRow& row, std::int64_t keep, std::int64_t refinance)
{
    row.keep.best = keep < refinance;
    row.refinance.best = refinance < keep;
}

// Whole money, or cents when the whole units would read 0.
std::string Amount(std::int64_t cents, const RegionalSettings& settings)
{
    if (cents > -100 && cents < 100 && cents != 0)
        return FormatCents(cents, settings);
    return FormatWholeMoney(static_cast<Extended>(cents) / 100, settings);
}

} // namespace

RefinanceFigures ComputeRefinance(const LoanParameters& current, const AmortizationSchedule& schedule,
                                  const RefinanceTerms& terms)
{
    CheckTerms(terms);
    RefinanceFigures f;
    const int startMonths = current.startDate.year * 12 + (current.startDate.month - 1);
    const long long k = static_cast<long long>(terms.year) * 12 + (terms.month - 1) - startMonths;
    const auto rows = static_cast<long long>(schedule.rows.size());
    if (k < 1 || k > rows)
        throw Error("The refinance month must be one of the loan's payment months.");
    f.period = static_cast<int>(k);
    const ScheduleRow& first = schedule.rows[static_cast<std::size_t>(k - 1)];
    f.date = first.date;
    f.balance = ShownCents(k == 1 ? schedule.amount : schedule.rows[static_cast<std::size_t>(k - 2)].balance);
    if (f.balance <= 0)
        throw Error("Nothing is owed in the refinance month.");
    FigureCosts(terms, f);
    f.currentRatePercent = first.annualRatePercent;
    f.currentPayment = ShownCents(first.levelPayment);

    ComputeSchedule(NewLoan(current, terms, f), f.schedule);
    f.newPayment = ShownCents(f.schedule.principalInterestPayment);
    f.monthlyDifference = f.newPayment - f.currentPayment;

    f.keepPayments = static_cast<int>(rows - k + 1);
    f.refinancePayments = static_cast<int>(f.schedule.rows.size());
    f.keepPayoff = schedule.payoffDate;
    f.refinancePayoff = f.schedule.payoffDate;
    Extended interest = 0;
    Extended paid = 0;
    for (auto i = static_cast<std::size_t>(k - 1); i < schedule.rows.size(); ++i) {
        interest = interest + schedule.rows[i].interest;
        paid = paid + Outlay(schedule.rows[i]);
    }
    f.keepInterest = ShownCents(interest);
    f.keepTotal = ShownCents(paid);
    interest = 0;
    paid = 0;
    for (const ScheduleRow& row : f.schedule.rows) {
        interest = interest + row.interest;
        paid = paid + Outlay(row);
    }
    f.refinanceInterest = ShownCents(interest);
    f.refinanceTotal = f.cashCosts + ShownCents(paid);
    f.savings = f.keepTotal - f.refinanceTotal;

    f.breakEvenMonths = BreakEven(schedule, f);
    if (f.breakEvenMonths > 0)
        f.breakEvenDate = AddMonths(current.startDate, f.period - 1 + f.breakEvenMonths);
    return f;
}

RefinanceFigures ComputeRefinance(const LoanParameters& current, const RefinanceTerms& terms)
{
    return ComputeRefinance(current, ComputeSchedule(current), terms);
}

std::vector<RefinanceRow> RefinanceRows(const RefinanceFigures& f, const RegionalSettings& settings)
{
    std::vector<RefinanceRow> rows;
    rows.reserve(12);
    rows.push_back({RefinanceFigure::LoanAmount, "Loan amount", Money(f.balance, settings),
                    Money(f.newAmount, settings)});
    rows.push_back({RefinanceFigure::Rate, "Annual interest rate", Rate(f.currentRatePercent, settings),
                    Rate(f.schedule.rows.empty() ? 0 : f.schedule.rows.front().annualRatePercent, settings)});
    rows.push_back({RefinanceFigure::Payments, "Number of payments", Count(f.keepPayments, settings),
                    Count(f.refinancePayments, settings)});
    rows.push_back({RefinanceFigure::MonthlyPayment, "Monthly payment", Money(f.currentPayment, settings),
                    Money(f.newPayment, settings)});
    MarkLower(rows.back(), f.currentPayment, f.newPayment);
    rows.push_back({RefinanceFigure::MonthlyDifference, "Monthly difference", None(),
                    Difference(f.monthlyDifference, "lower by %", "higher by %", settings)});
    rows.push_back({RefinanceFigure::ClosingCosts, "Closing costs", None(), Money(f.closingCosts, settings)});
    rows.push_back({RefinanceFigure::CashCosts, "Costs paid in cash", None(), Money(f.cashCosts, settings)});
    rows.push_back(
        {RefinanceFigure::BreakEven, "Break-even month", None(),
         f.breakEvenMonths > 0 ? Month(f.breakEvenDate, settings) : ComparisonCell {"Never", "never"}});
    rows.push_back({RefinanceFigure::PayoffDate, "Pay-off date", Month(f.keepPayoff, settings),
                    Month(f.refinancePayoff, settings)});
    rows.push_back({RefinanceFigure::TotalInterest, "Total interest", Money(f.keepInterest, settings),
                    Money(f.refinanceInterest, settings)});
    MarkLower(rows.back(), f.keepInterest, f.refinanceInterest);
    rows.push_back({RefinanceFigure::TotalCost, "Total cost", Money(f.keepTotal, settings),
                    Money(f.refinanceTotal, settings)});
    MarkLower(rows.back(), f.keepTotal, f.refinanceTotal);
    rows.push_back({RefinanceFigure::Savings, "Savings", None(),
                    Difference(f.savings, "costs % more", "saves %", settings)});
    return rows;
}

std::string RefinanceText(const RefinanceFigures& f, const RegionalSettings& settings)
{
    if (f.breakEvenMonths == 0)
        return "Refinancing never pays for itself and costs " + Amount(-f.savings, settings)
            + " more over the remaining term.";
    return "Refinancing pays for itself after " + RegionalDigits(std::to_string(f.breakEvenMonths), settings)
        + (f.breakEvenMonths == 1 ? " month" : " months") + " and saves " + Amount(f.savings, settings)
        + " over the remaining term.";
}

} // namespace fendrel
