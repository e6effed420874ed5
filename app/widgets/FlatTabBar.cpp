/*
 * Draws a flat tab bar and gives it an accessibility tree of its own. A factory, installed by the
 * first bar made, answers for FlatTabBar objects with AccessibleTabBar, which creates one
 * AccessibleTab per index on demand, registers it with QAccessible and keeps its id by index until
 * the bar's interface is destroyed. Tab sizes come from the measure handler or from the caption
 * measured in the font paintEvent draws it with, so the current tab is measured in bold.
 * paintEvent draws every tab itself from the current look, and a look change repaints the bar.
 */
#include "FlatTabBar.h"

#include "DesignColours.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPainter>
#include <QPointer>

namespace fendrel {

namespace {

// One tab: focused only while the bar has the keyboard focus and the tab is the current one
// (the stock tab reports the current tab as focused wherever the focus is).
class AccessibleTab : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleTab(QAccessibleInterface* bar, QTabBar* tabs, int index)
        : bar_(bar)
        , tabs_(tabs)
        , index_(index)
    { }

    // tabs_ is a QPointer, so a tab turns invalid once the bar is destroyed or once the bar has no
    // tab at index_ any more; negative indexes never reach here because child rejects them.
    bool isValid() const override { return tabs_ && index_ < tabs_->count(); }
    // A tab is no QObject; it is identified by the id it was registered under.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return bar_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    void setText(QAccessible::Text, const QString&) override { }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || kind != QAccessible::Name)
            return {};
        // Every '&' is removed so mnemonic markers are not read out, e.g. "&Accounts" reads
        // "Accounts".
        return QString(tabs_->tabText(index_)).remove(QLatin1Char('&'));
    }
    QRect rect() const override
    {
        // tabRect is in the bar's coordinates; shifting it by the bar's global origin gives the
        // screen rectangle accessibility clients expect.
        return isValid() ? tabs_->tabRect(index_).translated(tabs_->mapToGlobal(QPoint(0, 0))) : QRect();
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        const bool current = index_ == tabs_->currentIndex();
        state.invisible = !tabs_->isVisible() || !tabs_->isTabVisible(index_);
        state.disabled = !tabs_->isTabEnabled(index_);
        state.focusable = true;
        state.selectable = true;
        state.selected = current;
        state.focused = current && tabs_->hasFocus();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the action interface is offered, which carries the press action.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (isValid() && action == pressAction())
            tabs_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QAccessibleInterface* bar_;
    QPointer<QTabBar> tabs_;
    int index_;
};

class AccessibleTabBar : public QAccessibleWidget {
public:
    explicit AccessibleTabBar(QTabBar* tabs)
        : QAccessibleWidget(tabs, QAccessible::PageTabList)
    { }
    ~AccessibleTabBar() override
    {
        // Deletes the tab interfaces registered in child, which live only as long as their bar's
        // interface.
        for (const QAccessible::Id id : std::as_const(tabs_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        // Reusing the cached id gives a client the same interface for the same index on every
        // call.
        if (const auto found = tabs_.constFind(index); found != tabs_.constEnd())
            return QAccessible::accessibleInterface(*found);
        // child is const but the tab needs a non-const parent pointer, hence the const_cast; tabs_
        // is mutable for the same reason.
        auto* tab = new AccessibleTab(const_cast<AccessibleTabBar*>(this), bar(), index);
        tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only tabs already created are searched; any other interface yields -1.
        for (auto it = tabs_.constBegin(); it != tabs_.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // tabAt gives -1 off every tab, and child(-1) returns null.
        return child(bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y))));
    }
    QAccessibleInterface* focusChild() const override
    {
        return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
    }

private:
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }

    mutable QHash<int, QAccessible::Id> tabs_;
};

QAccessibleInterface* AccessibleTabBarFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("fendrel::FlatTabBar"))
        if (auto* tabs = qobject_cast<QTabBar*>(object))
            return new AccessibleTabBar(tabs);
    return nullptr;
}

} // namespace

FlatTabBar::FlatTabBar(int tabHeight, QWidget* parent)
    : QTabBar(parent)
    , tabHeight_(tabHeight)
{
    // A function-local static is initialised once, so the factory is installed a single time
    // however many bars are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(AccessibleTabBarFactory);
        return true;
    }();
    (void)factoryInstalled;
    // No base line, tabs keep their natural width instead of spreading, and captions are never
    // elided.
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    // A stop of the Tab chain; Left and Right then switch the pages.
    setFocusPolicy(Qt::TabFocus);
    colours::Follow(this, [this](const colours::Look&) { update(); });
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
    // The handler also decides the minimum, since minimumTabSizeHint forwards here.
    if (measure_)
        return measure_(index);
    const QFont drawn = index == currentIndex() ? activeFont() : font();
    // Example: a caption 40 pixels wide in its drawn font gives a tab 56 pixels wide and
    // tabHeight_ high.
    return QSize(QFontMetrics(drawn).horizontalAdvance(tabText(index)) + 16, tabHeight_);
}

// The minimum equals the hint, so the bar never squeezes a tab below its measured size.
QSize FlatTabBar::minimumTabSizeHint(int index) const { return tabSizeHint(index); }

void FlatTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const colours::Look& look = colours::CurrentLook();
    for (int i = 0; i < count(); ++i) {
        // Shrunk by one pixel so drawRect's one-pixel outline stays inside the tab: a 60×20 tab
        // becomes a 59×19 rectangle whose outline covers columns 0 to 59 and rows 0 to 19.
        const QRect tab = tabRect(i).adjusted(0, 0, -1, -1);
        const bool active = i == currentIndex();
        painter.fillRect(tab, active ? look.activeTab : look.inactiveTab);
        painter.setPen(look.tabBorder);
        painter.drawRect(tab);
        painter.setPen(look.text);
        painter.setFont(active ? activeFont() : font());
        painter.drawText(tab, Qt::AlignCenter, tabText(i));
        // The keyboard focus: a navy frame inside the active tab.
        if (active && hasFocus()) {
            painter.setPen(QPen(look.focus, 1, Qt::DotLine));
            // Inset by two pixels, inside the tab's border.
            painter.drawRect(tab.adjusted(2, 2, -2, -2));
        }
    }
}

} // namespace fendrel
