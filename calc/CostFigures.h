#pragma once

#include "AmortizationSchedule.h"
#include "LoanParameters.h"

#include <cstdint>
#include <optional>

namespace fendrel {

// What a loan with closing costs discloses, in exact whole cents: the amounts are rounded
// half up to cents once and then only added and subtracted, so every figure agrees with
// the others to the cent.
struct CostFigures {
    std::int64_t loanAmount = 0; // A_c
    std::int64_t points = 0;     // A × points / 100
    std::int64_t lenderFees = 0;
    std::int64_t otherCosts = 0;
    std::int64_t amountFinanced = 0;  // A_c − points − lender fees
    std::int64_t totalOfPayments = 0; // the scheduled payments without extras, PMI included
    std::int64_t financeCharge = 0;   // total of payments − amount financed
    std::int64_t closingCosts = 0;    // points + lender fees + other costs
    // max(home value − loan amount, 0) + closing costs; only with a home value.
    std::optional<std::int64_t> cashToClose;
    Extended monthlyRate = 0; // the unit-period rate that the APR is made of
    // Thousandths of a percent, rounded half up: 6165 is 6.165 %.
    std::int64_t apr = 0;
    // Thousandths of a percent: the "Total interest" the loan without extras shows ÷ the loan
    // amount as given (to the ten-thousandth), rounded half up.
    std::int64_t totalInterestPercent = 0;
};

// The disclosure of `schedule`, computed from `parameters`. The scheduled payments are those
// of the loan without extras as the borrower pays them: each period the shown cents of its
// level payment, the last one what the earlier payments leave owed with its interest, plus
// the shown cents of its PMI (tax is escrow, not a payment of the loan). The APR solves the
// actuarial equation with the amount financed advanced one month before the first payment.
// Throws fendrel::Error when a cost is negative, the points pass 100, or the points and
// lender fees leave nothing financed.
CostFigures ComputeCostFigures(const LoanParameters& parameters, const AmortizationSchedule& schedule);

// The checks of ComputeCostFigures alone, for a front end that refuses bad costs before
// it computes anything.
void CheckLoanCosts(const LoanParameters& parameters);

// Why costs that leave nothing financed are refused.
inline constexpr const char* kNothingFinancedMessage =
    "The points and lender fees must be less than the loan amount";
// Whether the points and lender fees leave more than nothing financed of `amount`
// (ten-thousandths); the window refuses them as it refuses a bad input, without throwing.
bool LeavesAmountFinanced(std::int64_t amount, const LoanCosts& costs);

} // namespace fendrel
