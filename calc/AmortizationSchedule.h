#pragma once

#include "Date.h"
#include "LoanParameters.h"
#include "MoneyUnit.h"

#include <vector>

namespace fendrel {

struct ScheduleRow {
    int period = 0; // 1..n
    Date date {};
    Extended interest = 0;
    Extended principal = 0;
    Extended tax = 0;
    Extended pmi = 0;
    Extended balance = 0;         // after this period
    Extended extra = 0;           // paid on top of the level payment
    Extended monthlyRate = 0;     // r of this period
    Extended levelPayment = 0;    // W of this period
    double annualRatePercent = 0; // the annual rate r comes from
};

// A rate change as the schedule applies it: from `period` on, r and W are these.
struct RateStep {
    int period = 0; // 2..n
    double annualRatePercent = 0;
    Extended monthlyRate = 0;
    Extended paymentWithoutExtras = 0; // W recast on the schedule without extras
};

struct AmortizationSchedule {
    int periodCount = 0; // the rows paid: n, or fewer when extra payments end the loan early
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
    Date payoffDate {};
    std::vector<ScheduleRow> rows;
    std::vector<Extended> cumulativeInterest;
    std::vector<Extended> cumulativePrincipal;
    std::vector<Extended> cumulativePaid;

    // Extra payments and the home value. Without them these keep the plain loan's figures,
    // so the savings come to zero.
    int periodsWithoutExtras = 0;       // n, the term's periods
    Extended interestWithoutExtras = 0; // the totalInterest the loan shows without its extras
    Extended totalExtra = 0;
    int lastPmiPeriod = 0; // the last period with PMI charged; 0: none
    // The schedule without extras charges PMI in periods 1 to this one under the chosen rule
    // (n without a home value); its payments are the ones the APR discloses.
    int lastPmiPeriodWithoutExtras = 0;
    // The plain loan's running interest, filled only when an extra amount is given.
    std::vector<Extended> cumulativeInterestWithoutExtras;
    // For each one-time payment, in input order, the period that paid it; 0 when none did.
    std::vector<int> oneTimePeriods;
    // The rate changes applied, by period; empty: one rate for the whole term.
    std::vector<RateStep> rateSteps;
    // For each rate change of EffectiveRateChanges(parameters), in its order, the period it
    // takes effect in; 0 when it is ignored: dated in the first period or before it, after
    // the last period, or followed by a later entry for the same month.
    std::vector<int> rateChangePeriods;
};

// Pure computation; no side effects. Without extra payments and home value the schedule is
// the level one; with them, extras shorten it and PMI ends by the chosen PMI termination rule
// or at the middle of the term, whichever comes first.
AmortizationSchedule ComputeSchedule(const LoanParameters& parameters);
// The same into `schedule`, whose earlier contents are all replaced; its sequences keep
// their storage, so that a recalculation reuses the rows of an earlier one.
void ComputeSchedule(const LoanParameters& parameters, AmortizationSchedule& schedule);

} // namespace fendrel
