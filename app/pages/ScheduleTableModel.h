#pragma once

#include <QAbstractTableModel>

#include <memory>

namespace fendrel {

class LoanViewModel;

// The schedule grid's rows as a Qt model. It only maps the view model's texts, headers
// and alignments to roles; every figure is computed once by LoanViewModel.
class ScheduleTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ScheduleTableModel(QObject* parent = nullptr);

    // Replaces every row in one model reset; null shows no rows.
    void setViewModel(std::shared_ptr<const LoanViewModel> viewModel);
    const std::shared_ptr<const LoanViewModel>& viewModel() const { return viewModel_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::shared_ptr<const LoanViewModel> viewModel_;
};

} // namespace fendrel
