#include "ExplorerBar.h"

#include "DesignColours.h"
#include "ExplorerGroup.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace fendrel {

// What scrolls: the groups on the cream ground inside the bevel.
class ExplorerBar::Column : public QWidget {
public:
    explicit Column(ExplorerBar* bar)
        : bar_(bar)
    { }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        bar_->placeGroups();
    }

    void paintEvent(QPaintEvent*) override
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

private:
    ExplorerBar* bar_;
};

ExplorerBar::ExplorerBar(int groupColumnWidth, QWidget* parent)
    : QScrollArea(parent)
    , columnWidth_(groupColumnWidth)
{
    setFrameShape(QFrame::NoFrame);
    // Only the controls inside take the focus; the bar follows them.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    column_ = new Column(this);
    column_->setObjectName(QStringLiteral("barColumn"));
    setWidget(column_);
    setFixedWidth(columnWidth_);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    // A wheel event goes to the control under the pointer before the bar could see it.
    qApp->installEventFilter(this);
    colours::Follow(this, [this](const colours::Look&) { column_->update(); });
}

ExplorerGroup* ExplorerBar::addGroup(const QString& objectName, const QString& caption, int height)
{
    auto* group = new ExplorerGroup(caption);
    group->setObjectName(objectName);
    return addGroup(group, height);
}

ExplorerGroup* ExplorerBar::addGroup(ExplorerGroup* group, int height)
{
    group->setParent(column_);
    group->show();
    groups_.push_back({group, std::max(0, height), false});
    placeGroups();
    return group;
}

ExplorerGroup* ExplorerBar::addFillingGroup(const QString& objectName, const QString& caption,
                                            int minimumHeight)
{
    ExplorerGroup* group = addGroup(objectName, caption, minimumHeight);
    groups_.back().fills = true;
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

int ExplorerBar::neededHeight() const
{
    int needed = 2 * (kBevelWidth + kMargin) + 1;
    for (const Entry& entry : groups_)
        needed += entry.height;
    if (!groups_.empty())
        needed += kGroupSpacing * static_cast<int>(groups_.size() - 1);
    return needed;
}

void ExplorerBar::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    fitScrollBar();
}

void ExplorerBar::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    fitScrollBar();
}

// The filling group gets what the column has beyond the others' needs.
void ExplorerBar::placeGroups()
{
    const int needed = neededHeight();
    if (column_->minimumHeight() != needed) {
        column_->setMinimumHeight(needed);
        fitScrollBar();
    }
    const int inset = kBevelWidth + kMargin;
    const int spare = std::max(0, column_->height() - needed);
    int top = inset;
    for (const Entry& entry : groups_) {
        const int height = entry.fills ? entry.height + spare : entry.height;
        entry.group->setGeometry(inset, top, std::max(0, column_->width() - 2 * inset), height);
        top += height + kGroupSpacing;
    }
}

// The scroll bar is set by hand rather than "as needed", so that the bar's width follows it
// at once.
void ExplorerBar::fitScrollBar()
{
    // A hidden bar's height is not yet the one it will be shown at: it decides when shown.
    const bool scrolls = isVisible() && neededHeight() > height();
    const Qt::ScrollBarPolicy policy = scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
    const int width = columnWidth_
        + (scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar()) : 0);
    if (minimumWidth() != width || maximumWidth() != width)
        setFixedWidth(width);
}

bool ExplorerBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && watched->isWidgetType()
        && verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        const auto* target = static_cast<QWidget*>(watched);
        const QWidget* focus = QApplication::focusWidget();
        const bool focused =
            focus && (focus == target || target->isAncestorOf(focus) || focus->isAncestorOf(target));
        if (column_->isAncestorOf(target) && !focused) {
            QCoreApplication::sendEvent(verticalScrollBar(), event);
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void ExplorerBar::focusChanged(QWidget* now)
{
    // The whole control, not only its text cursor as ensureWidgetVisible() would for an edit.
    if (now && column_->isAncestorOf(now)) {
        const QRect area(now->mapTo(column_, QPoint(0, 0)), now->size());
        ensureVisible(area.center().x(), area.center().y(), 0, area.height() / 2 + kGroupSpacing);
    }
}

} // namespace fendrel
