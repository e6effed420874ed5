#include "FlatTabBar.h"

#include "DesignColours.h"

#include <QPainter>

namespace fendrel {

FlatTabBar::FlatTabBar(int tabHeight, QWidget* parent)
    : QTabBar(parent)
    , tabHeight_(tabHeight)
{
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    // A stop of the Tab chain; Left and Right then switch the pages.
    setFocusPolicy(Qt::TabFocus);
}

void FlatTabBar::setMeasureTab(MeasureTab measure) { measure_ = std::move(measure); }

QFont FlatTabBar::activeFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

QSize FlatTabBar::tabSizeHint(int index) const
{
    if (measure_)
        return measure_(index);
    const QFont drawn = index == currentIndex() ? activeFont() : font();
    return QSize(QFontMetrics(drawn).horizontalAdvance(tabText(index)) + 16, tabHeight_);
}

QSize FlatTabBar::minimumTabSizeHint(int index) const { return tabSizeHint(index); }

void FlatTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < count(); ++i) {
        const QRect tab = tabRect(i).adjusted(0, 0, -1, -1);
        const bool active = i == currentIndex();
        painter.fillRect(tab, active ? colours::Cream() : QColor(Qt::white));
        painter.setPen(colours::SkyBlue());
        painter.drawRect(tab);
        painter.setPen(colours::Text());
        painter.setFont(active ? activeFont() : font());
        painter.drawText(tab, Qt::AlignCenter, tabText(i));
        // The keyboard focus: a navy frame inside the active tab.
        if (active && hasFocus()) {
            painter.setPen(QPen(colours::Navy(), 1, Qt::DotLine));
            painter.drawRect(tab.adjusted(2, 2, -2, -2));
        }
    }
}

} // namespace fendrel
