#include "ReportExport.h"

#include "DesktopServices.h"
#include "LoanViewModel.h"
#include "UserFolders.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace fendrel {
namespace {

constexpr int kShowNormal = 1;

ColumnAlignment FromQt(const QVariant& alignment)
{
    const int horizontal = alignment.toInt() & Qt::AlignHorizontal_Mask;
    if (horizontal == Qt::AlignHCenter)
        return ColumnAlignment::Center;
    if (horizontal == Qt::AlignRight)
        return ColumnAlignment::Right;
    return ColumnAlignment::Left;
}

} // namespace

std::vector<ReportGridColumn> GridReportColumns(const QTableView& grid)
{
    std::vector<ReportGridColumn> columns;
    const QAbstractItemModel* model = grid.model();
    if (model == nullptr)
        return columns;
    for (int c = 0; c < model->columnCount(); ++c) {
        ReportGridColumn column;
        column.header = model->headerData(c, Qt::Horizontal).toString().toStdString();
        column.visible = !grid.isColumnHidden(c);
        // The alignment the grid draws its cells with.
        if (model->rowCount() > 0)
            column.alignment = FromQt(model->data(model->index(0, c), Qt::TextAlignmentRole));
        columns.push_back(std::move(column));
    }
    return columns;
}

void ExportReport(ReportKind kind, const LoanViewModel& model,
                  const std::array<std::string, 6>& inputCaptions, const QTableView& grid,
                  DesktopServices& desktop)
{
    ReportSource source;
    source.viewModel = &model;
    source.inputCaptions = inputCaptions;
    source.gridColumns = GridReportColumns(grid);
    const std::string folder = CreateUserFileFolder(UserFile::Report, desktop.ExecutableFolder());
    const std::string path = folder + ReportFileName(kind);
    WriteReport(source, kind, path);
    desktop.ShellOpen(path, kShowNormal);
}

} // namespace fendrel
