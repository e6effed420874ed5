#include "RateChanges.h"

#include "DisplayFormat.h"
#include "Error.h"
#include "LoanParameters.h"

#include <algorithm>
#include <cmath>

namespace fendrel {
namespace {

bool IsPercent(double x) { return x >= inputs::kMinPercent && x <= inputs::kMaxPercent; }

// Sums of decimal rates are not exact in binary: 5.3 + 2 is 7.300000000000001. Four
// decimals is what a rate is typed with.
double RoundedRate(double percent) { return std::round(percent * 10000) / 10000; }

void CheckAdjustableRate(const AdjustableRate& arm)
{
    if (arm.fixedYears < 1 || arm.fixedYears > inputs::kMaxTermYears)
        throw Error("The fixed period must be from 1 to 50 years.");
    if (arm.adjustEveryMonths < 1 || arm.adjustEveryMonths > 12 * inputs::kMaxTermYears)
        throw Error("The rate must adjust every 1 to 600 months.");
    // An index can fall below zero; the rate itself never does.
    if (!arm.worstCase && !(std::abs(arm.assumedRatePercent) <= inputs::kMaxPercent))
        throw Error("The assumed rate must be from -50 to 50 percent.");
    if (!IsPercent(arm.firstCapPercent) || !IsPercent(arm.periodicCapPercent)
        || !IsPercent(arm.lifetimeCapPercent))
        throw Error("The caps must be from 0 to 50 percent.");
}

} // namespace

std::vector<RateChange> ExpandAdjustableRate(const AdjustableRate& arm, double initialRatePercent,
                                             const Date& start, int termYears)
{
    CheckAdjustableRate(arm);
    if (!IsPercent(initialRatePercent))
        throw Error("The annual interest rate must be from 0 to 50 percent.");
    const double ceiling =
        std::min(RoundedRate(initialRatePercent + arm.lifetimeCapPercent), inputs::kMaxPercent);
    const double floor =
        std::max(RoundedRate(initialRatePercent - arm.lifetimeCapPercent), inputs::kMinPercent);
    const double target = arm.worstCase ? ceiling : arm.assumedRatePercent;
    std::vector<RateChange> changes;
    double rate = initialRatePercent;
    const int periods = 12 * termYears;
    for (int period = 12 * arm.fixedYears + 1, j = 0; period <= periods;
         period += arm.adjustEveryMonths, ++j) {
        const double cap = j == 0 ? arm.firstCapPercent : arm.periodicCapPercent;
        double next = std::clamp(target, RoundedRate(rate - cap), RoundedRate(rate + cap));
        next = std::clamp(next, floor, ceiling);
        if (next != rate) {
            const Date date = AddMonths(start, period);
            changes.push_back({date.year, date.month, next});
            rate = next;
        }
    }
    return changes;
}

} // namespace fendrel
