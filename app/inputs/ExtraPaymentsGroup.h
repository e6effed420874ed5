#pragma once

#include "CollapsibleGroup.h"
#include "PayOffByRow.h"

#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;

namespace fendrel {

class CurrencyEdit;
class LoanViewModel;
class MonthYearDateEdit;
struct OneTimePayment;
class ValidatingSpinBox;

// The "Extra payments" group of the explorer bar: an extra each month, an extra each year
// in a chosen month, a list of one-time payments, the home value that ends PMI and the rule by which it ends,
// and "Pay off by", which fills in the extra each month that ends the loan by a month. The
// caption is a button that collapses and expands the group (Space or Enter); the group
// starts collapsed while it is empty. Every change raises changed().
class ExtraPaymentsGroup : public CollapsibleGroup {
    Q_OBJECT
public:
    static constexpr int kExpandedHeight = 302;
    // The width the lines below the fields wrap in before the bar has laid the group out.
    static constexpr int kDesignedWidth = 280;

    explicit ExtraPaymentsGroup(QWidget* parent = nullptr);
    ~ExtraPaymentsGroup() override;

    void readInto(LoanParameters& loan) const override;
    // The extras, the home value and the PMI rule of a loan; expanded when any is used,
    // collapsed otherwise.
    void apply(const LoanParameters& loan) override;
    // No extras, no home value; collapsed.
    void reset() override;
    // Marks the one-time payments the schedule ignores and shows the yearly extra's month
    // (the start month until one is chosen).
    void showResult(const LoanViewModel& viewModel) override;
    // Where "Pay off by" takes the loan the window shows.
    void setLoanSource(LoanSource source) override;

    // The last control in the tab order (the caption button comes first).
    QWidget* lastInTabOrder() const override;
    // The height of the open group, with the lines that show below its fields.
    int expandedHeight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInputs();
    QWidget* buildOneTimeEntry();
    void buildPayOffBy(QGridLayout* grid, int row);
    void addOneTime();
    void removeOneTime();
    void refillList();
    void monthChosen();
    QLabel* addLine(const char* name, const QString& text);
    QLabel* addHint(const char* name, ValidatingSpinBox* field);
    void linesChanged();

    // Lines that show below a field only now and then (a hint); the open group grows with them.
    std::vector<QLabel*> lines_;
    CurrencyEdit* editExtraMonthly = nullptr;
    CurrencyEdit* editExtraYearly = nullptr;
    QComboBox* cbExtraMonth = nullptr;
    MonthYearDateEdit* editOneTimeDate = nullptr;
    CurrencyEdit* editOneTimeAmount = nullptr;
    QPushButton* btnOneTimeAdd = nullptr;
    QPushButton* btnOneTimeRemove = nullptr;
    QListWidget* lstOneTime = nullptr;
    CurrencyEdit* editHomeValue = nullptr;
    QComboBox* cbPmiEnds = nullptr;
    PayOffByRow* payOffBy_ = nullptr;

    std::vector<OneTimePayment> oneTime_; // sorted by month
    std::vector<bool> ignored_;           // per entry, from the last result
    bool monthChosen_ = false;
};

} // namespace fendrel
