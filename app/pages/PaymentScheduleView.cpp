#include "PaymentScheduleView.h"

#include "DesignColours.h"
#include "LoanViewModel.h"
#include "ScheduleGridAccessible.h"
#include "ScheduleTableModel.h"

#include <QAccessible>

#include <QFocusEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <set>

namespace fendrel {

namespace {

// The grid paints a selected row across its whole width rather than behind its text only.
// The style's dotted focus rectangle is replaced by a navy frame around the current row,
// drawn while the grid has the focus and the row is not already shown as selected.
class RowFocusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain(option);
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        const bool focusedRow = view && view->hasFocus() && view->currentIndex().row() == index.row()
            && !(option.state & QStyle::State_Selected);
        plain.state &= ~QStyle::State_HasFocus;
        plain.showDecorationSelected = true;
        QStyledItemDelegate::paint(painter, plain, index);
        if (focusedRow)
            paintRowFrame(painter, option.rect);
    }

private:
    static void paintRowFrame(QPainter* painter, const QRect& cell)
    {
        painter->save();
        painter->setPen(QPen(colours::CurrentLook().focus, 2));
        const QRect inner = cell.adjusted(0, 1, 0, -1);
        painter->drawLine(inner.topLeft(), inner.topRight());
        painter->drawLine(inner.bottomLeft(), inner.bottomRight());
        painter->restore();
    }
};

QFont Verdana(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

std::set<int> RowsOf(const QItemSelection& selection)
{
    std::set<int> rows;
    for (const auto& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.insert(row);
    return rows;
}

} // namespace

PaymentScheduleView::PaymentScheduleView(QWidget* parent)
    : QTableView(parent)
    , model_(new ScheduleTableModel(this))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(ScheduleGridAccessible::Factory);
        return true;
    }();
    (void)factoryInstalled;
    setObjectName(QStringLiteral("PaymentSchedule"));
    // Named as its tab, which a screen reader meets only when it moves through the tabs.
    setAccessibleName(tr("Amortization schedule"));
    setModel(model_);
    configureLook();
    configureHeader();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PaymentScheduleView::reportSelection);
}

void PaymentScheduleView::configureLook()
{
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setItemDelegate(new RowFocusDelegate(this));
    // Tab leaves the grid; the arrow keys move within it.
    setTabKeyNavigation(false);
    setFont(Verdana(13));
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

    // The stripes, the text and the selection of the current look.
    colours::Follow(this, [this](const colours::Look& look) {
        QPalette grid = palette();
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            grid.setColor(group, QPalette::Base, look.stripe);
            grid.setColor(group, QPalette::AlternateBase, look.otherStripe);
            grid.setColor(group, QPalette::Text, look.text);
            grid.setColor(group, QPalette::Highlight, look.selection);
            grid.setColor(group, QPalette::HighlightedText, look.selectedText);
        }
        setPalette(grid);
    });
}

void PaymentScheduleView::configureHeader()
{
    verticalHeader()->hide();
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(false);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    // The layout may shrink columns below their own minimum to keep the proportion.
    header->setMinimumSectionSize(1);
    header->setMaximumSectionSize(10000);
    header->setFixedHeight(16);
    header->setFont(Verdana(11, true));
    colours::Follow(header, [header](const colours::Look& look) {
        header->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; color: %2;"
                                             " border: none; padding: 0px; font-weight: bold; }")
                                  .arg(look.header.name(), look.text.name()));
        // The same colours in the palette, for anything that reads them rather than the sheet.
        QPalette headerLook = header->palette();
        for (auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
            headerLook.setColor(role, look.text);
        for (auto role : {QPalette::Button, QPalette::Window})
            headerLook.setColor(role, look.header);
        header->setPalette(headerLook);
    });
    setSortingEnabled(false);

    const auto& columns = ScheduleColumns();
    settingWidths_ = true;
    for (int i = 0; i < kGridColumnCount; ++i) {
        widths_[i] = GridColumnWidths()[i].designed;
        header->resizeSection(i, widths_[i]);
        setColumnHidden(i, !columns[i].visible);
    }
    settingWidths_ = false;
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int newSize) { keepWithinLimits(column, newSize); });
}

