/*
 * Drives the schedule pane inside a real, active window and checks what a user sees. The tests
 * cover which columns show, the strip of running sums under the grid, how columns and strip panels
 * follow the grid width and rate changes, row colours, and that the grid neither edits nor sorts.
 * The fixture builds the window for each test, loads the default loan and waits for activation, so
 * that clicks and focus changes reach the window. Helpers select rows with real mouse clicks, move
 * the focus to the line edit, resize the window to a given cell width and sample painted pixels.
 */
#include "SchedulePane.h"
#include "Contrast.h"
#include "GridTestSupport.h"
#include "HtmlStatusBar.h"
#include "PaymentScheduleView.h"
#include "ScheduleTableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace fendrel {
namespace {

using test::Loan;
using test::ViewModelOf;

// The schedule page in a real, active top-level window, beside another control that
// can take the focus away from the grid.
class SchedulePaneWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        pane = new SchedulePane(&window);
        other = new QLineEdit(&window);
        layout->addWidget(pane, 1);
        layout->addWidget(other);
        pane->setViewModel(ViewModelOf({}));
        window.resize(600, 500);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    PaymentScheduleView* grid() const { return pane->PaymentSchedule(); }
    QString panel(int i) const { return pane->sbSchedule()->panelText(i); }
    bool stripShown() const { return pane->pnlStatus()->isVisible(); }

    void clickRow(int row)
    {
        const QModelIndex index = grid()->model()->index(row, 1);
        // Scrolling first brings far rows such as period 360 on screen, so the clicked point lands
        // on the row instead of outside the viewport.
        grid()->scrollTo(index);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
    }

    // The tab focus reason marks a move to another control, unlike the window-activation reason
    // used when switching applications.
    void leaveGrid() { other->setFocus(Qt::TabFocusReason); }

    // Resizes the window until the grid's cells are `width` pixels wide.
    void setCellAreaWidth(int width)
    {
        // Window and viewport widths differ by frame, margins and the scroll bar, so the gap is
        // measured again after each resize. For example, a 540-pixel viewport with 420 wanted
        // resizes the window by −120 and then checks again; four tries allow the layout to settle.
        for (int attempt = 0; attempt < 4; ++attempt) {
            const int missing = width - grid()->viewport()->width();
            if (missing == 0)
                return;
            window.resize(window.width() + missing, window.height());
            QApplication::processEvents();
        }
        FAIL() << "cell area stays " << grid()->viewport()->width() << " wide, wanted " << width;
    }

    QRgb pixelOfRow(int row)
    {
        const QRect cell = grid()->visualRect(grid()->model()->index(row, 1));
        // Sampling two pixels inside the cell's left edge, at mid-height, hits the background
        // rather than the centred date text.
        return grid()->viewport()->grab().toImage().pixel(cell.left() + 2, cell.center().y());
    }

