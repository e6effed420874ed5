#pragma once

#include "Date.h"

#include <vector>

namespace fendrel {

// A new annual rate from the period whose date has this month and year on. The payment is
// recast then on the balance owed over the periods left.
struct RateChange {
    int year = 1;
    int month = 1;                // 1..12
    double annualRatePercent = 0; // 0..50, as the loan's own rate

    friend bool operator==(const RateChange&, const RateChange&) = default;
};

// An adjustable-rate loan: fixed for the first years, then adjusting at regular intervals
// toward an assumed rate, each step and the whole move limited by caps.
struct AdjustableRate {
    int fixedYears = 5;            // F, 1..50
    int adjustEveryMonths = 12;    // M, 1..600
    double assumedRatePercent = 0; // index + margin, -50..50
    double firstCapPercent = 2;    // the first adjustment moves at most this far
    double periodicCapPercent = 2; // each later one at most this far from the rate before it
    double lifetimeCapPercent = 5; // never further than this from the initial rate
    bool worstCase = false;        // the rate rises as fast as the caps allow

    friend bool operator==(const AdjustableRate&, const AdjustableRate&) = default;
};

struct LoanParameters;

// The period from which the schedule applies `change`: period k is dated k months after
// `start`, and a change takes effect from period 2 to `periods`; 0 outside them.
int RateChangePeriod(const RateChange& change, const Date& start, int periods);

// Throws fendrel::Error with the user's sentence when a setting is out of its limits.
void CheckAdjustableRate(const AdjustableRate& arm);

// The rate changes an adjustable-rate loan makes within the term, in date order: adjustment
// j = 0, 1, ... takes effect in period 12 F + 1 + j M (period k is dated k months after
// `start`). Only adjustments that change the rate are listed; the rates stay from 0 to 50
// and are rounded to four decimals, as typed rates are.
std::vector<RateChange> ExpandAdjustableRate(const AdjustableRate& arm, double initialRatePercent,
                                             const Date& start, int termYears);

// The rate changes a loan makes, as the schedule applies them and the reports list them:
// the adjustments of its preset, expanded from the loan's current rate, start and term,
// then the loan's own entries as entered. The entries take effect as entered; each
// adjustment steps from the rate in force before it, an entry's included, within the caps
// (the lifetime cap around the loan's own rate), and an entry in an adjustment's month
// takes that adjustment's place. Without a preset, the entries alone.
std::vector<RateChange> EffectiveRateChanges(const LoanParameters& loan);

} // namespace fendrel
