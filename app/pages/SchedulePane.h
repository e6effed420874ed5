#pragma once

#include <QWidget>

#include <memory>

namespace fendrel {

class HtmlStatusBar;
class LoanViewModel;
class PaymentScheduleView;

// The "Amortization schedule" page: the grid `PaymentSchedule` above the details strip
// `pnlStatus`, which shows the elapsed time and the running sums of the selected row
// while the grid has the focus.
class SchedulePane : public QWidget {
    Q_OBJECT
public:
    explicit SchedulePane(QWidget* parent = nullptr);

    // One recalculation's rows. The strip keeps its texts until the next selection.
    void setViewModel(std::shared_ptr<const LoanViewModel> viewModel);

    // Column widths from the grid's width; status panel i follows column i and the
    // last panel stands under the vertical scroll bar while it shows.
    void layoutColumns();

    void PaymentScheduleItemSelectedChange(int row);
    void PaymentScheduleExit();

    PaymentScheduleView* PaymentSchedule() const { return grid_; }
    QWidget* pnlStatus() const { return strip_; }
    HtmlStatusBar* sbSchedule() const { return statusBar_; }

private:
    QWidget* buildStatusStrip();

    std::shared_ptr<const LoanViewModel> viewModel_;
    PaymentScheduleView* grid_;
    HtmlStatusBar* statusBar_ = nullptr;
    QWidget* strip_;
};

} // namespace fendrel
