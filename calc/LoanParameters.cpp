#include "LoanParameters.h"

namespace fendrel::inputs {

LoanParameters Defaults(const Date& startDate)
{
    LoanParameters parameters;
    parameters.amount = kDefaultAmount;
    parameters.annualRatePercent = kDefaultRatePercent;
    parameters.termYears = kDefaultTermYears;
    parameters.startDate = startDate;
    parameters.taxRatePercent = kDefaultTaxPercent;
    parameters.pmiRatePercent = kDefaultPmiPercent;
    return parameters;
}

} // namespace fendrel::inputs
