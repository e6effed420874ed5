/*
 * Picks a round tick step for the chart's highest amount, sets the top to four steps, and formats
 * one whole-money label per tick.
 */
#include "AmountAxis.h"

#include "DisplayFormat.h"

#include <cmath>

namespace fendrel {

namespace {

double RoundStep(double highest)
{
    const double interval = highest / (AmountAxis::kTicks - 1);
    // Zero, negative, NaN and infinite amounts all land here.
    if (!(interval > 1) || !std::isfinite(interval))
        return 1;
    // E.g. highest 100: the interval is 25 and the magnitude 10; 10 and 20 fall short, so 2.5
    // gives step 25 and top 100.
    const double magnitude = std::pow(10.0, std::floor(std::log10(interval)));
    // 2.5 only from 25 on: below that its ticks would fall between whole units.
    for (double factor : {1.0, 2.0, 2.5, 5.0}) {
        if (factor == 2.5 && magnitude < 10)
            continue;
        if (factor * magnitude >= interval)
            return factor * magnitude;
    }
    return 10 * magnitude;
}

} // namespace

AmountAxis AmountAxisOf(double highest, const RegionalSettings& settings)
{
    AmountAxis axis;
    axis.step = RoundStep(highest);
    axis.top = axis.step * (AmountAxis::kTicks - 1);
    axis.labels.reserve(AmountAxis::kTicks);
    for (int i = 0; i < AmountAxis::kTicks; ++i)
        axis.labels.push_back(FormatWholeMoney(axis.step * i, settings));
    return axis;
}

} // namespace fendrel
