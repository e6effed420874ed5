/*
 * Turns a test Loan into a shared, read-only view model by copying its inputs into loan parameters
 * along with its regional settings.
 */
#include "GridTestSupport.h"

namespace fendrel::test {

std::shared_ptr<const LoanViewModel> ViewModelOf(const Loan& loan)
{
    LoanParameters parameters;
    parameters.amount = loan.amount;
    parameters.annualRatePercent = loan.ratePercent;
    parameters.termYears = loan.termYears;
    // The start date is always kStart, so a case's Loan cannot change it.
    parameters.startDate = kStart;
    parameters.taxRatePercent = loan.taxPercent;
    parameters.pmiRatePercent = loan.pmiPercent;
    return std::make_shared<const LoanViewModel>(parameters, loan.settings);
}

} // namespace fendrel::test
