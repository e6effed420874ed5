#pragma once

#include "LoanViewModel.h"

#include <string>
#include <vector>

namespace fendrel {

// What a screen reader hears of the repayment chart, in the texts the window shows: the
// balance from its first to its last value with their months, then where the running interest
// and principal end, e.g. "Balance from $250,000.00 in Jan 2006 to $0.00 in Jan 2036;
// total interest $318,861.22; total principal $250,000.00". With extra payments the end of
// the dashed line follows: "; interest without extra payments $…"; with a rate change
// applied, the stepped line of principal and interest (tax and PMI, which the summary's
// "Monthly payment" adds, are not on it): "; the principal and interest payment changes 3
// times, from $1,580.17 to $2,012.40 at most" ("changes once", or "stays $…" when no step
// moves it).
std::string RepaymentChartDescription(const LoanViewModel& viewModel);

// One slice of the summary pie as the pie shows it.
struct PieSliceFigure {
    std::string name; // "Principal", "Interest", …
    double amount = 0;
};

// What a screen reader hears of the summary pie: each slice with its amount and its share
// as its mark reads, "Principal $250,000.00, 35.71%; Interest …"; "Nothing to show" when
// every amount is zero, as the page says then.
std::string SummaryPieDescription(const std::vector<PieSliceFigure>& slices,
                                  const RegionalSettings& settings);

} // namespace fendrel
