#pragma once

#include "RegionalSettings.h"

#include <string>
#include <vector>

namespace fendrel {

// The ticks of the repayment chart's amount axis, from 0 up to a round top that covers the
// highest amount. The step is 1, 2, 2.5 or 5 times a power of ten and never below one
// currency unit, so that every tick is a whole amount and no two labels read alike, even for
// a loan of nothing. A round top also means most keystrokes leave the axis as it was:
// changing it re-lays every series.
struct AmountAxis {
    static constexpr int kTicks = 5;

    double step = 1;
    double top = kTicks - 1;
    // The money text of each tick in whole units, from 0 to top.
    std::vector<std::string> labels;
};

AmountAxis AmountAxisOf(double highest, const RegionalSettings& settings);

} // namespace fendrel
