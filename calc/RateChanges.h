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

// The rate changes an adjustable-rate loan makes within the term, in date order: adjustment
// j = 0, 1, ... takes effect in period 12 F + 1 + j M (period k is dated k months after
// `start`). Only adjustments that change the rate are listed; the rates stay from 0 to 50
// and are rounded to four decimals, as typed rates are.
std::vector<RateChange> ExpandAdjustableRate(const AdjustableRate& arm, double initialRatePercent,
                                             const Date& start, int termYears);

} // namespace fendrel
