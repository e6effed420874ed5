#include "LoanInputs.h"

#include "CostsGroup.h"
#include "ExplorerBar.h"
#include "ExtraPaymentsGroup.h"
#include "LoanParameters.h"
#include "ParameterPanel.h"
#include "RateChangesGroup.h"

namespace fendrel {

namespace {

template <typename Group>
InputGroup* Make()
{
    return new Group;
}

// The groups in the order the explorer bar shows them; a new group is one more entry.
constexpr InputGroup* (*kGroups[])() = {&Make<ParameterPanel>, &Make<ExtraPaymentsGroup>, &Make<CostsGroup>,
                                        &Make<RateChangesGroup>};

} // namespace

LoanInputs::LoanInputs(ExplorerBar& bar, QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("loanInputs"));
    for (const auto make : kGroups) {
        InputGroup* group = make();
        // The bar owns the group from here on.
        bar.addGroup(group, group->wantedHeight());
        groups_.push_back(group);
        // The bar scrolls when its groups outgrow it; the window keeps its size.
        connect(group, &InputGroup::heightChanged, &bar,
                [&bar, group](int height) { bar.setGroupHeight(group, height); });
        connect(group, &InputGroup::changed, this, &LoanInputs::changed);
        group->setLoanSource([this] { return read(); });
    }
}

LoanInputs::~LoanInputs() = default;

LoanParameters LoanInputs::read() const
{
    LoanParameters loan;
    for (const InputGroup* group : groups_)
        group->readInto(loan);
    return loan;
}

void LoanInputs::apply(const LoanParameters& loan)
{
    for (InputGroup* group : groups_)
        group->apply(loan);
    emit replaced();
}

void LoanInputs::reset()
{
    for (InputGroup* group : groups_)
        group->reset();
    emit replaced();
    firstInput()->setFocus(Qt::OtherFocusReason);
}

bool LoanInputs::accepts(const LoanParameters& loan) const
{
    // Every group marks its own inputs, so none is skipped once one refused.
    bool accepted = true;
    for (InputGroup* group : groups_)
        accepted = group->accepts(loan) && accepted;
    return accepted;
}

void LoanInputs::showResult(const LoanViewModel& viewModel) const
{
    for (InputGroup* group : groups_)
        group->showResult(viewModel);
}

std::vector<QWidget*> LoanInputs::tabStops() const
{
    std::vector<QWidget*> stops;
    for (const InputGroup* group : groups_)
        for (QWidget* stop : group->tabStops())
            stops.push_back(stop);
    return stops;
}

QWidget* LoanInputs::firstInput() const { return groups_.front()->tabStops().front(); }

} // namespace fendrel
