#pragma once

#include "AmortizationSchedule.h"

#include <vector>

namespace fendrel {

// An advance or a payment of the Regulation Z Appendix J general equation, dated by its
// distance from the start of the term: `fraction` of a unit period (the odd days) and then
// `periods` whole unit periods.
struct AprFlow {
    Extended amount = 0;
    int periods = 0;
    Extended fraction = 0; // 0 <= fraction < 1
};

// The unit-period rate i that makes the advances and the payments equal, each discounted
// by (1 + fraction × i)(1 + i)^periods (the actuarial method's general equation). The
// payments' side falls as i grows, so the root is bracketed and then refined by steps kept
// inside the bracket, to the precision of the extended sums (far better than 1e-10). Throws
// fendrel::Error when no rate balances the two (nothing advanced, nothing paid, or payments
// only before advances).
Extended SolveUnitPeriodRate(const std::vector<AprFlow>& advances, const std::vector<AprFlow>& payments);

// The annual percentage rate in percent: the unit-period rate × unit periods per year × 100.
Extended AnnualPercentageRate(Extended unitPeriodRate, int unitPeriodsPerYear = 12);
// The same of the rate that SolveUnitPeriodRate finds.
Extended AnnualPercentageRate(const std::vector<AprFlow>& advances, const std::vector<AprFlow>& payments,
                              int unitPeriodsPerYear = 12);

} // namespace fendrel
