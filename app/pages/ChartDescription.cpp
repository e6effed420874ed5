/*
 * Builds the screen-reader sentences for the repayment chart and the summary pie. The chart's
 * sentence comes from the view model's schedule and the pie's from its slices. Every amount, month
 * and count is written with the regional settings.
 */
#include "ChartDescription.h"

#include "DisplayFormat.h"
#include "PieMark.h"

#include <algorithm>
#include <cmath>

namespace fendrel {

std::string RepaymentChartDescription(const LoanViewModel& viewModel)
{
    const AmortizationSchedule& schedule = viewModel.schedule();
    const RegionalSettings& settings = viewModel.settings();
    // The lines start at period 0, the start month, and end with the last row paid.
    const Date& firstMonth = viewModel.parameters().startDate;
    // With no rows, the line is a single point: the last month is the start month and the last
    // balance is the loan amount.
    const bool paid = !schedule.rows.empty();
    const Date& lastMonth = paid ? schedule.rows.back().date : firstMonth;
    const Extended lastBalance = paid ? schedule.rows.back().balance : schedule.amount;
    // Empty running totals read as zero.
    const Extended interest = schedule.cumulativeInterest.empty() ? 0 : schedule.cumulativeInterest.back();
    const Extended principal = schedule.cumulativePrincipal.empty() ? 0 : schedule.cumulativePrincipal.back();
    std::string text = "Balance from " + FormatMoney(schedule.amount, settings) + " in "
        + FormatMonthYear(firstMonth, settings) + " to " + FormatMoney(lastBalance, settings) + " in "
        + FormatMonthYear(lastMonth, settings) + "; total interest " + FormatMoney(interest, settings)
        + "; total principal " + FormatMoney(principal, settings);
    if (!schedule.cumulativeInterestWithoutExtras.empty())
        text += "; interest without extra payments "
            + FormatMoney(schedule.cumulativeInterestWithoutExtras.back(), settings);
    // The payment sentence needs at least one row, since rows.front() is read, as well as a rate
    // step.
    if (!schedule.rateSteps.empty() && paid) {
        // The stepped line of the monthly payment, W of each period, as the grid's cents
        // tell it: a recast at the same rate may move W below a cent.
        const auto cents = [](Extended w) { return std::llround(w * 100); };
        // Adjacent rows count as a change only when their whole cents differ; e.g. 1580.171 and
        // 1580.174 both give 158017 and do not count. highest keeps the unrounded maximum.
        int changes = 0;
        Extended highest = schedule.rows.front().levelPayment;
        for (std::size_t i = 1; i < schedule.rows.size(); ++i) {
            changes +=
                cents(schedule.rows[i].levelPayment) != cents(schedule.rows[i - 1].levelPayment) ? 1 : 0;
            highest = std::max(highest, schedule.rows[i].levelPayment);
        }
        const std::string first = FormatMoney(schedule.rows.front().levelPayment, settings);
        if (changes == 0)
            text += "; the principal and interest payment stays " + first;
        else
            text += "; the principal and interest payment changes "
                + (changes == 1 ? std::string("once")
                                : RegionalDigits(std::to_string(changes), settings) + " times")
                + ", from " + first + " to " + FormatMoney(highest, settings) + " at most";
    }
    return text;
}

std::string SummaryPieDescription(const std::vector<PieSliceFigure>& slices, const RegionalSettings& settings)
{
    double total = 0;
    for (const PieSliceFigure& slice : slices)
        total += slice.amount;
    // This test also catches a NaN total and a negative sum.
    if (!(total > 0))
        return "Nothing to show";
    std::string text;
    for (const PieSliceFigure& slice : slices) {
        if (!text.empty())
            text += "; ";
        // Each share is the slice's part of the summed total of all slices.
        text += slice.name + " " + FormatMoney(slice.amount, settings) + ", "
            + FormatPieMark(PercentOf(slice.amount, total), settings);
    }
    return text;
}

} // namespace fendrel
