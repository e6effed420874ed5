/*
 * Builds the report pages as four tabs, each a plain page that wraps one content widget, and fans
 * every recalculation out to them. publish() and showNoFigures() hand the same view model, or its
 * absence, to the schedule, both charts and the refinancing section, which lives inside the
 * Compare page rather than in a tab of its own. The flat tab bar calls back into
 * pcContentMeasureTab for each tab's size. pageChanged reacts to tab switches by announcing the
 * repayment chart or starting the summary pie's turn.
 */
#include "ReportPageControl.h"

#include "ComparePage.h"
#include "DesignColours.h"
#include "FlatTabBar.h"
#include "LoanViewModel.h"
#include "RefinanceSection.h"
#include "RefinanceView.h"

#include "RepaymentChart.h"
#include "SchedulePane.h"
#include "SummaryPie.h"
#include "UiFont.h"
#include <QPushButton>
#include <QTableView>

#include <QVBoxLayout>

#include <array>

namespace fendrel {

namespace {

// Lays the content into a page with no margins, so it fills the tab. The page's window colour
// follows the look's page colour and changes with it.
QWidget* AddPage(PageControl* pages, const char* name, const QString& caption, QWidget* content)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QString::fromLatin1(name));
    page->setAutoFillBackground(true);
    colours::Follow(page, [page](const colours::Look& look) {
        QPalette cream = page->palette();
        cream.setColor(QPalette::Window, look.page);
        page->setPalette(cream);
    });
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(page);
    layout->addWidget(content);
    pages->addTab(page, caption);
    return page;
}

} // namespace

ReportPageControl::ReportPageControl(DesktopServices& desktop, QWidget* parent)
    : PageControl(kTabHeight, parent)
    , schedulePane_(new SchedulePane)
    , PaymentChart(new RepaymentChart)
    , chTotal(new SummaryPie)
    , comparePage_(new ComparePage(desktop))
{
    setObjectName(QStringLiteral("ReportPages"));
    setFont(UiFont(12));
    // The bar asks this control for each tab's size, so captions are measured in the font that tab
    // shows them in.
    flatTabBar()->setMeasureTab([this](int index) { return pcContentMeasureTab(index); });
    tabSchedule_ = AddPage(this, "tabSchedule", tr("Amortization schedule"), schedulePane_);
    tabChart_ = AddPage(this, "tabChart", tr("Repayment chart"), PaymentChart);
    tabTotal_ = AddPage(this, "tabTotal", tr("Summary chart"), chTotal);
    tabCompare_ = AddPage(this, "tabCompare", tr("Compare"), comparePage_);
    // The refinancing section gets no tab: its button and the section itself go into the Compare
    // page, with its view's table listed alongside it.
    refinance_ = new RefinanceSection;
    comparePage_->addButton(refinance_->button());
    comparePage_->addSection(refinance_, {refinance_->view()->table()});
    // The charts have nothing to do with the keyboard; Tab passes them by.
    PaymentChart->setFocusPolicy(Qt::NoFocus);
    chTotal->setFocusPolicy(Qt::NoFocus);
    // Connected only after the pages are built, so the set-up never reaches pageChanged.
    setCurrentWidget(tabSchedule_);
    connect(this, &QTabWidget::currentChanged, this, &ReportPageControl::pageChanged);
}

// The charts dereference viewModel, so it must not be null; showNoFigures covers the case with no
// figures.
void ReportPageControl::publish(const std::shared_ptr<const LoanViewModel>& viewModel)
{
    schedulePane_->setViewModel(viewModel);
    PaymentChart->publish(*viewModel);
    chTotal->publish(*viewModel);
    refinance_->setCurrentLoan(viewModel);
}

// The schedule and the refinancing section get null in place of a view model, and the charts get
// the reason to show.
void ReportPageControl::showNoFigures(const QString& why)
{
    schedulePane_->setViewModel(nullptr);
    PaymentChart->showNoFigures(why);
    chTotal->showNoFigures(why);
    refinance_->setCurrentLoan(nullptr);
}

void ReportPageControl::loanReplaced() { refinance_->clearTerms(); }

void ReportPageControl::layoutSchedule() { schedulePane_->layoutColumns(); }

// The width is the caption's advance times kTabWidthFactor, truncated. A caption 90 pixels wide
// gives 119 (90 × 1.33 = 119.7). The height is always kTabHeight.
QSize ReportPageControl::pcContentMeasureTab(int index) const
{
    const QTabBar* tabs = tabBar();
    const QFont font = index == tabs->currentIndex() ? flatTabBar()->activeFont() : this->font();
    const int textWidth = QFontMetrics(font).horizontalAdvance(tabs->tabText(index));
    return QSize(static_cast<int>(textWidth * kTabWidthFactor), kTabHeight);
}

// Only the chart and summary tabs react. The summary pie itself decides whether its turn has
// already run.
void ReportPageControl::pageChanged(int index)
{
    if (widget(index) == tabChart_)
        emit chartShown();
    else if (widget(index) == tabTotal_)
        chTotal->tabTotalShow();
}

} // namespace fendrel
