#pragma once

#include <QFont>
#include <QString>

namespace fendrel {

// The window is designed for "Verdana"; where it is not installed the closest sans-serif
// (DejaVu Sans on Debian) stands in, so text widths stay near the designed ones.
QString UiFontFamily();

// The window's font at a size in pixels, as the designed sizes are given.
QFont UiFont(int pixelSize, bool bold = false);

} // namespace fendrel
