#include "AmortizationSchedule.h"

#include "DisplayFormat.h"
#include "Error.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace fendrel {
namespace {

// These constants take part as their double values widened, not as the nearest
// extended values: that choice decides the last cent of some amounts.
constexpr double kOneTwelfth = 1.0 / 12;
constexpr double kPercent = 0.01;
// The shares of the home value at which the Homeowners Protection Act ends PMI: automatic
// termination at 78 %, borrower requested cancellation at 80 %.
constexpr double kAutomaticTerminationShare = 0.78;
constexpr double kRequestedCancellationShare = 0.80;

Extended MonthlyFraction(double annualPercent)
{
    return (static_cast<Extended>(annualPercent) * static_cast<Extended>(kOneTwelfth))
        * static_cast<Extended>(kPercent);
}

// Level payment of principal and interest. A rate so small that (1 + r)^-n rounds to 1
// would divide by zero; its limit is the zero-rate payment.
Extended LevelPayment(Extended amount, Extended rate, int periods)
{
    if (rate == 0)
        return amount / periods;
    const Extended denominator = 1 - std::pow(1 + rate, static_cast<Extended>(-periods));
    if (denominator == 0)
        return amount / periods;
    return (amount * rate) / denominator;
}

void ComputeTotals(const LoanParameters& parameters, AmortizationSchedule& s)
{
    s.amount = FromMoneyUnits(parameters.amount);
    s.monthlyRate = MonthlyFraction(parameters.annualRatePercent);
    s.periodCount = parameters.termYears * 12;
    s.monthlyTaxRate = MonthlyFraction(parameters.taxRatePercent);
    s.monthlyPmiRate = MonthlyFraction(parameters.pmiRatePercent);
    const Extended n = s.periodCount;
    s.totalTax = (s.monthlyTaxRate * s.amount) * n;
    s.totalPMI = (s.monthlyPmiRate * s.amount) * n;
    s.principalInterestPayment = LevelPayment(s.amount, s.monthlyRate, s.periodCount);
    s.monthlyPayment =
        (s.principalInterestPayment + s.monthlyTaxRate * s.amount) + s.monthlyPmiRate * s.amount;
    s.totalPaid = n * s.monthlyPayment;
    s.totalInterest = ((s.totalPaid - s.amount) - s.totalTax) - s.totalPMI;
    s.payoffDate = AddMonths(parameters.startDate, 12 * parameters.termYears);
}

// The rate changes that take effect, by period, the later entry winning within a month.
// Both sequences reuse their storage; the lists are short, so plain insertion does.
void ResolveRateChanges(const LoanParameters& parameters, AmortizationSchedule& s)
{
    // A preset's steps follow the current rate, start and term, so they are expanded here.
    std::vector<RateChange> withPreset;
    if (parameters.adjustableRate)
        withPreset = EffectiveRateChanges(parameters);
    const std::vector<RateChange>& changes = parameters.adjustableRate ? withPreset : parameters.rateChanges;
    s.rateChangePeriods.assign(changes.size(), 0);
    for (std::size_t i = 0; i < changes.size(); ++i)
        s.rateChangePeriods[i] = RateChangePeriod(changes[i], parameters.startDate, s.periodCount);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const int k = s.rateChangePeriods[i];
        if (k == 0)
            continue;
        bool overruled = false;
        for (std::size_t j = i + 1; j < changes.size() && !overruled; ++j)
            overruled = s.rateChangePeriods[j] == k;
        if (overruled) {
            s.rateChangePeriods[i] = 0;
            continue;
        }
        s.rateSteps.push_back(
            {k, changes[i].annualRatePercent, MonthlyFraction(changes[i].annualRatePercent), 0});
        for (std::size_t at = s.rateSteps.size() - 1; at > 0 && s.rateSteps[at - 1].period > k; --at)
            std::swap(s.rateSteps[at - 1], s.rateSteps[at]);
    }
}

