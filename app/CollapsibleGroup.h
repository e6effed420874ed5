#pragma once

#include "ExplorerGroup.h"

class QToolButton;

namespace fendrel {

// An explorer group whose caption carries a button that collapses and expands it (Space or
// Enter), so that the bar gives it only its caption while it is closed. It starts collapsed.
class CollapsibleGroup : public ExplorerGroup {
    Q_OBJECT
public:
    // `toggleName` names the caption button; a screen reader hears `caption` and `description`.
    CollapsibleGroup(const QString& caption, const QString& description, const char* toggleName,
                     int expandedHeight, QWidget* parent = nullptr);

    bool isExpanded() const;
    void setExpanded(bool expanded);
    // The height the explorer bar should give the group: the caption alone when collapsed.
    int wantedHeight() const;

    // The caption button, first of the group in the tab order.
    QWidget* firstInTabOrder() const;

signals:
    void heightChanged(int height);

protected:
    // A line that opens below the inputs (a hint) makes the open group taller.
    void setExpandedHeight(int height);
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* toggle_ = nullptr;
    int expandedHeight_;
};

} // namespace fendrel
