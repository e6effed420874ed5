#pragma once

#include <vector>

namespace fendrel {

// A new annual rate from the period whose date has this month and year on. The payment is
// recast then on the balance owed over the periods left.
struct RateChange {
    int year = 1;
    int month = 1;                // 1..12
    double annualRatePercent = 0; // 0..50, as the loan's own rate
};

} // namespace fendrel
