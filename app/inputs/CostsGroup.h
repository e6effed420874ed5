#pragma once

#include "CollapsibleGroup.h"

class QLabel;

namespace fendrel {

class CurrencyEdit;
class DecimalSpinEdit;

// The "Costs" group of the explorer bar: points, lender fees and other closing costs. Like
// "Extra payments", the caption is a button that collapses and expands the group (Space or
// Enter) and the group starts collapsed while it is empty. Every change raises changed().
class CostsGroup : public CollapsibleGroup {
    Q_OBJECT
public:
    static constexpr int kExpandedHeight = 100;

    explicit CostsGroup(QWidget* parent = nullptr);
    ~CostsGroup() override;

    void readInto(LoanParameters& loan) const override;
    // The costs of a loan; expanded when any is given, collapsed otherwise.
    void apply(const LoanParameters& loan) override;
    // No costs; collapsed.
    void reset() override;
    // Refuses points and lender fees that leave nothing financed of the loan's amount as an
    // invalid input: both fields are marked and a line below them says why; the group opens
    // to show it. Returns whether something is financed.
    bool accepts(const LoanParameters& loan) override;
    // The height of the open group, with the refusal's line while it shows.
    int expandedHeight() const;

    // The last control in the tab order (the caption button comes first).
    QWidget* lastInTabOrder() const override;

private:
    void buildInputs();

    DecimalSpinEdit* editPoints = nullptr;
    CurrencyEdit* editLenderFees = nullptr;
    CurrencyEdit* editOtherCosts = nullptr;
    QLabel* hintFinanced_ = nullptr;
};

} // namespace fendrel