// Whether a period charges PMI. It ends for good at the first period that does not.
struct PmiRule {
    int lastPeriod = 0;     // never after this one
    bool byBalance = false; // and only while the balance at the period's start is above
    Extended limit = 0;     // this one
};

Extended PmiLimit(const ExtraPayments& extras, double share)
{
    return FromMoneyUnits(extras.homeValue) * static_cast<Extended>(share);
}

// Final termination: never after the middle of the term.
int FinalTerminationPeriod(const AmortizationSchedule& s) { return s.periodsWithoutExtras / 2; }

// The rule of the schedule without extras: without a home value every period charges PMI;
// with one, the chosen rule's share of it ends PMI on the original schedule's balance.
PmiRule PmiWithoutExtras(const ExtraPayments& extras, const AmortizationSchedule& s)
{
    if (extras.homeValue <= 0)
        return {s.periodsWithoutExtras, false, 0};
    const double share = extras.pmiEnds == PmiTermination::Automatic ? kAutomaticTerminationShare
                                                                     : kRequestedCancellationShare;
    return {FinalTerminationPeriod(s), true, PmiLimit(extras, share)};
}

// With extras paid, automatic termination keeps the period found on the original schedule;
// a requested cancellation follows the balance actually owed.
PmiRule PmiWithExtras(const ExtraPayments& extras, const AmortizationSchedule& s)
{
    if (extras.homeValue > 0 && extras.pmiEnds == PmiTermination::BorrowerRequested)
        return {FinalTerminationPeriod(s), true, PmiLimit(extras, kRequestedCancellationShare)};
    return {s.lastPmiPeriodWithoutExtras, false, 0};
}

// A balance whose money text reads 0.00 is paid off: what is left is rounding, not debt.
bool ShowsAsZero(Extended balance) { return std::llabs(ToCurrency(balance)) <= 50; }

void ResetRows(AmortizationSchedule& s)
{
    const auto n = static_cast<std::size_t>(s.periodsWithoutExtras);
    s.rows.clear();
    s.cumulativeInterest.clear();
    s.cumulativePrincipal.clear();
    s.cumulativePaid.clear();
    s.rows.reserve(n);
    s.cumulativeInterest.reserve(n);
    s.cumulativePrincipal.reserve(n);
    s.cumulativePaid.reserve(n);
}

// The extra due in period `k`; marks the one-time payments it pays.
Extended DueExtra(const LoanParameters& parameters, const Date& date, int k, AmortizationSchedule& s)
{
    const ExtraPayments& extras = parameters.extras;
    for (std::size_t i = 0; i < extras.oneTime.size(); ++i) {
        const OneTimePayment& payment = extras.oneTime[i];
        if (payment.year == date.year && payment.month == date.month && payment.amount > 0)
            s.oneTimePeriods[i] = k;
    }
    return FromMoneyUnits(extras.DueIn(date, parameters.startDate.month));
}

// Which schedule a run of the rows makes.
enum class Extras { Unpaid, Paid };