void PaymentScheduleView::setViewModel(std::shared_ptr<const LoanViewModel> viewModel)
{
    setUpdatesEnabled(false);
    // The columns shown only while their figures are: "Extra paid" and "Rate".
    bool show[2] = {false, false};
    const int columns[2] = {kExtraPaidColumn, kRateColumn};
    for (int i = 0; i < 2; ++i)
        show[i] = viewModel && viewModel->columnVisible(columns[i]);
    model_->setViewModel(std::move(viewModel));
    for (int i = 0; i < 2; ++i) {
        if (isColumnHidden(columns[i]) == show[i]) {
            settingWidths_ = true;
            setColumnHidden(columns[i], !show[i]);
            settingWidths_ = false;
        }
    }
    setUpdatesEnabled(true);
}

void PaymentScheduleView::setColumnWidths(const ScheduleColumnWidthList& widths)
{
    settingWidths_ = true;
    widths_ = widths;
    for (int i = 0; i < kGridColumnCount; ++i)
        horizontalHeader()->resizeSection(i, widths[i]);
    settingWidths_ = false;
}

void PaymentScheduleView::keepWithinLimits(int column, int newSize)
{
    // Only a drag by the user is held to the column's own limits.
    if (settingWidths_ || isColumnHidden(column))
        return;
    const auto& limits = GridColumnWidths()[column];
    const int bounded = std::clamp(newSize, limits.min, limits.max);
    if (bounded != newSize) {
        settingWidths_ = true;
        horizontalHeader()->resizeSection(column, bounded);
        settingWidths_ = false;
    }
    widths_[column] = bounded;
    emit columnResized();
}

void PaymentScheduleView::reportSelection(const QItemSelection& selected, const QItemSelection& deselected)
{
    for (int row : RowsOf(deselected))
        emit itemSelectedChange(row);
    for (int row : RowsOf(selected))
        emit itemSelectedChange(row);
}

QModelIndex PaymentScheduleView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveHome || action == MoveEnd) {
        const int row = action == MoveHome ? 0 : model()->rowCount() - 1;
        const QModelIndex current = currentIndex();
        const int column = current.isValid() ? current.column() : horizontalHeader()->logicalIndexAt(0);
        return model()->index(row, std::max(column, 0));
    }
    return QTableView::moveCursor(action, modifiers);
}

void PaymentScheduleView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // Switching to another application or opening a menu is not leaving the grid.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit exited();
}

namespace {

void NotifyCell(QTableView* grid, const QModelIndex& index, QAccessible::Event type)
{
    if (!QAccessible::isActive() || !index.isValid())
        return;
    const int child = ScheduleGridAccessible::ChildIndex(*grid, index.row(), index.column());
    if (child < 0)
        return;
    QAccessibleEvent event(grid, type);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

// The first shown cell of a selection; whole rows are selected, hidden columns included.
QModelIndex FirstShownCell(const QTableView& grid, const QItemSelection& selection)
{
    for (const QModelIndex& index : selection.indexes())
        if (!grid.isColumnHidden(index.column()))
            return index;
    return {};
}

} // namespace

// QTableView's own versions number the cells with the hidden columns; these skip its
// notification and keep the rest of what the item view does.
void PaymentScheduleView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    NotifyCell(this, current, QAccessible::Focus);
    QAbstractItemView::currentChanged(current, previous);
}

void PaymentScheduleView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    NotifyCell(this, FirstShownCell(*this, selected), QAccessible::SelectionAdd);
    NotifyCell(this, FirstShownCell(*this, deselected), QAccessible::SelectionRemove);
    QAbstractItemView::selectionChanged(selected, deselected);
}

bool PaymentScheduleView::viewportEvent(QEvent* event)
{
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        emit viewportResized();
    return handled;
}

} // namespace fendrel
