#include "AmortizationSchedule.h"

#include "DisplayFormat.h"
#include "Error.h"

#include <cmath>

namespace fendrel {
namespace {

// These constants take part as their double values widened, not as the nearest
// extended values: that choice decides the last cent of some amounts.
constexpr double kOneTwelfth = 1.0 / 12;
constexpr double kPercent = 0.01;
constexpr double kCurrencyUnit = 0.0001;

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
    s.amount = static_cast<Extended>(parameters.amount) * static_cast<Extended>(kCurrencyUnit);
    s.monthlyRate = MonthlyFraction(parameters.annualRatePercent);
    s.periodCount = parameters.termYears * 12;
    s.monthlyTaxRate = MonthlyFraction(parameters.taxRatePercent);
    s.monthlyPmiRate = MonthlyFraction(parameters.pmiRatePercent);
    const Extended n = s.periodCount;
    s.totalTax = (s.monthlyTaxRate * s.amount) * n;
    s.totalPMI = (s.monthlyPmiRate * s.amount) * n;
    s.principalInterestPayment = LevelPayment(s.amount, s.monthlyRate, s.periodCount);
    s.monthlyPayment = (s.principalInterestPayment + s.monthlyTaxRate * s.amount)
        + s.monthlyPmiRate * s.amount;
    s.totalPaid = n * s.monthlyPayment;
    s.totalInterest = ((s.totalPaid - s.amount) - s.totalTax) - s.totalPMI;
    s.payoffDate = AddMonths(parameters.startDate, 12 * parameters.termYears);
}

// The groupings below are part of the result: the balance is (B - W) + B*r, not B - (W - B*r).
void ComputeRows(const Date& startDate, AmortizationSchedule& s)
{
    const auto n = static_cast<std::size_t>(s.periodCount);
    s.rows.resize(n);
    s.cumulativeInterest.resize(n);
    s.cumulativePrincipal.resize(n);
    s.cumulativePaid.resize(n);
    const Extended r = s.monthlyRate;
    const Extended w = s.principalInterestPayment;
    Extended balance = s.amount;
    Extended interestSum = 0;
    Extended principalSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ScheduleRow& row = s.rows[i];
        row.period = static_cast<int>(i) + 1;
        row.date = AddMonths(startDate, row.period);
        row.interest = balance * r;
        interestSum = interestSum + row.interest;
        row.principal = w - balance * r;
        principalSum = principalSum + row.principal;
        row.tax = s.amount * s.monthlyTaxRate;
        row.pmi = s.amount * s.monthlyPmiRate;
        s.cumulativeInterest[i] = interestSum;
        s.cumulativePrincipal[i] = principalSum;
        s.cumulativePaid[i] = interestSum + principalSum;
        balance = (balance - w) + balance * r;
        row.balance = balance;
    }
}

} // namespace

AmortizationSchedule ComputeSchedule(const LoanParameters& parameters)
{
    // The inputs keep these limits; a caller that does not would size the schedule wrongly.
    if (parameters.termYears < inputs::kMinTermYears || parameters.termYears > inputs::kMaxTermYears)
        throw Error("The loan term must be a whole number of years from 1 to 50.");
    if (parameters.amount < 0)
        throw Error("The loan amount must not be negative.");
    AmortizationSchedule schedule;
    ComputeTotals(parameters, schedule);
    ComputeRows(parameters.startDate, schedule);
    return schedule;
}

} // namespace fendrel
