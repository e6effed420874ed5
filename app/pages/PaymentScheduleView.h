#pragma once

#include "ScheduleColumnLayout.h"

#include <QTableView>

#include <memory>

namespace fendrel {

class LoanViewModel;
class ScheduleTableModel;

// The schedule grid: one row per period over ScheduleTableModel, whole-row selection,
// no editing, cream and money-green stripes, a flat header that does not sort.
class PaymentScheduleView : public QTableView {
    Q_OBJECT
public:
    explicit PaymentScheduleView(QWidget* parent = nullptr);

    // Shows the rows of `viewModel`: one model reset, repainted once afterwards. The
    // "Extra paid" column shows while the rows pay extras.
    void setViewModel(std::shared_ptr<const LoanViewModel> viewModel);

    // Sets every column's width; the header keeps them until the next call or a drag.
    void setColumnWidths(const ScheduleColumnWidthList& widths);
    // Hidden columns report the width they would have if shown.
    const ScheduleColumnWidthList& columnWidths() const { return widths_; }

signals:
    // Once for each row whose selection state changes, deselected rows first.
    void itemSelectedChange(int row);
    // The grid lost the keyboard focus to another control of the window.
    void exited();
    // The area the columns fill changed size (resize or scroll bar shown or hidden).
    void viewportResized();
    // The user dragged a column border.
    void columnResized();

protected:
    // Home and End go to the first and the last period, like Ctrl+Home and Ctrl+End.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tell assistive technology about the current and selected cell by the children it
    // sees, which leave out the hidden columns.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    bool viewportEvent(QEvent* event) override;

private:
    void configureLook();
    void configureHeader();
    void reportSelection(const QItemSelection& selected, const QItemSelection& deselected);
    void keepWithinLimits(int column, int newSize);

    ScheduleTableModel* model_; // child of this view
    ScheduleColumnWidthList widths_ {};
    bool settingWidths_ = false;
};

} // namespace fendrel
