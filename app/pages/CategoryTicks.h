#pragma once

#include <string>
#include <vector>

class QCategoryAxis;

namespace fendrel {

struct RegionalSettings;

// Labels each tick of `axis` at its value (the first category ends where it starts, so 0 is
// labelled too) and sets its range to 0..top. Unchanged ticks are left alone: replacing them
// re-lays the whole chart.
void SetCategoryTicks(QCategoryAxis& axis, const std::vector<double>& values,
                      const std::vector<std::string>& labels, double top);

// The amount axis of a chart whose highest amount is `highest` (AmountAxisOf).
void SetAmountTicks(QCategoryAxis& axis, double highest, const RegionalSettings& settings);

// The period axis of a chart over `periods` months: 0, the quarters and the end, in whole
// periods and the digits the grid numbers its periods with.
void SetPeriodTicks(QCategoryAxis& axis, int periods, const RegionalSettings& settings);

} // namespace fendrel
