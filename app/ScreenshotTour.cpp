#include "ScreenshotTour.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

namespace fendrel {

namespace {

// Lets layouts, the charts and late paints settle before a picture is taken.
void Settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

bool Save(const QPixmap& picture, const QString& path)
{
    // The highest zlib level: these go into the repository.
    if (picture.save(path, "PNG", 0))
        return true;
    std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
    return false;
}

bool TakeScreenshots(QWidget& window, const QString& folder, const QString& prefix)
{
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("ReportPages"));
    if (!pages || !QDir().mkpath(folder))
        return false;
    const QDir out(folder);
    bool saved = true;
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        Settle();
        saved = Save(pages->grab(), out.filePath(QStringLiteral("%1-page-%2.png").arg(prefix).arg(i + 1)))
            && saved;
    }
    pages->setCurrentIndex(0);
    Settle();
    return Save(window.grab(), out.filePath(prefix + QStringLiteral("-window.png"))) && saved;
}

} // namespace

void StartScreenshotTour(QWidget& window, const QString& folder, const QString& prefix)
{
    // After the first paint of the shown window.
    QTimer::singleShot(300, &window, [&window, folder, prefix] {
        Settle();
        QApplication::exit(TakeScreenshots(window, folder, prefix) ? 0 : 1);
    });
}

} // namespace fendrel
