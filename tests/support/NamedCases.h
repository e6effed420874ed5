#pragma once

#include <ostream>

namespace fendrel::test {

// Table rows print as their names in test output. GoogleTest finds a printer by argument-
// dependent lookup: a test file brings this one into the namespace of its cases with
// `using fendrel::test::PrintTo;`.
template <typename Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

} // namespace fendrel::test
