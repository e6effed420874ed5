#include "ScheduleGridAccessible.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>

#include <set>

namespace fendrel {

namespace {

int ShownColumnCount(const QTableView& grid)
{
    const QAbstractItemModel* model = grid.model();
    int shown = 0;
    for (int c = 0; model && c < model->columnCount(); ++c)
        shown += grid.isColumnHidden(c) ? 0 : 1;
    return shown;
}

int ShownColumn(const QTableView& grid, int modelColumn)
{
    if (modelColumn < 0 || !grid.model() || modelColumn >= grid.model()->columnCount()
        || grid.isColumnHidden(modelColumn))
        return -1;
    int shown = 0;
    for (int c = 0; c < modelColumn; ++c)
        shown += grid.isColumnHidden(c) ? 0 : 1;
    return shown;
}

// A header or body cell of the grid, by model row (-1: the header) and model column.
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridCellAccessible(ScheduleGridAccessible* table, int row, int column)
        : table_(table)
        , grid_(table->grid())
        , row_(row)
        , column_(column)
    { }

    bool isValid() const override
    {
        return grid_ && grid_->model() && row_ < grid_->model()->rowCount()
            && column_ < grid_->model()->columnCount() && !grid_->isColumnHidden(column_);
    }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return table_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override
    {
        return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    void setText(QAccessible::Text, const QString&) override { }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || (kind != QAccessible::Name && kind != QAccessible::Value))
            return {};
        if (row_ < 0)
            return grid_->model()->headerData(column_, Qt::Horizontal).toString();
        return grid_->model()->data(index()).toString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        if (row_ < 0) {
            const QHeaderView* header = grid_->horizontalHeader();
            const QRect section(header->sectionViewportPosition(column_), 0, header->sectionSize(column_),
                                header->height());
            return section.translated(header->viewport()->mapToGlobal(QPoint(0, 0)));
        }
        return grid_->visualRect(index()).translated(grid_->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        const QRect shown =
            grid_->viewport()->rect().translated(grid_->viewport()->mapToGlobal(QPoint(0, 0)));
        state.invisible = !grid_->isVisible() || (row_ >= 0 && !shown.intersects(rect()));
        state.readOnly = true;
        if (row_ >= 0) {
            state.selectable = true;
            state.focusable = true;
            state.selected = isSelected();
            state.focused = grid_->hasFocus() && grid_->currentIndex() == index();
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                       : nullptr;
    }

    bool isSelected() const override
    {
        return row_ >= 0 && isValid() && grid_->selectionModel()->isSelected(index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        return {table_->cellAt(-1, table_->shownColumn(column_))};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return table_->shownColumn(column_); }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return table_; }

    int modelRow() const { return row_; }
    int modelColumn() const { return column_; }

private:
    QModelIndex index() const { return grid_->model()->index(row_, column_); }

    ScheduleGridAccessible* table_;
    QPointer<QTableView> grid_;
    int row_;
    int column_;
};

} // namespace

ScheduleGridAccessible::ScheduleGridAccessible(QTableView* grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{ }

ScheduleGridAccessible::~ScheduleGridAccessible() { forgetCells(); }

QAccessibleInterface* ScheduleGridAccessible::Factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("fendrel::PaymentScheduleView"))
        if (auto* grid = qobject_cast<QTableView*>(object))
            return new ScheduleGridAccessible(grid);
    return nullptr;
}

QTableView* ScheduleGridAccessible::grid() const { return static_cast<QTableView*>(widget()); }

int ScheduleGridAccessible::columnCount() const { return ShownColumnCount(*grid()); }

int ScheduleGridAccessible::rowCount() const { return grid()->model() ? grid()->model()->rowCount() : 0; }

int ScheduleGridAccessible::modelColumn(int column) const
{
    const QAbstractItemModel* model = grid()->model();
    for (int c = 0; model && c < model->columnCount() && column >= 0; ++c)
        if (!grid()->isColumnHidden(c) && column-- == 0)
            return c;
    return -1;
}

