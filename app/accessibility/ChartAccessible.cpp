#include "ChartAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QChartView>

namespace fendrel {

namespace {

// A picture of figures: the description tells what it shows, so it has no children to walk.
class ChartViewAccessible : public QAccessibleWidget {
public:
    explicit ChartViewAccessible(QChartView* view)
        : QAccessibleWidget(view, QAccessible::Chart)
    { }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface* ChartFactory(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<QChartView*>(object))
        return new ChartViewAccessible(view);
    return nullptr;
}

} // namespace

void UseChartAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(ChartFactory);
        return true;
    }();
    (void)installed;
}

} // namespace fendrel
