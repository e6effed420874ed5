#pragma once

#include "CollapsibleGroup.h"

#include <memory>
#include <optional>
#include <vector>

#include <QString>

class QListWidget;
class QPushButton;

namespace fendrel {

class AdjustableRateDialog;
class DecimalSpinEdit;
class LoanViewModel;
class MonthYearDateEdit;
struct AdjustableRate;
struct LoanParameters;
struct RateChange;

// The "Rate changes" group of the explorer bar: a list of (month, new annual rate) entries
// in month order, added and removed by keyboard too, and "Adjustable rate…", which sets the
// loan's adjustable-rate preset. One entry per month: a new one for a month already listed
// replaces it. The preset is listed first, then its adjustments among the entries, marked
// "(adjustable)": they are expanded from the loan's rate, start and term of every result, so
// they follow those inputs, and are no entries to remove; removing the preset's line removes
// them all. An entry in an adjustment's month takes its place; the adjustments step from the
// rate in force, an entry's included. Entries the schedule does not apply are marked
// "(ignored)". The group starts collapsed while empty. Every change raises changed().
class RateChangesGroup : public CollapsibleGroup {
    Q_OBJECT
public:
    static constexpr int kExpandedHeight = 138;

    explicit RateChangesGroup(QWidget* parent = nullptr);
    ~RateChangesGroup() override;

    // The user's own entries, without the preset's adjustments.
    std::vector<RateChange> rateChanges() const;
    // The preset; empty until one was set, or after its line was removed.
    std::optional<AdjustableRate> adjustableRate() const;
    // A loan's entries and preset, as a loan file keeps them: the later of two entries for
    // one month wins. Expands the group when there is an entry or a preset. Raises no
    // changed().
    void setRateChanges(const std::vector<RateChange>& changes, const std::optional<AdjustableRate>& preset);
    // No entries, no preset; collapsed. Raises no changed().
    void reset() override;
    // Lists the preset's adjustments from the loan's rate, start and term as the result has
    // them, and marks the entries the schedule ignores.
    void showResult(const LoanViewModel& viewModel) override;

    // The user's own entries and the preset.
    void readInto(LoanParameters& loan) const override;
    void apply(const LoanParameters& loan) override;

    // The last control in the tab order (the caption button comes first).
    QWidget* lastInTabOrder() const override;
    // The preset's dialog while it is open; for tests and the tab order of the window.
    AdjustableRateDialog* dialog() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Loan;

    void buildInputs();
    void addChange();
    void removeChange();
    void insertChange(const RateChange& change);
    void refillList();
    void openPreset();
    void presetAccepted();

    MonthYearDateEdit* editRateChangeDate = nullptr;
    DecimalSpinEdit* editRateChangeRate = nullptr;
    QPushButton* btnRateChangeAdd = nullptr;
    QPushButton* btnRateChangeRemove = nullptr;
    QListWidget* lstRateChanges = nullptr;
    QPushButton* btnAdjustableRate = nullptr;
    AdjustableRateDialog* dialog_ = nullptr;

    // What a line of the list shows, and the index into changes_ or steps_.
    struct Line {
        enum class Kind { Preset, Step, Entry } kind;
        std::size_t index = 0;
    };

    void expandSteps();
    QString presetText() const;

    std::vector<RateChange> changes_; // by month, one per month
    std::vector<bool> ignored_;       // per entry, from the last result
    std::unique_ptr<AdjustableRate> preset_;
    std::vector<RateChange> steps_; // the preset's adjustments not replaced by an entry
    std::vector<Line> lines_;       // per line of the list
    std::unique_ptr<Loan> loan_;    // rate, start and term of the last result
};

} // namespace fendrel
