#pragma once

#include <QAccessibleWidget>

#include <QHash>
#include <QPair>

class QTableView;

namespace fendrel {

// What assistive technology sees of the schedule grid: a table of the columns the grid
// shows, their headers as the first row of children, then the cells row by row. Columns
// the grid hides (the period, tax, PMI, the internal "id") are not there at all.
// Child i: i < columns is header i, else row (i / columns - 1), shown column i % columns.
class ScheduleGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ScheduleGridAccessible(QTableView* grid);
    ~ScheduleGridAccessible() override;

    // Installed once by the grid; answers for every QTableView of the window.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
    // The child index of a cell of the model; -1 for a hidden column.
    static int ChildIndex(const QTableView& grid, int row, int column);

    // QAccessibleInterface
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableInterface, in shown columns
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    QTableView* grid() const;
    // The model column of shown column `column`; -1 when out of range.
    int modelColumn(int column) const;
    int shownColumn(int modelColumn) const;

private:
    // (row, model column), row -1 for the header; the interfaces are registered with Qt.
    QAccessibleInterface* cell(int row, int modelColumn) const;
    void forgetCells();

    mutable QHash<QPair<int, int>, QAccessible::Id> cells_;
};

} // namespace fendrel
