/*
 * Turns a period count or a grid row into the HTML texts of the details strip. ElapsedText splits
 * the periods into years and months through Counted, and PeriodDetailsOf puts that heading above
 * three right-aligned running sums read from the view model's schedule.
 */
#include "PeriodDetails.h"

#include "DisplayFormat.h"

namespace fendrel {

namespace {

std::string Counted(int count, const char* unit, const RegionalSettings& settings)
{
    // Adds the plural "s" only when the count is above one; ElapsedText calls this only with
    // positive counts.
    return RegionalDigits(std::to_string(count), settings) + " " + unit + (count > 1 ? "s" : "");
}

std::string RunningSum(const char* caption, Extended value, const RegionalSettings& settings)
{
    return std::string("<p align=\"right\">") + caption + " <br><b>" + FormatMoney(value, settings)
        + "</b> </p>";
}

} // namespace

std::string ElapsedText(int period, const RegionalSettings& settings)
{
    if (period < 1)
        return {};
    // For example, period 14 gives 1 year and 2 months, "1 year<br>2 months", while period 24
    // gives "2 years" with no break.
    const int years = period / 12;
    const int months = period % 12;
    std::string text;
    if (years > 0)
        text = Counted(years, "year", settings);
    if (months > 0) {
        if (years > 0)
            text += "<br>";
        text += Counted(months, "month", settings);
    }
    return text;
}

PeriodDetails PeriodDetailsOf(const LoanViewModel& viewModel, int row)
{
    const auto& schedule = viewModel.schedule();
    const auto& settings = viewModel.settings();
    // The row is 0-based, so row + 1 payments have been made; at() throws std::out_of_range for a
    // row past the cumulative vectors.
    const auto i = static_cast<std::size_t>(row);
    return {
        "<p align=\"center\"><b>" + ElapsedText(row + 1, settings) + "</b></p>",
        RunningSum("Total interest:", schedule.cumulativeInterest.at(i), settings),
        RunningSum("Total principal:", schedule.cumulativePrincipal.at(i), settings),
        RunningSum("Total paid:", schedule.cumulativePaid.at(i), settings),
    };
}

} // namespace fendrel
