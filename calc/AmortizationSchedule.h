#pragma once

#include "Date.h"
#include "LoanParameters.h"

#include <vector>

namespace fendrel {

// Money arithmetic runs in the x87 80-bit extended format (64-bit significand);
// the build refuses a compiler whose long double is anything else.
using Extended = long double;

struct ScheduleRow {
    int period = 0; // 1..n
    Date date{};
    Extended interest = 0;
    Extended principal = 0;
    Extended tax = 0;
    Extended pmi = 0;
    Extended balance = 0; // after this period
};

struct AmortizationSchedule {
    int periodCount = 0;
    Extended amount = 0; // A, in currency units
    Extended monthlyRate = 0;
    Extended monthlyTaxRate = 0;
    Extended monthlyPmiRate = 0;
    Extended principalInterestPayment = 0; // W
    Extended monthlyPayment = 0;           // P = W + tax share + PMI share
    Extended totalTax = 0;
    Extended totalPMI = 0;
    Extended totalPaid = 0;
    Extended totalInterest = 0;
    Date payoffDate{};
    std::vector<ScheduleRow> rows;
    std::vector<Extended> cumulativeInterest;
    std::vector<Extended> cumulativePrincipal;
    std::vector<Extended> cumulativePaid;
};

// Pure computation; no side effects.
AmortizationSchedule ComputeSchedule(const LoanParameters& parameters);

} // namespace fendrel