int ScheduleGridAccessible::shownColumn(int modelColumn) const { return ShownColumn(*grid(), modelColumn); }

int ScheduleGridAccessible::ChildIndex(const QTableView& grid, int row, int column)
{
    const int shown = ShownColumn(grid, column);
    return shown < 0 ? -1 : (row + 1) * ShownColumnCount(grid) + shown;
}

int ScheduleGridAccessible::childCount() const { return (rowCount() + 1) * columnCount(); }

QAccessibleInterface* ScheduleGridAccessible::child(int index) const
{
    const int columns = columnCount();
    if (index < 0 || columns == 0 || index >= childCount())
        return nullptr;
    return cell(index / columns - 1, modelColumn(index % columns));
}

int ScheduleGridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
    if (!cell || cell->parent() != this)
        return -1;
    const int shown = shownColumn(cell->modelColumn());
    return shown < 0 ? -1 : (cell->modelRow() + 1) * columnCount() + shown;
}

QAccessibleInterface* ScheduleGridAccessible::childAt(int x, int y) const
{
    const QPoint global(x, y);
    const QHeaderView* header = grid()->horizontalHeader();
    const QPoint inHeader = header->viewport()->mapFromGlobal(global);
    if (header->isVisible() && header->viewport()->rect().contains(inHeader))
        return cell(-1, header->logicalIndexAt(inHeader));
    const QModelIndex index = grid()->indexAt(grid()->viewport()->mapFromGlobal(global));
    return index.isValid() ? cell(index.row(), index.column()) : nullptr;
}

QAccessibleInterface* ScheduleGridAccessible::focusChild() const
{
    const QModelIndex current = grid()->currentIndex();
    return grid()->hasFocus() && current.isValid() ? cell(current.row(), current.column()) : nullptr;
}

void* ScheduleGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* ScheduleGridAccessible::cellAt(int row, int column) const
{
    return cell(row, modelColumn(column));
}

QAccessibleInterface* ScheduleGridAccessible::cell(int row, int modelColumn) const
{
    if (modelColumn < 0 || row < -1 || row >= rowCount() || grid()->isColumnHidden(modelColumn))
        return nullptr;
    const QPair<int, int> key(row, modelColumn);
    if (const auto found = cells_.constFind(key); found != cells_.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto* made = new GridCellAccessible(const_cast<ScheduleGridAccessible*>(this), row, modelColumn);
    cells_.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

void ScheduleGridAccessible::forgetCells()
{
    for (const QAccessible::Id id : std::as_const(cells_))
        QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
}

QList<int> ScheduleGridAccessible::selectedRows() const
{
    std::set<int> rows;
    for (const QItemSelectionRange& range : grid()->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.insert(row);
    return QList<int>(rows.begin(), rows.end());
}

bool ScheduleGridAccessible::isRowSelected(int row) const { return selectedRows().contains(row); }

int ScheduleGridAccessible::selectedCellCount() const { return selectedRowCount() * columnCount(); }

QList<QAccessibleInterface*> ScheduleGridAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> selected;
    for (int row : selectedRows())
        for (int column = 0; column < columnCount(); ++column)
            selected.append(cellAt(row, column));
    return selected;
}

QString ScheduleGridAccessible::columnDescription(int column) const
{
    const int model = modelColumn(column);
    return model < 0 ? QString() : grid()->model()->headerData(model, Qt::Horizontal).toString();
}

bool ScheduleGridAccessible::selectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    grid()->selectRow(row);
    return true;
}

bool ScheduleGridAccessible::unselectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    grid()->selectionModel()->select(grid()->model()->index(row, 0),
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

// Rows come and go with every recalculation; the cells are made again when asked for.
void ScheduleGridAccessible::modelChange(QAccessibleTableModelChangeEvent*) { forgetCells(); }

} // namespace fendrel
