#include "ExplorerBar.h"

#include "DesignColours.h"
#include "ExplorerGroup.h"

#include <QPainter>

#include <algorithm>

namespace fendrel {

ExplorerBar::ExplorerBar(QWidget* parent)
    : QFrame(parent)
{
    colours::Follow(this, [this](const colours::Look&) { update(); });
}

ExplorerGroup* ExplorerBar::addGroup(const QString& objectName, const QString& caption, int height)
{
    auto* group = new ExplorerGroup(caption, this);
    group->setObjectName(objectName);
    groups_.push_back({group, height});
    placeGroups();
    return group;
}

ExplorerGroup* ExplorerBar::addGroup(ExplorerGroup* group, int height)
{
    group->setParent(this);
    group->show();
    groups_.push_back({group, height});
    placeGroups();
    return group;
}

void ExplorerBar::setGroupHeight(ExplorerGroup* group, int height)
{
    for (Entry& entry : groups_) {
        if (entry.group == group)
            entry.height = std::max(0, height);
    }
    placeGroups();
}

void ExplorerBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeGroups();
}

void ExplorerBar::placeGroups()
{
    const int inset = kBevelWidth + kMargin;
    int top = inset;
    for (const Entry& entry : groups_) {
        entry.group->setGeometry(inset, top, std::max(0, width() - 2 * inset), entry.height);
        top += entry.height + kGroupSpacing;
    }
}

void ExplorerBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const colours::Look& look = colours::CurrentLook();
    painter.fillRect(rect(), look.bar);
    // The tiled bevel: a light upper-left and a sky-blue lower-right line.
    const QRect edge = rect().adjusted(0, 0, -1, -1);
    painter.setPen(look.barLight);
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    painter.setPen(look.barShadow);
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
}

} // namespace fendrel
