#pragma once

#include "AmortizationSchedule.h"
#include "LoanDocument.h"
#include "RegionalSettings.h"

#include <string>
#include <vector>

namespace fendrel {

// The figures of a comparison, one row each, in this order. APR and cash to close are
// there only when a loan has closing costs (cash to close also needs a home value); the APR
// row then holds every loan's APR, since a loan without costs has one too.
enum class ComparisonFigure {
    Name,
    Amount,
    Rate,
    Term,
    MonthlyPayment,
    Periods,
    PayoffDate,
    TotalInterest,
    TotalPmi,
    ExtraPayments,
    Apr,
    CashToClose,
    TotalCost,
};

struct ComparisonCell {
    std::string text;  // as the window shows it, in the regional format; "—" when it has none
    std::string plain; // ASCII for CSV: "1944.75", "2057-03", "6.125"; empty when it has none
    bool best = false; // the lowest of the row, when the row has a best and the loans differ
};

struct ComparisonRow {
    ComparisonFigure figure;
    std::string caption;               // "Monthly payment"
    std::vector<ComparisonCell> cells; // one per loan, in the loans' order
};

// Two to four loans side by side, computed once; the window's table and the command line's
// text and CSV read this alone. Each figure is the one the loan shows when opened alone; the
// APR of a loan without costs, which its summary does not show, solves the same equation.
struct LoanComparison {
    std::vector<ComparisonRow> rows;
    std::vector<AmortizationSchedule> schedules; // for the balance curves, in the loans' order
};

inline constexpr std::size_t kMinComparedLoans = 2;
inline constexpr std::size_t kMaxComparedLoans = 4;

// A loan without a name is called "Loan 1", "Loan 2", … by its place. Throws fendrel::Error
// for fewer than two or more than four loans, and for a loan whose inputs the window would
// refuse (the message then starts with the loan's name).
LoanComparison CompareLoans(const std::vector<LoanDocument>& loans, const RegionalSettings& settings);

// Whether a lower value of the figure is the better one (rate, payment, costs, dates); the
// others (name, amount, term, extra payments) have no best.
bool HasBest(ComparisonFigure figure);

} // namespace fendrel
