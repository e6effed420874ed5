#pragma once

#include "RegionalSettings.h"

#include <QLocale>

namespace fendrel {

// The money, number and month-name conventions of a Qt locale in the shape the core formats
// with: its digits, separators and grouping, and its currency patterns read off the locale's
// own currency text, so signs and direction marks stay where the locale data puts them.
RegionalSettings RegionalSettingsFromLocale(const QLocale& locale);

} // namespace fendrel
