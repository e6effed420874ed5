#pragma once

#include "Date.h"
#include "ExtraPayments.h"
#include "LoanCosts.h"
#include "RateChanges.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fendrel {

// The six inputs as read at the start of a recalculation, the optional extra payments, the
// optional closing costs, the optional rate changes and adjustable-rate preset.
struct LoanParameters {
    std::int64_t amount = 0;      // ten-thousandths of the currency unit; never negative
    double annualRatePercent = 0; // 0..50
    std::int32_t termYears = 1;   // 1..50
    Date startDate {};
    double taxRatePercent = 0;           // 0..50, of the initial amount per year
    double pmiRatePercent = 0;           // 0..50, of the initial amount per year
    ExtraPayments extras;                // none by default: the plain level schedule
    LoanCosts costs;                     // none by default: no APR and closing-cost figures
    std::vector<RateChange> rateChanges; // none by default: one rate for the whole term
    // The preset's steps are expanded from the rate, start and term on every recalculation
    // (EffectiveRateChanges), never stored: they follow every edit of those inputs.
    std::optional<AdjustableRate> adjustableRate; // none by default

    friend bool operator==(const LoanParameters&, const LoanParameters&) = default;
};

// The captions of the six inputs as the window and the reports show them, in input order:
// amount, rate, start date, term, tax, insurance.
inline const std::array<std::string, 6> kInputCaptions {
    "Loan amount", "Annual interest rate", "Start date", "Loan term", "Property tax", "Insurance (PMI)"};

// Initial values and limits of the input controls, shared by the window and the CLI.
namespace inputs {
inline constexpr std::int64_t kDefaultAmount = 2'500'000'000; // 250 000.0000
inline constexpr double kDefaultRatePercent = 6.5;
inline constexpr std::int32_t kDefaultTermYears = 30;
inline constexpr double kDefaultTaxPercent = 1.25;
inline constexpr double kDefaultPmiPercent = 0.5;

inline constexpr double kMinPercent = 0;
inline constexpr double kMaxPercent = 50;
// The decimals of a rate, tax or PMI percentage, in the window, the command line and the
// loan file alike: a value typed is a value saved.
inline constexpr int kPercentDecimals = 4;
inline constexpr double kPercentStep = 0.25;
inline constexpr double kPercentLargeStep = 10;
inline constexpr std::int32_t kMinTermYears = 1;
inline constexpr std::int32_t kMaxTermYears = 50;
inline constexpr std::int32_t kTermLargeStep = 10;

// The input defaults with the given start date (the window uses today's date).
LoanParameters Defaults(const Date& startDate);
} // namespace inputs

} // namespace fendrel
