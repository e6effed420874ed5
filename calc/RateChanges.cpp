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

} // namespace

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

namespace {

// A loan's own entry as the schedule applies it: from period k on, this rate.
struct EntryRate {
    int period = 0;
    double ratePercent = 0;
};

// The preset's adjustments; each steps from the rate in force before it, which `entries` (by
// period, one per period) may have set. An entry in an adjustment's period takes its place.
std::vector<RateChange> Expand(const AdjustableRate& arm, double initialRatePercent, const Date& start,
                               int termYears, const std::vector<EntryRate>& entries)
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
    auto entry = entries.begin();
    const int periods = 12 * termYears;
    for (int period = 12 * arm.fixedYears + 1, j = 0; period <= periods;
         period += arm.adjustEveryMonths, ++j) {
        for (; entry != entries.end() && entry->period < period; ++entry)
            rate = entry->ratePercent;
        if (entry != entries.end() && entry->period == period) {
            rate = entry->ratePercent;
            continue;
        }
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

} // namespace

int RateChangePeriod(const RateChange& change, const Date& start, int periods)
{
    const int k = (change.year - start.year) * 12 + (change.month - start.month);
    return k >= 2 && k <= periods ? k : 0;
}

std::vector<RateChange> ExpandAdjustableRate(const AdjustableRate& arm, double initialRatePercent,
                                             const Date& start, int termYears)
{
    return Expand(arm, initialRatePercent, start, termYears, {});
}

std::vector<RateChange> EffectiveRateChanges(const LoanParameters& loan)
{
    if (!loan.adjustableRate)
        return loan.rateChanges;
    // The entries the schedule applies, by period, the later of a month winning, as it has them.
    const Date& start = loan.startDate;
    std::vector<EntryRate> entries;
    for (const RateChange& change : loan.rateChanges) {
        if (const int k = RateChangePeriod(change, start, 12 * loan.termYears))
            entries.push_back({k, change.annualRatePercent});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const EntryRate& a, const EntryRate& b) { return a.period < b.period; });
    std::vector<EntryRate> latest;
    for (const EntryRate& entry : entries) {
        if (!latest.empty() && latest.back().period == entry.period)
            latest.back() = entry;
        else
            latest.push_back(entry);
    }
    std::vector<RateChange> changes =
        Expand(*loan.adjustableRate, loan.annualRatePercent, start, loan.termYears, latest);
    changes.insert(changes.end(), loan.rateChanges.begin(), loan.rateChanges.end());
    return changes;
}

} // namespace fendrel
