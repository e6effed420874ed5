#include "ComparisonDescription.h"

#include "DisplayFormat.h"

namespace fendrel {

std::string BalanceComparisonDescription(const LoanComparison& comparison, const RegionalSettings& settings)
{
    std::string text;
    if (comparison.rows.empty())
        return text;
    // The names row comes first; its cells name the loans in the schedules' order.
    const std::vector<ComparisonCell>& names = comparison.rows.front().cells;
    for (std::size_t i = 0; i < comparison.schedules.size() && i < names.size(); ++i) {
        const AmortizationSchedule& schedule = comparison.schedules[i];
        if (!text.empty())
            text += "; ";
        text += names[i].text + " from " + FormatMoney(schedule.amount, settings) + ", paid off in "
            + FormatMonthYear(schedule.payoffDate, settings);
    }
    return text;
}

} // namespace fendrel
