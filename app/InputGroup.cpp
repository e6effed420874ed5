#include "InputGroup.h"

#include "LoanParameters.h"

namespace fendrel {

bool InputGroup::accepts(const LoanParameters&) { return true; }

void InputGroup::showResult(const LoanViewModel&) { }

void InputGroup::setLoanSource(LoanSource) { }

void InputGroup::readPresetInto(std::optional<AdjustableRate>&) const { }

void InputGroup::applyPreset(const std::optional<AdjustableRate>&) { }

} // namespace fendrel