// The rows of the term, each period in three steps: a rate change recasts W on the balance
// owed over the periods left, as the first W is formed; the extras (`Extras::Paid`) are paid on
// top of W; PMI is charged as `pmi` says. The schedule without extras runs every period of
// the term. With extras, a period whose principal clears the balance is the last one and
// takes no extra (a one-time payment of its month still counts as paid); otherwise the
// extra is at most what is still owed, and a balance that would show as 0.00 ends the loan.
// The groupings are part of the result: the balance is (B - W) + B*r, not B - (W - B*r).
// Returns the last period that charged PMI; 0: none.
int ComputeRows(const LoanParameters& parameters, Extras extras, const PmiRule& pmi, AmortizationSchedule& s)
{
    ResetRows(s);
    const int n = s.periodsWithoutExtras;
    Extended r = s.monthlyRate;
    Extended w = s.principalInterestPayment;
    double annualRate = parameters.annualRatePercent;
    std::size_t step = 0;
    Extended balance = s.amount;
    Extended interestSum = 0;
    Extended principalSum = 0;
    bool pmiEnded = false;
    int lastPmi = 0;
    for (int k = 1; k <= n; ++k) {
        ScheduleRow row;
        row.period = k;
        row.date = AddMonths(parameters.startDate, k);
        if (step < s.rateSteps.size() && s.rateSteps[step].period == k) {
            RateStep& change = s.rateSteps[step++];
            r = change.monthlyRate;
            annualRate = change.annualRatePercent;
            w = LevelPayment(balance, r, n - k + 1);
            if (extras == Extras::Unpaid)
                change.paymentWithoutExtras = w;
        }
        row.monthlyRate = r;
        row.levelPayment = w;
        row.annualRatePercent = annualRate;
        row.interest = balance * r;
        interestSum = interestSum + row.interest;
        row.principal = w - balance * r;
        row.tax = s.amount * s.monthlyTaxRate;
        pmiEnded = pmiEnded || k > pmi.lastPeriod || (pmi.byBalance && !(balance > pmi.limit));
        row.pmi = pmiEnded ? Extended {0} : s.amount * s.monthlyPmiRate;
        if (!pmiEnded)
            lastPmi = k;
        bool last = false;
        if (extras == Extras::Unpaid) {
            balance = (balance - w) + balance * r;
        } else if (row.principal >= balance) {
            // The level payment clears the loan: an extra due now has nothing left to pay,
            // but its month is inside the schedule, so it counts as paid, not ignored.
            DueExtra(parameters, row.date, k, s);
            row.principal = balance;
            balance = 0;
            last = true;
        } else {
            const Extended due = DueExtra(parameters, row.date, k, s);
            const Extended owed = (balance - w) + balance * r;
            row.extra = std::max(Extended {0}, std::min(due, owed));
            balance = owed - row.extra;
            last = ShowsAsZero(balance);
            if (last)
                balance = 0;
        }
        principalSum = principalSum + row.principal;
        principalSum = principalSum + row.extra;
        row.balance = balance;
        s.rows.push_back(row);
        s.cumulativeInterest.push_back(interestSum);
        s.cumulativePrincipal.push_back(principalSum);
        s.cumulativePaid.push_back(interestSum + principalSum);
        if (last)
            break;
    }
    return lastPmi;
}

// The totals of the rows actually paid.
void TotalRows(const LoanParameters& parameters, AmortizationSchedule& s)
{
    const auto paid = static_cast<int>(s.rows.size());
    s.periodCount = paid;
    s.payoffDate = AddMonths(parameters.startDate, paid);
    s.totalInterest = 0;
    s.totalPMI = 0;
    s.totalExtra = 0;
    s.lastPmiPeriod = 0;
    for (const ScheduleRow& row : s.rows) {
        s.totalInterest = s.totalInterest + row.interest;
        s.totalPMI = s.totalPMI + row.pmi;
        s.totalExtra = s.totalExtra + row.extra;
        if (row.pmi > 0)
            s.lastPmiPeriod = row.period;
    }
    s.totalTax = (s.monthlyTaxRate * s.amount) * static_cast<Extended>(paid);
    const Extended firstPmi = s.rows.empty() ? Extended {0} : s.rows.front().pmi;
    s.monthlyPayment = (s.principalInterestPayment + s.monthlyTaxRate * s.amount) + firstPmi;
    const Extended paidDown = s.cumulativePaid.empty() ? Extended {0} : s.cumulativePaid.back();
    s.totalPaid = (paidDown + s.totalTax) + s.totalPMI;
}

