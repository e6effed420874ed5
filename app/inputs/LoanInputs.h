#pragma once

#include <QObject>

#include <vector>

class QWidget;

namespace fendrel {

class ExplorerBar;
class InputGroup;
class LoanViewModel;
struct LoanParameters;

// Every input group of the loan, in the order the explorer bar shows them. The window reads
// and fills the loan here; only this class knows which groups there are (see
// DEVELOPERS.md for adding one). changed() follows every edit of the user in any group;
// replaced() follows apply() and reset(), which put a whole loan in at once and raise no
// changed(): the window then recalculates once.
class LoanInputs : public QObject {
    Q_OBJECT
public:
    // Makes the groups and adds them to `bar`, which owns them and gives each the height it
    // asks for.
    LoanInputs(ExplorerBar& bar, QObject* parent);
    ~LoanInputs() override;

    LoanParameters read() const;
    // A whole loan into every group, as a loan file keeps it.
    void apply(const LoanParameters& loan);
    // Every group back to its initial values; the focus on the first input.
    void reset();

    // Asks every group whether the loan it was read into has figures; each marks its inputs
    // that leave none.
    bool accepts(const LoanParameters& loan) const;
    void showResult(const LoanViewModel& viewModel) const;

    // The stops of every group in the window's Tab ring.
    std::vector<QWidget*> tabStops() const;
    // The first of them: the amount, where the window starts.
    QWidget* firstInput() const;

signals:
    void changed();
    void replaced();

private:
    std::vector<InputGroup*> groups_;
};

} // namespace fendrel
