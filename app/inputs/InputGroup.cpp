/*
 * Default hooks: a group accepts every loan, ignores results and takes no loan source.
 */
#include "InputGroup.h"

#include "LoanParameters.h"

namespace fendrel {

bool InputGroup::accepts(const LoanParameters&) { return true; }

void InputGroup::showResult(const LoanViewModel&) { }

void InputGroup::setLoanSource(LoanSource) { }

} // namespace fendrel
