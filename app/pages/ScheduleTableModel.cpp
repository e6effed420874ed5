/*
 * Presents a shared LoanViewModel to Qt's item views as a flat table. Row counts come from the
 * view model, the column count is fixed, and cell text, alignment and horizontal headers are
 * looked up per role. Swapping the view model resets the whole model, and with none there are no
 * rows.
 */
#include "ScheduleTableModel.h"

#include "LoanViewModel.h"

namespace fendrel {

namespace {

Qt::Alignment ToQt(ColumnAlignment alignment)
{
    switch (alignment) {
    case ColumnAlignment::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case ColumnAlignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case ColumnAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    }
    // Reached only for a value outside the enumeration; the cell then falls back to left
    // alignment.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

ScheduleTableModel::ScheduleTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{ }

void ScheduleTableModel::setViewModel(std::shared_ptr<const LoanViewModel> viewModel)
{
    beginResetModel();
    viewModel_ = std::move(viewModel);
    endResetModel();
}

int ScheduleTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table gives no rows under a valid parent.
    if (parent.isValid() || !viewModel_)
        return 0;
    return viewModel_->rowCount();
}

int ScheduleTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kScheduleColumnCount;
}

QVariant ScheduleTableModel::data(const QModelIndex& index, int role) const
{
    // IndexIsValid also checks the row against rowCount, which is zero without a view model, so
    // viewModel_ is not null past this check.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(viewModel_->cellText(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        // An int, which every Qt 6 delegate reads.
        return static_cast<int>(ToQt(ScheduleColumns()[index.column()].alignment));
    default: return {};
    }
}

QVariant ScheduleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections get no data.
    if (orientation != Qt::Horizontal || section < 0 || section >= kScheduleColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(ScheduleColumns()[section].header);
    return {};
}

Qt::ItemFlags ScheduleTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace fendrel