void CheckExtras(const ExtraPayments& extras)
{
    bool amounts = extras.monthly >= 0 && extras.yearly >= 0 && extras.homeValue >= 0;
    bool months = extras.yearlyMonth >= 0 && extras.yearlyMonth <= 12;
    if (extras.pmiEnds != PmiTermination::Automatic && extras.pmiEnds != PmiTermination::BorrowerRequested)
        throw Error("PMI ends automatically or on request.");
    for (const OneTimePayment& payment : extras.oneTime) {
        amounts = amounts && payment.amount >= 0;
        months = months && payment.month >= 1 && payment.month <= 12;
    }
    if (!amounts)
        throw Error("Extra payments and the home value must not be negative.");
    if (!months)
        throw Error("An extra payment's month must be from 1 to 12.");
}

void CheckRateChanges(const std::vector<RateChange>& changes)
{
    for (const RateChange& change : changes) {
        if (change.month < 1 || change.month > 12)
            throw Error("A rate change's month must be from 1 to 12.");
        if (!(change.annualRatePercent >= inputs::kMinPercent
              && change.annualRatePercent <= inputs::kMaxPercent))
            throw Error("A new rate must be from 0 to 50 percent.");
    }
}

// Every field back to its start, the sequences empty but with their storage kept.
void Reset(AmortizationSchedule& s)
{
    AmortizationSchedule fresh;
    fresh.rows.swap(s.rows);
    fresh.cumulativeInterest.swap(s.cumulativeInterest);
    fresh.cumulativePrincipal.swap(s.cumulativePrincipal);
    fresh.cumulativePaid.swap(s.cumulativePaid);
    fresh.cumulativeInterestWithoutExtras.swap(s.cumulativeInterestWithoutExtras);
    fresh.oneTimePeriods.swap(s.oneTimePeriods);
    fresh.rateSteps.swap(s.rateSteps);
    fresh.rateChangePeriods.swap(s.rateChangePeriods);
    s = std::move(fresh);
    s.rows.clear();
    s.cumulativeInterest.clear();
    s.cumulativePrincipal.clear();
    s.cumulativePaid.clear();
    s.cumulativeInterestWithoutExtras.clear();
    s.oneTimePeriods.clear();
    s.rateSteps.clear();
    s.rateChangePeriods.clear();
}

} // namespace

AmortizationSchedule ComputeSchedule(const LoanParameters& parameters)
{
    AmortizationSchedule schedule;
    ComputeSchedule(parameters, schedule);
    return schedule;
}

void ComputeSchedule(const LoanParameters& parameters, AmortizationSchedule& schedule)
{
    // The inputs keep these limits; a caller that does not would size the schedule wrongly.
    if (parameters.termYears < inputs::kMinTermYears || parameters.termYears > inputs::kMaxTermYears)
        throw Error("The loan term must be a whole number of years from 1 to 50.");
    if (parameters.amount < 0)
        throw Error("The loan amount must not be negative.");
    CheckExtras(parameters.extras);
    CheckRateChanges(parameters.rateChanges);
    if (parameters.adjustableRate)
        CheckAdjustableRate(*parameters.adjustableRate);
    Reset(schedule);
    ComputeTotals(parameters, schedule);
    ResolveRateChanges(parameters, schedule);
    const ExtraPayments& extras = parameters.extras;
    schedule.periodsWithoutExtras = schedule.periodCount;
    schedule.lastPmiPeriodWithoutExtras =
        ComputeRows(parameters, Extras::Unpaid, PmiWithoutExtras(extras, schedule), schedule);
    // The level totals hold while every row pays W and PMI; recast payments or PMI that ends
    // leave them behind, and then the rows add up to the totals.
    if (!schedule.rateSteps.empty() || extras.homeValue > 0)
        TotalRows(parameters, schedule);
    // What the loan would show without its extras: the savings are measured from it.
    schedule.interestWithoutExtras = schedule.totalInterest;
    if (extras.AnyExtra()) {
        schedule.cumulativeInterestWithoutExtras = schedule.cumulativeInterest;
        schedule.oneTimePeriods.assign(extras.oneTime.size(), 0);
        ComputeRows(parameters, Extras::Paid, PmiWithExtras(extras, schedule), schedule);
        TotalRows(parameters, schedule);
    }
}

} // namespace fendrel
