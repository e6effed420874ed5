#pragma once

#include "AmortizationSchedule.h"
#include "CostFigures.h"
#include "LoanParameters.h"
#include "RegionalSettings.h"
#include "RegionalWriter.h"

#include <array>
#include <optional>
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

// The schedule grid's ten columns, in order (Period, Date, Interest paid, Principal paid,
// Tax paid, PMI paid, Extra paid, Remaining balance, Rate, id). "Extra paid" shows only while
// extra payments are paid, "Rate" only while a rate change is applied.
inline constexpr int kScheduleColumnCount = 10;
inline constexpr int kExtraPaidColumn = 6;
inline constexpr int kBalanceColumn = 7;
inline constexpr int kRateColumn = 8;
const std::array<ScheduleColumn, kScheduleColumnCount>& ScheduleColumns();

struct CaptionedText {
    std::string caption; // e.g. "Monthly payment:"
    std::string text;    // e.g. "$1,944.75"
};

// The captions of the extra-payment inputs, as the window labels them.
inline constexpr const char* kExtraMonthlyCaption = "Extra each month";
inline constexpr const char* kExtraYearlyCaption = "Extra each year";
inline constexpr const char* kOneTimeCaption = "One-time payments";
inline constexpr const char* kHomeValueCaption = "Home value";
inline constexpr const char* kRateChangeCaption = "Rate change";
// The PMI termination rule beside the home value, and how each choice reads.
inline constexpr const char* kPmiEndsCaption = "PMI ends";
const char* PmiTerminationText(PmiTermination rule);

// "5 years 5 months", "1 year", "3 months"; "0 months" for nothing. The counts are in the
// regional digits.
std::string DurationText(int months, const RegionalSettings& settings);

// Everything the window shows for one set of inputs, computed once per recalculation.
// The summary, the grid, the charts, the CLI and the reports all read this one object,
// so they cannot disagree. The window's models come from a LoanViewModelPool, which
// computes a new one in the storage of one no longer shown.
class LoanViewModel {
public:
    LoanViewModel(const LoanParameters& parameters, const RegionalSettings& settings);

    const LoanParameters& parameters() const { return parameters_; }
    const RegionalSettings& settings() const { return settings_; }
    const AmortizationSchedule& schedule() const { return schedule_; }

    // The six summary lines in screen order: "Monthly payment:", "Pay-off date:",
    // "Number of periods:", "Total interest:", "Total tax:", "Total PMI:".
    const std::array<CaptionedText, 6>& summary() const { return summary_; }

    // The lines that follow the six only when their inputs are used, in screen order:
    // "Extra payments:", "Interest saved:", "Time saved:" with an extra amount,
    // "PMI ends:" with a home value, "Highest payment:" when a rate change applies.
    const std::vector<CaptionedText>& extraSummary() const { return extraSummary_; }
    // The extra inputs in use, as the report lists them under the six inputs: the monthly
    // and yearly extras, each one-time payment (marked when the schedule ignores it), the
    // home value and with it the PMI termination rule, then each rate change (marked when
    // the schedule ignores it): the preset's adjustments, then the loan's own entries.
    const std::vector<CaptionedText>& extraInputs() const { return extraInputs_; }

    // With closing costs (LoanCosts::Used), the disclosure in whole cents; empty otherwise.
    const std::optional<CostFigures>& costFigures() const { return costFigures_; }
    // The lines that follow the extra-payment lines only when costs are used, in screen
    // order: "APR:", "Finance charge:", "Amount financed:", "Total of payments:",
    // "Total interest percentage:", "Closing costs:", and "Cash to close:" with a home value.
    const std::vector<CaptionedText>& costSummary() const { return costSummary_; }
    // The cost inputs greater than zero, as the report lists them after the extra inputs:
    // points, lender fees, other closing costs.
    const std::vector<CaptionedText>& costInputs() const { return costInputs_; }

    // Visible in the grid: the designed visibility, "Extra paid" while extras are paid and
    // "Rate" while a rate change is applied.
    bool columnVisible(int column) const;

    int rowCount() const { return schedule_.periodCount; }
    // Cell text of grid row `row` (0-based) and column `column` (0..9); column 9 is empty.
    // The rate is the period's annual rate as typed: "6.5%", "7.125%".
    // Any other cell throws std::out_of_range.
    const std::string& cellText(int row, int column) const;

private:
    friend class LoanViewModelPool;

    // Everything again for other inputs, in the storage of the earlier texts and rows; sized
    // at once for the longest term, so that a longer term later needs no more memory.
    void Recompute(const LoanParameters& parameters, const RegionalSettings& settings);
    void Fill();

    LoanParameters parameters_;
    RegionalSettings settings_;
    RegionalWriter writer_; // made from settings_
    AmortizationSchedule schedule_;
    std::array<CaptionedText, 6> summary_;
    std::vector<CaptionedText> extraSummary_;
    std::vector<CaptionedText> extraInputs_;
    std::optional<CostFigures> costFigures_;
    std::vector<CaptionedText> costSummary_;
    std::vector<CaptionedText> costInputs_;
    bool extraPaid_ = false;
    // rowCount × 9, row-major; never shrinks, so that the strings keep their storage.
    std::vector<std::string> cells_;
};

} // namespace fendrel
