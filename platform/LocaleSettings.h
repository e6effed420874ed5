#pragma once

#include "RegionalSettings.h"

#include <QLocale>

namespace fendrel {

// The money and month-name conventions of a Qt locale in the shape the core formats with.
// Symbol placement and the negative pattern are read off the locale's own currency format;
// a pattern outside the numbered set falls back to a minus sign in front.
RegionalSettings RegionalSettingsFromLocale(const QLocale& locale);

} // namespace fendrel
