#pragma once

#include "CollapsibleGroup.h"

#include <memory>
#include <optional>
#include <vector>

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
// in month order, added and removed by keyboard too, and "Adjustable rate…", which fills the
// list from a preset. One entry per month: a new one for a month already listed replaces it.
// Entries the schedule does not apply are marked "(ignored)". The group starts collapsed
// while empty. Every change raises changed().
class RateChangesGroup : public CollapsibleGroup {
    Q_OBJECT
public:
    static constexpr int kExpandedHeight = 138;

    explicit RateChangesGroup(QWidget* parent = nullptr);
    ~RateChangesGroup() override;

    std::vector<RateChange> rateChanges() const;
    // The preset's last settings (what the dialog reopens with); empty until it was used.
    std::optional<AdjustableRate> adjustableRate() const;
    // A loan's changes and preset, as a loan file keeps them: the later of two entries for
    // one month wins. Expands the group when there is an entry. Raises no changed().
    void setRateChanges(const std::vector<RateChange>& changes, const std::optional<AdjustableRate>& preset);
    // No entries, no preset; collapsed. Raises no changed().
    void reset() override;
    // Marks the entries the schedule ignores; keeps the loan's rate, start and term for
    // the preset.
    void showResult(const LoanViewModel& viewModel) override;

    void readInto(LoanParameters& loan) const override;
    // The loan's changes; the preset stays until applyPreset().
    void apply(const LoanParameters& loan) override;
    void readPresetInto(std::optional<AdjustableRate>& preset) const override;
    void applyPreset(const std::optional<AdjustableRate>& preset) override;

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

    std::vector<RateChange> changes_; // by month, one per month
    std::vector<bool> ignored_;       // per entry, from the last result
    std::unique_ptr<AdjustableRate> preset_;
    std::unique_ptr<Loan> loan_; // rate, start and term of the last result
};

} // namespace fendrel
