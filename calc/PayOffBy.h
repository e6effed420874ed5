#pragma once

#include "LoanParameters.h"
#include "RegionalSettings.h"

#include <cstdint>
#include <string>

namespace fendrel {

// "Pay off by": the smallest "Extra each month" that ends a loan by a month and year.
struct PayOffByResult {
    enum class Outcome {
        Found,          // `monthlyExtra` ends the loan by then, one cent less does not
        AlreadyReached, // the loan ends by then without an extra each month
        Impossible,     // the month comes before the first payment
    };
    Outcome outcome = Outcome::Impossible;
    std::int64_t monthlyExtra = 0; // ten-thousandths, whole cents; 0 unless Found
    Date payoffDate {};            // the loan's end with that extra (Found, AlreadyReached)
};

// Searches the whole cents of the monthly extra by bisection on the schedule itself (more
// extra never ends a loan later). The loan's other extras, home value and costs stay as
// they are; its own monthly extra is replaced. Throws fendrel::Error as ComputeSchedule does.
PayOffByResult PayOffBy(const LoanParameters& loan, int year, int month);

// The sentence that tells the result, in the regional money and month texts:
// "An extra of $412.35 each month pays the loan off by Mar 2040.",
// "The loan is paid off by Mar 2060 without an extra each month.",
// "No extra payment can pay the loan off by Jan 2027: the first payment is due in Feb 2027."
std::string PayOffByText(const PayOffByResult& result, const LoanParameters& loan, int year, int month,
                         const RegionalSettings& settings);

} // namespace fendrel
