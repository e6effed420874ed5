#pragma once

#include "AmortizationSchedule.h"
#include "LoanParameters.h"
#include "RegionalSettings.h"

#include <array>
#include <string>
#include <vector>

namespace fendrel {

enum class ColumnAlignment { Left, Center, Right };

// One column of the schedule grid, fixed for the life of the window; the window adds its
// pixel widths (ScheduleColumnLayout.h).
struct ScheduleColumn {
    const char* header;
    bool visible;
    ColumnAlignment alignment;
};

// The schedule grid's eight columns, in order (Period, Date, Interest paid, Principal paid,
// Tax paid, PMI paid, Remaining balance, id).
inline constexpr int kScheduleColumnCount = 8;
const std::array<ScheduleColumn, kScheduleColumnCount>& ScheduleColumns();

struct CaptionedText {
    std::string caption; // e.g. "Monthly payment:"
    std::string text;    // e.g. "$1,944.75"
};

// Everything the window shows for one set of inputs, computed once per recalculation.
// The summary, the grid, the charts, the CLI and the reports all read this one object,
// so they cannot disagree.
class LoanViewModel {
public:
    LoanViewModel(const LoanParameters& parameters, const RegionalSettings& settings);

    const LoanParameters& parameters() const { return parameters_; }
    const RegionalSettings& settings() const { return settings_; }
    const AmortizationSchedule& schedule() const { return schedule_; }

    // The six summary lines in screen order: "Monthly payment:", "Pay-off date:",
    // "Number of periods:", "Total interest:", "Total tax:", "Total PMI:".
    const std::array<CaptionedText, 6>& summary() const { return summary_; }

    int rowCount() const { return schedule_.periodCount; }
    // Cell text of grid row `row` (0-based) and column `column` (0..7); column 7 is empty.
    // Any other cell throws std::out_of_range.
    const std::string& cellText(int row, int column) const;

private:
    LoanParameters parameters_;
    RegionalSettings settings_;
    AmortizationSchedule schedule_;
    std::array<CaptionedText, 6> summary_;
    std::vector<std::string> cells_; // rowCount × 7, row-major
};

} // namespace fendrel
