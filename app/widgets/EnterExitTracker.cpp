/*
 * Filters the focus events of one control and turns them into entered and exited signals, with
 * inside_ keeping each pair matched.
 */
#include "EnterExitTracker.h"

#include <QFocusEvent>
#include <QWidget>

namespace fendrel {

EnterExitTracker::EnterExitTracker(QWidget* control)
    : QObject(control)
    , control_(control)
{
    control->installEventFilter(this);
}

bool EnterExitTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != control_)
        return false;
    if (event->type() == QEvent::FocusIn && !inside_) {
        inside_ = true;
        emit entered(control_);
    } else if (event->type() == QEvent::FocusOut && inside_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to a pop-up or another window keeps inside_ true, so the FocusIn that follows
        // emits nothing either.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            inside_ = false;
            emit exited(control_);
        }
    }
    return false;
}

} // namespace fendrel
