#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

namespace fendrel {

// WCAG 2.1 relative luminance and contrast ratio (1 to 21), as success criteria 1.4.3
// (text: at least 4.5:1) and 1.4.11 (graphical objects, focus indicators: at least 3:1)
// define them: https://www.w3.org/TR/WCAG21/#dfn-contrast-ratio
inline double RelativeLuminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

inline double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace fendrel
