#pragma once

#include <cstdint>

namespace fendrel {

// What taking the loan costs at closing, as the "Costs" inputs give it. Amounts are
// ten-thousandths of the currency unit, like the loan amount; zero means none.
struct LoanCosts {
    // Points: percent of the loan amount in thousandths, 0 to 100 000 (1.25 points is 1250).
    std::int32_t points = 0;
    // Prepaid finance charges: origination, underwriting, …
    std::int64_t lenderFees = 0;
    // Paid at closing but not finance charges: title, appraisal, recording, …
    std::int64_t otherCosts = 0;

    // Any cost greater than zero: the summary and the reports then show what the loan costs.
    bool Used() const { return points > 0 || lenderFees > 0 || otherCosts > 0; }

    friend bool operator==(const LoanCosts&, const LoanCosts&) = default;
};

inline constexpr std::int32_t kMaxPoints = 100'000; // 100.000 points

// The captions of the cost inputs, as the window labels them.
inline constexpr const char* kPointsCaption = "Points";
inline constexpr const char* kLenderFeesCaption = "Lender fees";
inline constexpr const char* kOtherCostsCaption = "Other closing costs";

} // namespace fendrel