    QWidget window;
    SchedulePane* pane = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(SchedulePaneWindow, DefaultsFill360RowsWithFourVisibleColumns)
{
    // The 30-year default term gives 30 × 12 = 360 monthly rows.
    ASSERT_EQ(grid()->model()->rowCount(), 360);
    const bool visible[] = {false, true, true, true, false, false, false, true, false, false};
    for (int column = 0; column < kGridColumnCount; ++column)
        EXPECT_EQ(!grid()->isColumnHidden(column), visible[column]) << "column " << column;
    const char* firstRow[] = {"Feb 2006", "$1,354.17", "$226.00", "$249,774.00"};
    const int visibleColumns[] = {1, 2, 3, 7};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(grid()->model()->index(0, visibleColumns[i]).data().toString(), firstRow[i]);
    EXPECT_EQ(grid()->objectName(), "PaymentSchedule");
    EXPECT_FALSE(stripShown());
}

TEST_F(SchedulePaneWindow, SelectedRowShowsElapsedTimeAndRunningSums)
{
    struct Case {
        int period;
        const char* elapsed;
        const char* interest;
        const char* principal;
        const char* paid;
    };
    const Case cases[] = {
        {1, "1 month", "$1,354.17", "$226.00", "$1,580.17"},
        {12, "1 year", "$16,167.73", "$2,794.31", "$18,962.04"},
        {13, "1 year<br>1 month", "$17,506.76", "$3,035.45", "$20,542.21"},
        {26, "2 years<br>2 months", "$34,792.68", "$6,291.74", "$41,084.42"},
        {360, "30 years", "$318,861.22", "$250,000.00", "$568,861.22"},
    };
    for (const auto& c : cases) {
        // Periods count from 1 and rows from 0. In each case interest plus principal makes the
        // paid total, e.g. 1,354.17 + 226.00 = 1,580.17, and by period 360 the whole 250,000
        // principal is repaid.
        clickRow(c.period - 1);
        ASSERT_TRUE(stripShown()) << c.period;
        EXPECT_EQ(panel(1), QString("<p align=\"center\"><b>%1</b></p>").arg(c.elapsed));
        EXPECT_EQ(panel(2), QString("<p align=\"right\">Total interest: <br><b>%1</b> </p>").arg(c.interest));
        EXPECT_EQ(panel(3),
                  QString("<p align=\"right\">Total principal: <br><b>%1</b> </p>").arg(c.principal));
        EXPECT_EQ(panel(7), QString("<p align=\"right\">Total paid: <br><b>%1</b> </p>").arg(c.paid));
    }
    // There is one panel under each column, so the panels of hidden columns stay hidden too.
    for (int hidden : {0, 4, 5, 6, kRateColumn, 9})
        EXPECT_TRUE(pane->sbSchedule()->panel(hidden)->isHidden()) << hidden;
}

TEST_F(SchedulePaneWindow, LeavingTheGridHidesTheStripUntilTheNextSelection)
{
    clickRow(4);
    ASSERT_TRUE(stripShown());
    // Leaving the grid also clears the current index and the selection, so clicking the same row
    // again brings the strip back. Row 4 is period 5.
    leaveGrid();
    EXPECT_FALSE(stripShown());
    EXPECT_FALSE(grid()->currentIndex().isValid());
    EXPECT_FALSE(grid()->selectionModel()->hasSelection());

    clickRow(4);
    EXPECT_TRUE(stripShown());
    EXPECT_EQ(panel(1), "<p align=\"center\"><b>5 months</b></p>");
}

TEST_F(SchedulePaneWindow, SwitchingApplicationsKeepsTheStrip)
{
    clickRow(2);
    // Sent straight to the grid, this focus-out carries the window-activation reason, which the
    // pane handles differently from tabbing away.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(grid(), &away);
    EXPECT_TRUE(stripShown());
}

TEST_F(SchedulePaneWindow, RecalculationReplacesRowsButKeepsTheStripTexts)
{
    clickRow(11);
    // Row 11 is period 12. After the 15-year recalculation the strip keeps its old total instead
    // of recomputing it. The last of the 180 rows is 179 months after Feb 2006, which is Jan 2021.
    const QString before = panel(7);
    pane->setViewModel(ViewModelOf({.termYears = 15}));
    EXPECT_EQ(grid()->model()->rowCount(), 180);
    EXPECT_EQ(panel(7), before);
    EXPECT_EQ(grid()->model()->index(179, 1).data().toString(), "Jan 2021");
    EXPECT_FALSE(grid()->model()->index(180, 1).isValid());
}

TEST_F(SchedulePaneWindow, ColumnsFillTheGridAndPanelsFollowThem)
{
    struct Case {
        int cellAreaWidth;
        int date, interest, principal, balance;
    };
    const Case cases[] = {
        {420, 80, 100, 100, 140},
        {630, 120, 150, 150, 210},
        {500, 95, 119, 119, 166},
        {336, 64, 80, 80, 112},
    };
    for (const auto& c : cases) {
        // The 336 case scales every minimum by exactly 0.8: 80 → 64, 100 → 80, 140 → 112.
        // layoutColumns runs explicitly after each resize, before any width is read.
        setCellAreaWidth(c.cellAreaWidth);
        pane->layoutColumns();
        const int expected[] = {60, c.date, c.interest, c.principal, 100, 40, 100, c.balance, 70, 120};
        for (int column = 0; column < kGridColumnCount; ++column) {
            EXPECT_EQ(grid()->columnWidths()[column], expected[column])
                << c.cellAreaWidth << " column " << column;
            // Each strip panel takes the width of the column above it, hidden columns included.
            EXPECT_EQ(pane->sbSchedule()->panel(column)->width(), expected[column])
                << c.cellAreaWidth << " panel " << column;
        }
        for (int column : {1, 2, 3, 7})
            EXPECT_EQ(grid()->horizontalHeader()->sectionSize(column), expected[column]);
    }
}

// "Rate" shows while a rate change applies, with an empty panel under it, and goes again.
TEST_F(SchedulePaneWindow, RateColumnComesAndGoesWithTheRateChanges)
{
    EXPECT_TRUE(grid()->isColumnHidden(kRateColumn));
    LoanParameters changed = inputs::Defaults(test::kStart);
    changed.rateChanges = {{2011, 2, 7.125}}; // period 61
    pane->setViewModel(std::make_shared<const LoanViewModel>(changed, RegionalSettings {}));
    // Row 60 is period 61, the first at the new rate; row 59 still shows the starting 6.5%.
    clickRow(60);
    ASSERT_FALSE(grid()->isColumnHidden(kRateColumn));
    EXPECT_EQ(grid()->model()->headerData(kRateColumn, Qt::Horizontal).toString(), "Rate");
    EXPECT_EQ(grid()->model()->index(59, kRateColumn).data().toString(), "6.5%");
    EXPECT_EQ(grid()->model()->index(60, kRateColumn).data().toString(), "7.125%");
    EXPECT_FALSE(pane->sbSchedule()->panel(kRateColumn)->isHidden());
    // Every shown column keeps its panel under it.
    for (int column : {1, 2, 3, kBalanceColumn, kRateColumn})
        EXPECT_EQ(pane->sbSchedule()->panel(column)->width(), grid()->columnWidth(column)) << column;
    // Besides the widths, the balance panel's left edge must line up with its column's position in
    // the viewport.
    EXPECT_EQ(pane->sbSchedule()->panel(kBalanceColumn)->x(), grid()->columnViewportPosition(kBalanceColumn));

    // Loading a loan with no rate changes hides the Rate column and its panel again.
    pane->setViewModel(ViewModelOf({}));
    EXPECT_TRUE(grid()->isColumnHidden(kRateColumn));
    EXPECT_TRUE(pane->sbSchedule()->panel(kRateColumn)->isHidden());
}

TEST_F(SchedulePaneWindow, LastPanelStandsUnderTheScrollBarOnlyWhileItShows)
{
    clickRow(0);
    pane->layoutColumns();
    ASSERT_TRUE(grid()->verticalScrollBar()->isVisible());
    // Panel kGridColumnCount is one past the last column and fills the space under the vertical
    // scroll bar.
    EXPECT_FALSE(pane->sbSchedule()->panel(kGridColumnCount)->isHidden());

    window.resize(window.width(), 900);
    // A 900-pixel-high window with a 1-year term leaves 12 rows, few enough to fit without
    // scrolling.
    pane->setViewModel(ViewModelOf({.termYears = 1}));
    // The grid hides its scroll bar in a deferred layout pass.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !grid()->verticalScrollBar()->isVisible(); }));
    EXPECT_TRUE(pane->sbSchedule()->panel(kGridColumnCount)->isHidden());
}

// The selected row stands out from both stripes (at least 3:1) with or without the focus.
TEST_F(SchedulePaneWindow, StripedRowsAndAVisibleSelectionWithOrWithoutFocus)
{
    const QColor cream(255, 251, 240), moneyGreen(192, 220, 192), navy(0, 0, 128);
    // Rows alternate between cream and green, starting with cream on row 0.
    EXPECT_EQ(QColor(pixelOfRow(0)), cream);
    EXPECT_EQ(QColor(pixelOfRow(1)), moneyGreen);
    EXPECT_EQ(QColor(pixelOfRow(2)), cream);
    clickRow(1);
    EXPECT_EQ(QColor(pixelOfRow(1)), navy);
    for (const QColor& stripe : {cream, moneyGreen})
        EXPECT_GE(ContrastRatio(navy, stripe), 3.0) << stripe.name().toStdString();
    // The selection text needs 4.5:1 against navy, a stricter ratio than the 3:1 between navy and
    // the stripes.
    EXPECT_GE(ContrastRatio(navy, grid()->palette().color(QPalette::HighlightedText)), 4.5);
    // Another window takes the focus; the grid keeps its selection, painted inactive.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    ASSERT_FALSE(grid()->hasFocus());
    ASSERT_TRUE(grid()->selectionModel()->isRowSelected(1));
    // With the focus in another window the selection still paints navy, and its inactive text
    // colour is white.
    EXPECT_EQ(QColor(pixelOfRow(1)), navy);
    EXPECT_EQ(grid()->palette().color(QPalette::Inactive, QPalette::HighlightedText), QColor(Qt::white));
}

TEST_F(SchedulePaneWindow, NeitherEditingNorSortingFromTheHeader)
{
    const QModelIndex cell = grid()->model()->index(3, 2);
    // A double click is the usual edit trigger; afterwards the focus must still be on the grid
    // itself.
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(cell).center());
    // An editor would be a line edit opened inside the grid.
    EXPECT_TRUE(grid()->findChildren<QLineEdit*>().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), grid());

    QHeaderView* header = grid()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, 8));
    // The click lands 5 pixels into the Interest section and 8 pixels down the 16-pixel header.
    // Period 1 still heads column 0 afterwards, so no sort took place.
    EXPECT_EQ(grid()->model()->index(0, 0).data().toString(), "1");
    EXPECT_FALSE(header->sectionsClickable());
    EXPECT_FALSE(grid()->isSortingEnabled());
    EXPECT_EQ(header->height(), 16);
    EXPECT_TRUE(header->font().bold());
    EXPECT_FALSE(grid()->verticalHeader()->isVisible());
}

} // namespace
} // namespace fendrel
