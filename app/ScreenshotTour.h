#pragma once

#include <QString>

class QWidget;

namespace fendrel {

// For the documentation's pictures (scripts/screenshots.sh): once the window is up, saves
// `<folder>/<prefix>-window.png` (the whole window) and `<prefix>-page-<n>.png` (each report
// page in turn, with its tab), then quits the application with 0, or with 1 when an image
// could not be written. Started by the hidden option `--screenshots FOLDER PREFIX`.
void StartScreenshotTour(QWidget& window, const QString& folder, const QString& prefix);

} // namespace fendrel
