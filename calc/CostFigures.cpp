#include "CostFigures.h"

#include "AprEquation.h"
#include "DisplayFormat.h"
#include "Error.h"
#include "MoneyUnit.h"
#include "WholeCents.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace fendrel {
namespace {

using cents::Cents;
using cents::DivideHalfUp;
using cents::Wide;

constexpr const char* kNothingFinanced = kNothingFinancedMessage;

// Thousandths of a percent in a whole: points and the total interest percentage count them.
constexpr std::int64_t kPercentThousandths = 100'000;

// A in ten-thousandths × points in thousandths of a percent, in cents.
std::int64_t PointsCents(std::int64_t amount, std::int32_t points)
{
    return DivideHalfUp(static_cast<Wide>(amount) * points, kMoneyUnitsPerCent * kPercentThousandths);
}

void CheckCosts(const LoanCosts& costs)
{
    if (costs.points < 0 || costs.lenderFees < 0 || costs.otherCosts < 0)
        throw Error("Points, lender fees and other closing costs must not be negative.");
    if (costs.points > kMaxPoints)
        throw Error("Points must be from 0 to 100.");
}

} // namespace

bool LeavesAmountFinanced(std::int64_t amount, const LoanCosts& costs)
{
    return Cents(amount) - PointsCents(amount, costs.points) - Cents(costs.lenderFees) > 0;
}

void CheckLoanCosts(const LoanParameters& parameters)
{
    CheckCosts(parameters.costs);
    if (!LeavesAmountFinanced(parameters.amount, parameters.costs))
        throw Error(kNothingFinanced);
}

CostFigures ComputeCostFigures(const LoanParameters& parameters, const AmortizationSchedule& schedule)
{
    const LoanCosts& costs = parameters.costs;
    CheckCosts(costs);
    CostFigures f;
    f.loanAmount = Cents(parameters.amount);
    f.points = PointsCents(parameters.amount, costs.points);
    f.lenderFees = Cents(costs.lenderFees);
    f.otherCosts = Cents(costs.otherCosts);
    f.amountFinanced = f.loanAmount - f.points - f.lenderFees;
    if (f.amountFinanced <= 0)
        throw Error(kNothingFinanced);
    f.closingCosts = f.points + f.lenderFees + f.otherCosts;
    if (parameters.extras.homeValue > 0) {
        const Wide down = static_cast<Wide>(parameters.extras.homeValue) - parameters.amount;
        f.cashToClose = (down > 0 ? DivideHalfUp(down, kMoneyUnitsPerCent) : 0) + f.closingCosts;
    }

    const int n = schedule.periodsWithoutExtras;
    const int withPmi = schedule.lastPmiPeriodWithoutExtras;
    const std::int64_t pmi = ShownCents(schedule.amount * schedule.monthlyPmiRate);
    // The payments the schedule without extras asks for, each as the borrower pays it: the
    // level one in whole cents, recast at each rate change, and last what those payments
    // have left owed, with its interest.
    std::vector<AprFlow> payments;
    payments.reserve(static_cast<std::size_t>(n));
    Wide total = 0;
    std::int64_t level = ShownCents(schedule.principalInterestPayment);
    Extended rate = schedule.monthlyRate;
    Extended owed = schedule.amount;
    std::size_t step = 0;
    for (int k = 1; k <= n; ++k) {
        if (step < schedule.rateSteps.size() && schedule.rateSteps[step].period == k) {
            rate = schedule.rateSteps[step].monthlyRate;
            level = ShownCents(schedule.rateSteps[step++].paymentWithoutExtras);
        }
        std::int64_t principalInterest = level;
        if (k < n)
            owed = (owed - static_cast<Extended>(level) / 100) + owed * rate;
        else
            principalInterest = std::max<std::int64_t>(ShownCents(owed + owed * rate), 0);
        const std::int64_t payment = principalInterest + (k <= withPmi ? pmi : 0);
        total += payment;
        payments.push_back({static_cast<Extended>(payment), k, 0});
    }
    if (total > std::numeric_limits<std::int64_t>::max())
        throw Error("The amount is too large to show.");
    f.totalOfPayments = static_cast<std::int64_t>(total);
    f.financeCharge = f.totalOfPayments - f.amountFinanced;

    f.monthlyRate = SolveUnitPeriodRate({{static_cast<Extended>(f.amountFinanced), 0, 0}}, payments);
    f.apr = static_cast<std::int64_t>(std::floor(AnnualPercentageRate(f.monthlyRate) * 1000 + 0.5L));
    // The total interest the loan without extras shows, over the loan amount as given (not
    // its cents), so that the reader can recompute it from the summary.
    f.totalInterestPercent = DivideHalfUp(static_cast<Wide>(ShownCents(schedule.interestWithoutExtras))
                                              * kMoneyUnitsPerCent * kPercentThousandths,
                                          parameters.amount);
    return f;
}

} // namespace fendrel
