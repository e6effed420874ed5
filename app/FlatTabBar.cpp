#include "FlatTabBar.h"

#include <QPainter>

namespace fendrel {

FlatTabBar::FlatTabBar(int tabHeight, QWidget* parent)
    : QTabBar(parent)
    , tabHeight_(tabHeight)
{
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
}

void FlatTabBar::setMeasureTab(MeasureTab measure)
{
    measure_ = std::move(measure);
}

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

QSize FlatTabBar::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
}

void FlatTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor cream(255, 251, 240);
    const QColor skyBlue(166, 202, 240);
    for (int i = 0; i < count(); ++i) {
        const QRect tab = tabRect(i).adjusted(0, 0, -1, -1);
        const bool active = i == currentIndex();
        painter.fillRect(tab, active ? cream : QColor(Qt::white));
        painter.setPen(skyBlue);
        painter.drawRect(tab);
        painter.setPen(Qt::black);
        painter.setFont(active ? activeFont() : font());
        painter.drawText(tab, Qt::AlignCenter, tabText(i));
    }
}

} // namespace fendrel
