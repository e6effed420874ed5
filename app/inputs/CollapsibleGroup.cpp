#include "CollapsibleGroup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>

namespace fendrel {

CollapsibleGroup::CollapsibleGroup(const QString& caption, const QString& description, const char* toggleName,
                                   int expandedHeight, QWidget* parent)
    : InputGroup(caption, parent)
    , expandedHeight_(expandedHeight)
{
    // The collapse button sits at the right end of the caption strip.
    toggle_ = new QToolButton(this);
    toggle_->setObjectName(QString::fromLatin1(toggleName));
    toggle_->setCheckable(true);
    toggle_->setAutoRaise(true);
    toggle_->setArrowType(Qt::RightArrow);
    toggle_->setFocusPolicy(Qt::StrongFocus);
    toggle_->setAccessibleName(caption);
    toggle_->setAccessibleDescription(description);
    toggle_->installEventFilter(this);
    connect(toggle_, &QToolButton::toggled, this, &CollapsibleGroup::setExpanded);
    setExpanded(false);
}

bool CollapsibleGroup::isExpanded() const { return toggle_->isChecked(); }

void CollapsibleGroup::setExpanded(bool expanded)
{
    {
        const QSignalBlocker block(toggle_);
        toggle_->setChecked(expanded);
    }
    toggle_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    content()->setVisible(expanded);
    emit heightChanged(wantedHeight());
}

int CollapsibleGroup::wantedHeight() const { return isExpanded() ? expandedHeight_ : kCaptionHeight; }

void CollapsibleGroup::setExpandedHeight(int height)
{
    if (height == expandedHeight_)
        return;
    expandedHeight_ = height;
    if (isExpanded())
        emit heightChanged(wantedHeight());
}

QWidget* CollapsibleGroup::firstInTabOrder() const { return toggle_; }

std::vector<QWidget*> CollapsibleGroup::tabStops() const
{
    const auto insideAStop = [this](const QWidget* widget) {
        for (const QWidget* up = widget->parentWidget(); up && up != this; up = up->parentWidget())
            if (up->focusPolicy() & Qt::TabFocus)
                return true;
        return false;
    };
    std::vector<QWidget*> stops;
    QWidget* const first = firstInTabOrder();
    QWidget* const last = lastInTabOrder();
    for (QWidget* widget = first; widget;) {
        if ((widget->focusPolicy() & Qt::TabFocus) && isAncestorOf(widget) && !insideAStop(widget))
            stops.push_back(widget);
        if (widget == last)
            break;
        widget = widget->nextInFocusChain();
        if (widget == first)
            break;
    }
    return stops;
}

void CollapsibleGroup::resizeEvent(QResizeEvent* event)
{
    InputGroup::resizeEvent(event);
    toggle_->setGeometry(width() - kCaptionHeight, 0, kCaptionHeight, kCaptionHeight);
    toggle_->raise();
}

bool CollapsibleGroup::onCaption(const QMouseEvent* event) const
{
    return event->button() == Qt::LeftButton && event->position().y() < kCaptionHeight
        && rect().contains(event->position().toPoint());
}

// The press is taken so that its release comes here too.
void CollapsibleGroup::mousePressEvent(QMouseEvent* event)
{
    if (onCaption(event)) {
        event->accept();
        return;
    }
    InputGroup::mousePressEvent(event);
}

void CollapsibleGroup::mouseReleaseEvent(QMouseEvent* event)
{
    if (onCaption(event)) {
        toggle_->toggle();
        event->accept();
        return;
    }
    InputGroup::mouseReleaseEvent(event);
}

// A tool button takes Space only; Enter opens and closes the group too.
bool CollapsibleGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == toggle_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            toggle_->toggle();
            return true;
        }
    }
    return InputGroup::eventFilter(watched, event);
}

} // namespace fendrel
