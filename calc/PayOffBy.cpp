#include "PayOffBy.h"

#include "AmortizationSchedule.h"
#include "DisplayFormat.h"
#include "MoneyUnit.h"

#include <limits>

namespace fendrel {
namespace {

constexpr std::int64_t kCent = kMoneyUnitsPerCent;

int MonthIndex(int year, int month) { return year * 12 + (month - 1); }

// The loan with `cents` as its monthly extra ends by the month `target`, at the date returned.
Date EndWith(LoanParameters loan, std::int64_t cents)
{
    loan.extras.monthly = cents * kCent;
    return ComputeSchedule(loan).payoffDate;
}

bool EndsBy(const Date& end, int target) { return MonthIndex(end.year, end.month) <= target; }

} // namespace

PayOffByResult PayOffBy(const LoanParameters& loan, int year, int month)
{
    PayOffByResult result;
    const int target = MonthIndex(year, month);
    const Date firstPayment = AddMonths(loan.startDate, 1);
    result.payoffDate = EndWith(loan, 0);
    // Nothing owed is paid off already, however the plain schedule counts its empty months.
    if (EndsBy(result.payoffDate, target) || loan.amount == 0) {
        result.outcome = PayOffByResult::Outcome::AlreadyReached;
        return result;
    }
    if (target < MonthIndex(firstPayment.year, firstPayment.month)) {
        result.outcome = PayOffByResult::Outcome::Impossible;
        return result;
    }
    // An extra of the whole amount clears the loan with the first payment.
    std::int64_t high = loan.amount / kCent + 1;
    high = std::min(high, std::numeric_limits<std::int64_t>::max() / kCent);
    std::int64_t low = 0; // does not end it by then
    Date highEnd = EndWith(loan, high);
    if (!EndsBy(highEnd, target)) {
        result.outcome = PayOffByResult::Outcome::Impossible;
        return result;
    }
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        const Date end = EndWith(loan, middle);
        if (EndsBy(end, target)) {
            high = middle;
            highEnd = end;
        } else {
            low = middle;
        }
    }
    result.outcome = PayOffByResult::Outcome::Found;
    result.monthlyExtra = high * kCent;
    result.payoffDate = highEnd;
    return result;
}

std::string PayOffByText(const PayOffByResult& result, const LoanParameters& loan, int year, int month,
                         const RegionalSettings& settings)
{
    const std::string by = FormatMonthYear({year, month, 1}, settings);
    switch (result.outcome) {
    case PayOffByResult::Outcome::Found:
        return "An extra of " + FormatCents(result.monthlyExtra / kCent, settings)
            + " each month pays the loan off by " + by + ".";
    case PayOffByResult::Outcome::AlreadyReached:
        return "The loan is paid off by " + by + " without an extra each month.";
    case PayOffByResult::Outcome::Impossible: break;
    }
    return "No extra payment can pay the loan off by " + by + ": the first payment is due in "
        + FormatMonthYear(AddMonths(loan.startDate, 1), settings) + ".";
}

} // namespace fendrel
