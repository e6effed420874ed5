#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace fendrel {

// Keeps a top-level window on the available area of its screen (the screen without its
// panels): its normal geometry, frame included, is brought inside the area and made no larger
// than it, and its minimum size never exceeds what the area has room for. This happens when
// the window is placed, first shown, restored from maximized or full screen, moved to another
// screen, and when the screen's area changes; a window the user moves partly off the screen
// stays where it was put.
class ScreenFit : public QObject {
    Q_OBJECT
public:
    // `minimum` is the window's own minimum size, which only a smaller area lowers.
    ScreenFit(QWidget* window, QSize minimum);

    // Gives the window `size`, or as much of it as its screen has room for, centred on the area.
    void placeCentred(QSize size);
    // Brings the window's normal geometry inside the area now; nothing while it is maximized,
    // full screen or minimized.
    void fit();

    // `frame` moved into `area`, shrunk to the area's size first where it is larger.
    static QRect Inside(const QRect& frame, const QRect& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScreen* screen() const;
    void watchScreen();

    QWidget* window_;
    QSize minimum_;
    QPointer<QScreen> watched_;
    QMetaObject::Connection areaChanged_;
    bool shown_ = false;
};

} // namespace fendrel
