#pragma once

#include "AmortizationSchedule.h"
#include "LoanComparison.h"
#include "LoanCosts.h"
#include "LoanParameters.h"
#include "RegionalSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fendrel {

// Paying the current loan off with a new one. The month named is the first month paid to
// the new loan: the balance owed at the start of the current loan's period dated that month
// (after the month before was paid) is what the new loan pays off, and the new loan's first
// payment is due that month, so month i of the new loan is the current loan's period k + i − 1.
struct RefinanceTerms {
    int year = 1;
    int month = 1;                // 1..12
    double annualRatePercent = 0; // 0..50
    std::int32_t termYears = 30;  // 1..50
    // Points are percent of the new loan amount; amounts in ten-thousandths, as LoanCosts has them.
    LoanCosts costs;
    // The costs are added to the new loan rather than paid in cash at the refinance.
    bool financeCosts = false;

    friend bool operator==(const RefinanceTerms&, const RefinanceTerms&) = default;
};

// Keeping the current loan against refinancing it, from the refinance month on. Money is in
// whole cents, rounded once as the screen rounds and then only added and subtracted, so the
// figures agree with each other to the cent.
//
// Both sides count what is paid to the lender: principal and interest, and the current loan's
// extra payments, which the new loan keeps (the same monthly, yearly and one-time extras in the
// same months). Property tax and PMI are left out of both: the tax is the same either way and
// the new lender's insurance is not known.
//
// Break-even: the first month from which refinancing has cost no more than keeping, counting
// what is still owed, and stays so to the end of both loans: refinancing's cash costs, its
// payments so far and its balance then are at most the current loan's payments so far and its
// balance then. Each payment is interest plus principal (extras are principal), so this is the
// month from which the interest saved covers the costs (points, lender fees, other costs). Costs
// added to the new loan count the same as costs paid in cash: they are owed from the first day,
// and the new loan charges interest on them.
struct RefinanceFigures {
    int period = 0;             // k: the current loan's first period paid by the new loan
    Date date {};               // that period's date
    std::int64_t balance = 0;   // cents: what the new loan pays off
    std::int64_t newAmount = 0; // cents: balance, plus the costs when they are financed
    // The costs in cents. Points are the share of the new amount; with the costs financed the
    // amount pays the balance, the fees, the other costs and the points on itself: it is
    // (balance + fees + other) / (1 − points/100) to the cent, and the points are what it
    // leaves over those.
    std::int64_t points = 0;
    std::int64_t lenderFees = 0;
    std::int64_t otherCosts = 0;
    std::int64_t closingCosts = 0;      // points + lender fees + other costs
    std::int64_t cashCosts = 0;         // paid at the refinance: closingCosts, or 0 when financed
    double currentRatePercent = 0;      // the current loan's annual rate in period k
    std::int64_t currentPayment = 0;    // cents: the current loan's principal and interest in period k
    std::int64_t newPayment = 0;        // cents: the new loan's level payment
    std::int64_t monthlyDifference = 0; // newPayment − currentPayment: below 0 when it lowers it
    int keepPayments = 0;               // the current loan's periods from k on
    int refinancePayments = 0;          // the new loan's periods (fewer than its term with extras)
    Date keepPayoff {};
    Date refinancePayoff {};
    std::int64_t keepInterest = 0;      // cents, from period k on
    std::int64_t refinanceInterest = 0; // cents, the new loan's
    std::int64_t keepTotal = 0;         // cents: everything paid from period k on
    std::int64_t refinanceTotal = 0;    // cents: cash costs + everything paid to the new loan
    std::int64_t savings = 0;           // keepTotal − refinanceTotal
    int breakEvenMonths = 0;            // months from the refinance month; 0: never
    Date breakEvenDate {};              // the date of that month's payment
    AmortizationSchedule schedule;      // the new loan's
};

// The message of the costs that leave the new loan nothing, for a front end that words it its own way.
inline constexpr const char* kRefinanceCostsTooHigh =
    "The refinancing costs must be less than the new loan amount.";

// Computes the figures from the current loan and its schedule as ComputeSchedule makes it.
// Throws fendrel::Error when the month is not one of the schedule's periods, nothing is owed
// then, the rate or term is out of the inputs' limits, a cost is negative, the points pass 100,
// or the costs come to the new loan amount or more.
RefinanceFigures ComputeRefinance(const LoanParameters& current, const AmortizationSchedule& schedule,
                                  const RefinanceTerms& terms);
// The same, computing the current loan's schedule first.
RefinanceFigures ComputeRefinance(const LoanParameters& current, const RefinanceTerms& terms);

// The figures shown side by side, one row each, in this order.
enum class RefinanceFigure {
    LoanAmount, // keep: the balance owed; refinance: the new amount
    Rate,
    Payments, // number of payments
    MonthlyPayment,
    MonthlyDifference, // refinance only
    ClosingCosts,      // refinance only
    CashCosts,         // refinance only
    BreakEven,         // refinance only: the month, or "Never"
    PayoffDate,
    TotalInterest,
    TotalCost,
    Savings, // refinance only: keep's total cost − refinance's, below 0 when refinancing costs more
};

struct RefinanceRow {
    RefinanceFigure figure;
    std::string caption; // "Monthly payment"
    ComparisonCell keep; // "—" (empty plain) where keeping has no such figure
    ComparisonCell refinance;
};

inline constexpr const char* kKeepCaption = "Keep current loan";
inline constexpr const char* kRefinanceCaption = "Refinance";

// The rows in the regional format; `plain` is ASCII for CSV. The lower total cost, total
// interest and monthly payment are marked best. The monthly difference and the savings are
// said in words, never with brackets or a sign: "lower by $228.68", "higher by $228.68";
// "saves $12,486.68", "costs $12,486.68 more"; "none". Their `plain` keeps the sign.
std::vector<RefinanceRow> RefinanceRows(const RefinanceFigures& figures, const RegionalSettings& settings);

// The verdict in a sentence, the savings in whole regional money:
// "Refinancing pays for itself after 31 months and saves $18,240 over the remaining term."
// "Refinancing never pays for itself and costs $5,120 more over the remaining term."
std::string RefinanceText(const RefinanceFigures& figures, const RegionalSettings& settings);

} // namespace fendrel
