#pragma once

#include "InputGroup.h"

class QToolButton;

namespace fendrel {

// An input group whose caption carries a button that collapses and expands it (Space or
// Enter), so that the bar gives it only its caption while it is closed. It starts collapsed.
class CollapsibleGroup : public InputGroup {
    Q_OBJECT
public:
    // `toggleName` names the caption button; a screen reader hears `caption` and `description`.
    CollapsibleGroup(const QString& caption, const QString& description, const char* toggleName,
                     int expandedHeight, QWidget* parent = nullptr);

    bool isExpanded() const;
    void setExpanded(bool expanded);
    // The caption alone when collapsed.
    int wantedHeight() const override;

    // The caption button, first of the group in the tab order.
    QWidget* firstInTabOrder() const;
    // The last control of the group in the tab order.
    virtual QWidget* lastInTabOrder() const = 0;
    // The controls from the caption button to the last one in the focus chain; a control
    // inside another stop (the line edit of a spin field) is reached through that stop.
    std::vector<QWidget*> tabStops() const override;

protected:
    // A line that opens below the inputs (a hint) makes the open group taller.
    void setExpandedHeight(int height);
    void resizeEvent(QResizeEvent* event) override;
    // A click anywhere on the caption strip opens or closes the group, as the arrow does.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onCaption(const QMouseEvent* event) const;
    QToolButton* toggle_ = nullptr;
    int expandedHeight_;
};

} // namespace fendrel
