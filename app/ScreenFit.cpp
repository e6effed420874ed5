#include "ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace fendrel {

namespace {

constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

// The frame the window manager puts around the window; none before it is shown.
QMargins FrameOf(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

} // namespace

ScreenFit::ScreenFit(QWidget* window, QSize minimum)
    : QObject(window)
    , window_(window)
    , minimum_(minimum)
{
    window_->setMinimumSize(minimum_);
    window_->installEventFilter(this);
}

QRect ScreenFit::Inside(const QRect& frame, const QRect& area)
{
    QRect inside(frame.topLeft(), frame.size().boundedTo(area.size()));
    if (inside.right() > area.right())
        inside.moveRight(area.right());
    if (inside.bottom() > area.bottom())
        inside.moveBottom(area.bottom());
    if (inside.left() < area.left())
        inside.moveLeft(area.left());
    if (inside.top() < area.top())
        inside.moveTop(area.top());
    return inside;
}

// The screen under the window's middle; the window's own when that is on none.
QScreen* ScreenFit::screen() const
{
    if (QScreen* under = QGuiApplication::screenAt(window_->frameGeometry().center()))
        return under;
    return window_->screen();
}

void ScreenFit::placeCentred(QSize size)
{
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        window_->setMinimumSize(minimum_.boundedTo(area.size()));
        window_->resize(size.boundedTo(area.size().shrunkBy(FrameOf(*window_))));
        window_->move(area.center() - window_->frameGeometry().center() + window_->pos());
    } else {
        window_->resize(size);
    }
    fit();
}

void ScreenFit::fit()
{
    const QScreen* screen = this->screen();
    if (!screen || (window_->windowState() & kNotNormal))
        return;
    const QRect area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    const QMargins frame = FrameOf(*window_);
    window_->setMinimumSize(minimum_.boundedTo(area.size().shrunkBy(frame)));
    const QRect outer = window_->frameGeometry();
    const QRect inside = Inside(outer, area);
    if (inside != outer)
        window_->setGeometry(inside.marginsRemoved(frame));
}

// The area of the screen the window is on now; a panel that comes or goes changes it.
void ScreenFit::watchScreen()
{
    QScreen* screen = window_->screen();
    if (screen == watched_)
        return;
    disconnect(areaChanged_);
    watched_ = screen;
    if (screen)
        areaChanged_ = connect(screen, &QScreen::availableGeometryChanged, this, &ScreenFit::fit);
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (!shown_) {
            shown_ = true;
            // Only a shown window has a native window and a frame.
            if (QWindow* handle = window_->windowHandle())
                connect(handle, &QWindow::screenChanged, this, [this] {
                    watchScreen();
                    fit();
                });
            watchScreen();
            fit();
        }
        break;
    case QEvent::WindowStateChange:
        // The window system puts the normal geometry back after telling of the new state.
        if ((static_cast<QWindowStateChangeEvent*>(event)->oldState()
             & (Qt::WindowMaximized | Qt::WindowFullScreen))
            && !(window_->windowState() & kNotNormal))
            QTimer::singleShot(0, this, &ScreenFit::fit);
        break;
    default: break;
    }
    return false;
}

} // namespace fendrel
