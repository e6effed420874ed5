#include "DesktopAppearance.h"

namespace fendrel {

DesktopAppearance& DesktopAppearance::Shared()
{
    static DesktopAppearance shared;
    return shared;
}

void DesktopAppearance::setColorScheme(ColorScheme scheme)
{
    if (scheme == scheme_)
        return;
    scheme_ = scheme;
    emit changed();
}

void DesktopAppearance::setHighContrast(bool high)
{
    if (high == highContrast_)
        return;
    highContrast_ = high;
    emit changed();
}

DesktopAppearance::ColorScheme DesktopAppearance::ColorSchemeOf(unsigned value)
{
    switch (value) {
    case 1: return ColorScheme::PreferDark;
    case 2: return ColorScheme::PreferLight;
    default: return ColorScheme::NoPreference;
    }
}

} // namespace fendrel
