#pragma once

#include <QLocale>

#include <string>

namespace fendrel {

// The locale named on the command line, or the user's own when the name is empty.
// Throws UsageError for a name Qt does not know (Qt would quietly fall back to "C").
QLocale ReportLocale(const std::string& name);

} // namespace fendrel
