#pragma once

#include "ExplorerGroup.h"

#include <functional>
#include <vector>

namespace fendrel {

class LoanViewModel;
struct LoanParameters;

// One group of loan inputs in the explorer bar. LoanInputs holds every group behind this
// interface: the window reads and fills the loan through it and never names a group's
// fields. A group raises changed() for every edit of the user, never for apply() or reset(),
// and heightChanged() whenever the height the bar should give it changes.
class InputGroup : public ExplorerGroup {
    Q_OBJECT
public:
    using LoanSource = std::function<LoanParameters()>;

    using ExplorerGroup::ExplorerGroup;

    // Writes the group's inputs into `loan`; what other groups hold stays as it is.
    virtual void readInto(LoanParameters& loan) const = 0;
    // Shows the group's part of `loan`.
    virtual void apply(const LoanParameters& loan) = 0;
    // The initial values of a new loan.
    virtual void reset() = 0;
    // The group's stops of the window's Tab ring, in order.
    virtual std::vector<QWidget*> tabStops() const = 0;
    // The height the explorer bar should give the group now.
    virtual int wantedHeight() const = 0;

    // Marks the group's inputs that leave `loan` without figures; false when there are any.
    virtual bool accepts(const LoanParameters& loan);
    // The figures of the last recalculation, for a group that marks or shows something of them.
    virtual void showResult(const LoanViewModel& viewModel);
    // Where a group that works out an input from the whole loan reads it.
    virtual void setLoanSource(LoanSource source);

signals:
    void changed();
    void heightChanged(int height);
};

} // namespace fendrel
