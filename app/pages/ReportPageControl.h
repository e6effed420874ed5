#pragma once

#include "PageControl.h"

#include <memory>

namespace fendrel {

class ComparePage;
class RefinanceSection;
class DesktopServices;
class LoanViewModel;
class RepaymentChart;
class SchedulePane;
class SummaryPie;

// The report pages `ReportPages`: "Amortization schedule" (the grid and its details strip),
// "Repayment chart", "Summary chart" and "Compare" (ComparePage, which the window hands
// its loan itself). A tab is about a third wider than its caption,
// measured in bold for the active tab.
class ReportPageControl : public PageControl {
    Q_OBJECT
public:
    static constexpr int kTabHeight = 24;
    static constexpr double kTabWidthFactor = 1.33;

    // The desktop services open and save the comparison's files; they must outlive the pages.
    explicit ReportPageControl(DesktopServices& desktop, QWidget* parent = nullptr);

    // The grid rows, the line series, then the pie, in that order.
    void publish(const std::shared_ptr<const LoanViewModel>& viewModel);
    // No rows and empty charts while the inputs are refused; the charts tell `why`.
    void showNoFigures(const QString& why);
    // New or Open: what the pages keep of the loan before (the refinancing terms) goes.
    void loanReplaced();
    void layoutSchedule();
    QSize pcContentMeasureTab(int index) const;

    SchedulePane* schedulePane() const { return schedulePane_; }
    QWidget* tabSchedule() const { return tabSchedule_; }
    QWidget* tabChart() const { return tabChart_; }
    QWidget* tabTotal() const { return tabTotal_; }
    QWidget* tabCompare() const { return tabCompare_; }
    ComparePage* comparePage() const { return comparePage_; }

signals:
    // The "Repayment chart" tab was brought to the front.
    void chartShown();

private:
    void pageChanged(int index);

    QWidget* tabSchedule_ = nullptr;
    QWidget* tabChart_ = nullptr;
    QWidget* tabTotal_ = nullptr;
    QWidget* tabCompare_ = nullptr;
    SchedulePane* schedulePane_ = nullptr;
    RepaymentChart* PaymentChart = nullptr;
    SummaryPie* chTotal = nullptr;
    ComparePage* comparePage_ = nullptr;
    RefinanceSection* refinance_ = nullptr;
};

} // namespace fendrel
