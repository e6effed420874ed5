#pragma once

#include "LoanViewModel.h"

#include <memory>

namespace fendrel::test {

// Start date of every fixture: the first row falls in February 2006.
inline constexpr Date kStart {2006, 1, 15};

// The input defaults (250 000 at 6.5 % for 30 years, tax 1.25 %, PMI 0.5 %) with
// the changes a case needs, in English (United States) regional settings.
struct Loan {
    std::int64_t amount = inputs::kDefaultAmount;
    double ratePercent = inputs::kDefaultRatePercent;
    std::int32_t termYears = inputs::kDefaultTermYears;
    double taxPercent = inputs::kDefaultTaxPercent;
    double pmiPercent = inputs::kDefaultPmiPercent;
    RegionalSettings settings {};
};

std::shared_ptr<const LoanViewModel> ViewModelOf(const Loan& loan);

} // namespace fendrel::test
