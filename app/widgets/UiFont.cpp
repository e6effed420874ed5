/*
 * Chooses the interface's font family once and builds fonts of it at a given pixel size, bold or
 * not.
 */
#include "UiFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace fendrel {

QString UiFontFamily()
{
    // The lambda runs on the first call only, and later calls return the cached family, so fonts
    // installed afterwards are not seen.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* candidate : {"Verdana", "DejaVu Sans", "Bitstream Vera Sans"}) {
            if (installed.contains(QLatin1String(candidate), Qt::CaseInsensitive))
                return QString::fromLatin1(candidate);
        }
        // With none of the three candidates installed, the platform's general font stands in.
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont UiFont(int pixelSize, bool bold)
{
    QFont font(UiFontFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace fendrel
