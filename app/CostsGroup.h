#pragma once

#include "ExplorerGroup.h"

class QToolButton;

namespace fendrel {

class CurrencyEdit;
class DecimalSpinEdit;
struct LoanCosts;

// The "Costs" group of the explorer bar: points, lender fees and other closing costs. Like
// "Extra payments", the caption is a button that collapses and expands the group (Space or
// Enter) and the group starts collapsed while it is empty. Every change raises changed().
class CostsGroup : public ExplorerGroup {
    Q_OBJECT
public:
    static constexpr int kExpandedHeight = 100;

    explicit CostsGroup(QWidget* parent = nullptr);
    ~CostsGroup() override;

    LoanCosts costs() const;
    // No costs; collapsed. Raises no changed().
    void reset();

    bool isExpanded() const;
    void setExpanded(bool expanded);
    // The height the explorer bar should give the group: the caption alone when collapsed.
    int wantedHeight() const;

    // The first and last control in the tab order (the caption button, then the inputs).
    QWidget* firstInTabOrder() const;
    QWidget* lastInTabOrder() const;

signals:
    void changed();
    void heightChanged(int height);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInputs();

    QToolButton* toggle_ = nullptr;
    DecimalSpinEdit* editPoints = nullptr;
    CurrencyEdit* editLenderFees = nullptr;
    CurrencyEdit* editOtherCosts = nullptr;
};

} // namespace fendrel
