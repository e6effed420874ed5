/*
 * Stacks the schedule grid above a details strip whose status panels line up with the grid's
 * columns. Column widths are recomputed from the viewport width when the viewport resizes, when a
 * new view model changes whether the Extra or Rate column is hidden, or when the owner calls
 * layoutColumns. Each recomputation also resizes the matching panels, and a user's column drag
 * copies the grid's widths to them. Selecting a row fills the strip with that period's running
 * sums and shows it; the grid's exited signal clears the selection and hides the strip again.
 */
#include "SchedulePane.h"

#include "DesignColours.h"
#include "HtmlStatusBar.h"
#include "LoanViewModel.h"
#include "PaymentScheduleView.h"
#include "PeriodDetails.h"

#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace fendrel {

namespace {

// Panel i stands under grid column i; the last one under the vertical scroll bar.
constexpr int kTotalPaidPanel = kBalanceColumn;
// One panel more than there are grid columns, so StatusPanels lists eleven layouts, one per panel
// in column order.
constexpr int kScrollBarPanel = kGridColumnCount;

std::vector<HtmlStatusBar::PanelLayout> StatusPanels()
{
    return {
        {false, Qt::AlignHCenter, 92}, {true, Qt::AlignHCenter, 100}, {true, Qt::AlignRight, 164},
        {true, Qt::AlignRight, 164},   {false, Qt::AlignRight, 0},    {false, Qt::AlignLeft, 100},
        {false, Qt::AlignLeft, 100},   {true, Qt::AlignLeft, 100},    {false, Qt::AlignLeft, 70},
        {false, Qt::AlignLeft, 100},   {false, Qt::AlignLeft, 16},
    };
}

} // namespace

// buildStatusStrip reads grid_'s frame width and sets statusBar_. This works only because grid_
// and statusBar_ are declared, and so initialised, before strip_.
SchedulePane::SchedulePane(QWidget* parent)
    : QWidget(parent)
    , grid_(new PaymentScheduleView(this))
    , strip_(buildStatusStrip())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid_, 1);
    layout->addWidget(strip_);
    // Stays hidden until a row is selected.
    strip_->hide();

    connect(grid_, &PaymentScheduleView::itemSelectedChange, this,
            &SchedulePane::PaymentScheduleItemSelectedChange);
    connect(grid_, &PaymentScheduleView::exited, this, &SchedulePane::PaymentScheduleExit);
    connect(grid_, &PaymentScheduleView::viewportResized, this, &SchedulePane::layoutColumns);
    // After a drag by the user, the panels copy the grid's current widths without recomputing the
    // layout.
    connect(grid_, &PaymentScheduleView::columnResized, this, [this] {
        for (int i = 0; i < kGridColumnCount; ++i)
            statusBar_->setPanelWidth(i, grid_->columnWidths()[i]);
    });
}

QWidget* SchedulePane::buildStatusStrip()
{
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pnlStatus"));
    // 37 pixels = the 1-pixel line + the 32-pixel status bar + the 4 pixels of spacing below it.
    strip->setFixedHeight(37);
    strip->setAutoFillBackground(true);
    auto* line = new QFrame(strip);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    colours::Follow(strip, [strip, line](const colours::Look& look) {
        QPalette page = strip->palette();
        page.setColor(QPalette::Window, look.page);
        strip->setPalette(page);
        QPalette sky = line->palette();
        sky.setColor(QPalette::Window, look.line);
        line->setPalette(sky);
    });

    statusBar_ = new HtmlStatusBar(StatusPanels(), strip);
    statusBar_->setObjectName(QStringLiteral("sbSchedule"));
    statusBar_->setFixedHeight(32);

    auto* layout = new QVBoxLayout(strip);
    // Panels line up with the grid's cells, inside its frame.
    layout->setContentsMargins(grid_->frameWidth(), 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(line);
    layout->addWidget(statusBar_);
    layout->addSpacing(4);
    return strip;
}

// The Extra and Rate columns' hidden state is read before and after the grid takes the view model.
// The columns are laid out again only if either state changed, because showing or hiding a column
// changes every visible column's share.
void SchedulePane::setViewModel(std::shared_ptr<const LoanViewModel> viewModel)
{
    viewModel_ = viewModel;
    const bool extraShown = !grid_->isColumnHidden(kExtraPaidColumn);
    const bool rateShown = !grid_->isColumnHidden(kRateColumn);
    grid_->setViewModel(std::move(viewModel));
    if (extraShown == grid_->isColumnHidden(kExtraPaidColumn)
        || rateShown == grid_->isColumnHidden(kRateColumn))
        layoutColumns();
}

void SchedulePane::layoutColumns()
{
    ScheduleColumnVisibility visible {};
    for (int i = 0; i < kGridColumnCount; ++i)
        visible[i] = !grid_->isColumnHidden(i);
    const auto widths = ScheduleColumnWidths(grid_->viewport()->width(), visible);
    grid_->setColumnWidths(widths);
    // The empty panel under "Extra paid" keeps "Total paid" under the balance.
    statusBar_->panel(kExtraPaidColumn)->setVisible(visible[kExtraPaidColumn]);
    statusBar_->panel(kRateColumn)->setVisible(visible[kRateColumn]);
    for (int i = 0; i < kGridColumnCount; ++i)
        statusBar_->setPanelWidth(i, widths[i]);
    // The last panel takes the scroll bar's width and shows only while the bar would show inside
    // the grid.
    statusBar_->setPanelWidth(kScrollBarPanel, grid_->verticalScrollBar()->sizeHint().width());
    statusBar_->panel(kScrollBarPanel)->setVisible(grid_->verticalScrollBar()->isVisibleTo(grid_));
}

// A row out of range, or no view model, leaves the previous texts in place, but the strip is still
// shown.
void SchedulePane::PaymentScheduleItemSelectedChange(int row)
{
    if (row >= 0 && viewModel_ && row < viewModel_->rowCount()) {
        const PeriodDetails details = PeriodDetailsOf(*viewModel_, row);
        statusBar_->setPanelText(1, QString::fromStdString(details.elapsed));
        statusBar_->setPanelText(2, QString::fromStdString(details.totalInterest));
        statusBar_->setPanelText(3, QString::fromStdString(details.totalPrincipal));
        statusBar_->setPanelText(kTotalPaidPanel, QString::fromStdString(details.totalPaid));
    }
    strip_->show();
}

void SchedulePane::PaymentScheduleExit()
{
    grid_->selectionModel()->clear();
    strip_->hide();
}

} // namespace fendrel
