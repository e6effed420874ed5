/*
 * Compares the window's loan with up to kMaxAddedLoans others, added from loan files or through
 * addLoan, as a table of figures plus a balance chart. All state lives in Loans. setCurrentLoan,
 * addLoan and removeSelectedLoan each rebuild the LoanComparison from the current loan and the
 * added ones, then call refresh. refresh switches between the hint and the table, note and chart,
 * and fills them. The table's selected column drives Remove, and exporting writes the stored
 * comparison. A focus hook scrolls the page to whichever of its widgets takes focus.
 */
#include "ComparePage.h"

#include "BalanceComparisonChart.h"
#include "ComparisonReportBuilder.h"
#include "DesignColours.h"
#include "DesktopServices.h"
#include "Error.h"
#include "GuardedConnect.h"
#include "LoanComparison.h"
#include "LoanDocument.h"
#include "LoanFile.h"
#include "ReportExport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace fendrel {

namespace {

// The chart keeps this much height and more; the page scrolls when it cannot have it.
constexpr int kChartMinimumHeight = 240;

// Thrown when the added list already holds kMaxAddedLoans; the text goes through translation like
// the page's other texts.
std::string FullMessage()
{
    return QCoreApplication::translate(
               "ComparePage", "A comparison takes up to four loans. Remove one before adding another.")
        .toStdString();
}

} // namespace

struct ComparePage::Loans {
    LoanDocument current;
    std::vector<LoanDocument> added;
    RegionalSettings settings;
    // Of the window's loan and the added ones; none while nothing is added.
    std::optional<LoanComparison> comparison;
    // Why the window's loan cannot be compared, shown instead of the table.
    std::string failure;
    // Where the open dialog starts: where the last loan came from.
    std::string folder = QDir::homePath().toStdString();

    // Comparison order puts the window's loan first and then the added loans in the order they
    // came, so table column c for c >= 1 is added[c - 1].
    std::vector<LoanDocument> all() const
    {
        std::vector<LoanDocument> loans {current};
        loans.insert(loans.end(), added.begin(), added.end());
        return loans;
    }
};

ComparePage::ComparePage(DesktopServices& desktop, QWidget* parent)
    : QWidget(parent)
    , desktop_(desktop)
    , loans_(std::make_unique<Loans>())
{
    setObjectName(QStringLiteral("ComparePage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The page scrolls rather than raise the window's minimum size.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("CompareScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setFocusPolicy(Qt::NoFocus);
    // A transparent viewport lets the page's own background show through.
    scroll_->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll_);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(6, 6, 6, 6);
    buildButtons(layout);

    hint_ = new QLabel(content);
    hint_->setObjectName(QStringLiteral("lblCompareHint"));
    hint_->setWordWrap(true);
    hint_->setTextFormat(Qt::PlainText);
    layout->addWidget(hint_);

    buildTable();
    // buildTable parents the table to the page; here it moves into the scrolled content.
    table_->setParent(content);
    layout->addWidget(table_);
    note_ = new QLabel(QString::fromUtf8(kBestMarkNote.data(), static_cast<qsizetype>(kBestMarkNote.size())),
                       content);
    note_->setObjectName(QStringLiteral("lblBestNote"));
    layout->addWidget(note_);
    sections_ = new QVBoxLayout;
    layout->addLayout(sections_);

    chart_ = new BalanceComparisonChart(content);
    chart_->setMinimumHeight(kChartMinimumHeight);
    // A picture of figures, told by its description; Tab passes it by as the other charts.
    chart_->setFocusPolicy(Qt::NoFocus);
    // Stretch factor 1 gives the chart any height left after the table and sections.
    layout->addWidget(chart_, 1);
    layout->addStretch(0);
    scroll_->setWidget(content);

    // Every focus change in the application arrives here; scrollToFocus ignores widgets outside
    // this page.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { scrollToFocus(now); });
    // A new look only changes the best cells' colour, which fillTable sets, and there is no table
    // to fill without a comparison.
    colours::Follow(this, [this](const colours::Look&) {
        if (loans_->comparison)
            fillTable();
    });
    // Puts up the hint state at once, since nothing is added yet.
    refresh();
}

ComparePage::~ComparePage() = default;

void ComparePage::buildButtons(QVBoxLayout* layout)
{
    buttonRow_ = new QWidget;
    auto* row = new QHBoxLayout(buttonRow_);
    row->setContentsMargins(0, 0, 0, 0);
    btnAddLoan = new QPushButton(tr("Add loan\u2026"), buttonRow_);
    btnAddLoan->setObjectName(QStringLiteral("btnAddLoan"));
    btnRemoveLoan = new QPushButton(tr("Remove"), buttonRow_);
    btnRemoveLoan->setObjectName(QStringLiteral("btnRemoveLoan"));
    btnRemoveLoan->setToolTip(tr("Removes the loan whose column is selected"));
    btnExportComparison = new QPushButton(tr("Export comparison"), buttonRow_);
    btnExportComparison->setObjectName(QStringLiteral("btnExportComparison"));
    // The same two files as the window's report: Space or Enter opens the menu.
    auto* menu = new QMenu(btnExportComparison);
    menu->setObjectName(QStringLiteral("mnuExportComparison"));
    actCompareXLS = menu->addAction(tr("To &Excel"));
    actCompareXLS->setObjectName(QStringLiteral("actCompareXLS"));
    actCompareHTML = menu->addAction(tr("To &HTML"));
    actCompareHTML->setObjectName(QStringLiteral("actCompareHTML"));
    btnExportComparison->setMenu(menu);
    for (QPushButton* button : {btnAddLoan, btnRemoveLoan, btnExportComparison}) {
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    // The stretch must stay last, because addButton inserts extra buttons just before it.
    row->addStretch(1);
    layout->addWidget(buttonRow_);

    // These handlers can throw Error, e.g. FullMessage or a refused comparison, so they are
    // connected through ConnectGuarded.
    ConnectGuarded(btnAddLoan, &QPushButton::clicked, this, [this] { addLoanFromFile(); });
    ConnectGuarded(btnRemoveLoan, &QPushButton::clicked, this, [this] { removeSelectedLoan(); });
    ConnectGuarded(actCompareXLS, &QAction::triggered, this, [this] { exportComparison(ReportKind::Excel); });
    ConnectGuarded(actCompareHTML, &QAction::triggered, this, [this] { exportComparison(ReportKind::Html); });
}

void ComparePage::buildTable()
{
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("tblComparison"));
    table_->setAccessibleName(tr("Loan comparison"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A column is a loan: choosing one chooses what "Remove" removes.
    table_->setSelectionBehavior(QAbstractItemView::SelectColumns);
    // Single selection of whole columns means currentColumn names at most one loan.
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->horizontalHeader()->setMinimumSectionSize(96);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Any move of the current cell re-checks Remove; the page scrolls only while the table has
    // focus, so a setCurrentCell after adding or removing does not move it.
    connect(table_, &QTableWidget::currentCellChanged, this, [this] {
        updateButtons();
        if (table_->hasFocus())
            scrollToCurrentCell();
    });
    // Delete acts only while the table has focus, and it removes the same column as the button.
    auto* remove = new QShortcut(QKeySequence::Delete, table_, nullptr, nullptr, Qt::WidgetShortcut);
    ConnectGuarded(remove, &QShortcut::activated, this, [this] { removeSelectedLoan(); });
}

void ComparePage::setCurrentLoan(const LoanDocument& loan, const RegionalSettings& settings)
{
    // The old comparison and failure are dropped first, so with nothing added the page shows the
    // plain hint.
    loans_->current = loan;
    loans_->settings = settings;
    loans_->failure.clear();
    loans_->comparison.reset();
    if (!loans_->added.empty()) {
        // Shown in place of the table: this runs on every keystroke, where a box would stop
        // the typing.
        try {
            // On an Error the comparison stays empty and the message is kept, so refresh shows it
            // in the hint.
            loans_->comparison = CompareLoans(loans_->all(), loans_->settings);
        } catch (const Error& error) {
            loans_->failure = error.what();
        }
    }
    refresh();
}

void ComparePage::addLoan(const LoanDocument& loan)
{
    if (loans_->added.size() >= static_cast<std::size_t>(kMaxAddedLoans))
        throw Error(FullMessage());
    std::vector<LoanDocument> loans = loans_->all();
    loans.push_back(loan);
    // Computed before anything changes, so that a loan the comparison refuses leaves all as it was.
    LoanComparison comparison = CompareLoans(loans, loans_->settings);
    // These steps run only after CompareLoans succeeded; the failure is cleared because the new
    // comparison includes the window's loan.
    loans_->added.push_back(loan);
    loans_->comparison = std::move(comparison);
    loans_->failure.clear();
    refresh();
    // The new column is the selected one, so that "Remove" takes it back.
    table_->setCurrentCell(0, table_->columnCount() - 1);
}

void ComparePage::addLoanFromFile()
{
    // The full check runs before the dialog opens, so no file is picked that cannot be added.
    if (loans_->added.size() >= static_cast<std::size_t>(kMaxAddedLoans))
        throw Error(FullMessage());
    const std::string path =
        desktop_.AskOpenFileName(tr("Add Loan").toStdString(), loans_->folder, "Fendrel loan (*.fendrel)");
    // An empty path is taken as no choice, and nothing changes.
    if (path.empty())
        return;
    LoanDocument loan = ReadLoanFile(path);
    const QFileInfo file(QString::fromStdString(path));
    // The file's name tells an unnamed loan apart better than its place would.
    if (loan.name.empty())
        loan.name = file.completeBaseName().toStdString();
    addLoan(loan);
    // The folder is remembered only after addLoan succeeded; a throw from ReadLoanFile or addLoan
    // leaves it as it was.
    loans_->folder = file.absolutePath().toStdString();
}

void ComparePage::removeSelectedLoan()
{
    const int column = table_->currentColumn();
    // Column 0 is the window's loan and cannot be removed; columns 1 to added.size() map to
    // added[column - 1].
    if (!loans_->comparison || column < 1 || column > static_cast<int>(loans_->added.size()))
        return;
    // The work is done on a copy, and the comparison is computed before anything is stored, so a
    // throwing CompareLoans leaves the page unchanged; removing the last added loan leaves no
    // comparison.
    std::vector<LoanDocument> added = loans_->added;
    added.erase(added.begin() + (column - 1));
    std::optional<LoanComparison> comparison;
    if (!added.empty()) {
        std::vector<LoanDocument> loans {loans_->current};
        loans.insert(loans.end(), added.begin(), added.end());
        comparison = CompareLoans(loans, loans_->settings);
    }
    loans_->added = std::move(added);
    loans_->comparison = std::move(comparison);
    // refresh rebuilds the columns before the selection below; e.g. with columns 0 to 3, removing
    // 2 selects the new column 2, and removing 3 selects min(3, 2) = 2.
    refresh();
    // The next loan takes the removed one's place, or the one before it.
    if (loans_->comparison)
        table_->setCurrentCell(0, std::min(column, table_->columnCount() - 1));
    updateButtons();
}

std::string ComparePage::exportComparison(ReportKind kind)
{
    // A refused window's loan has no figures to export, and says why.
    if (!loans_->failure.empty())
        throw Error(loans_->failure);
    if (!loans_->comparison)
        throw Error(tr("Add a loan to compare before exporting the comparison.").toStdString());
    // The callbacks hold a QPointer and check it, so they do nothing if the page is gone when they
    // run.
    const QPointer<ComparePage> page(this);
    const TellUser tell = [page](const QString& sentence) {
        if (page)
            emit page->told(sentence);
    };
    // A copy is exported, and the writer captures it by reference, so ExportToReportsFolder must
    // call the writer before this function returns.
    const LoanComparison comparison = *loans_->comparison;
    return ExportToReportsFolder(
        kind, ComparisonFileName(kind),
        [&comparison, kind](const std::string& path) { WriteComparisonReport(comparison, kind, path); },
        desktop_, tell,
        [page, tell](const std::string& written) {
            if (page)
                ShowReportNotOpened(page->window(), written, page->desktop_, tell);
        });
}

int ComparePage::addedLoanCount() const { return static_cast<int>(loans_->added.size()); }

std::vector<std::string> ComparePage::loanNames() const
{
    std::vector<std::string> names;
    // With a comparison, the names come from its header row; otherwise only the window's loan is
    // listed, as "Loan 1" when it has no name.
    if (loans_->comparison) {
        for (const ComparisonCell& cell : loans_->comparison->rows.front().cells)
            names.push_back(cell.text);
    } else {
        names.push_back(loans_->current.name.empty() ? "Loan 1" : loans_->current.name);
    }
    return names;
}

std::vector<QWidget*> ComparePage::tabStops() const
{
    // Tab order runs through the three fixed buttons, the buttons from addButton, the table, and
    // then the stops of added sections.
    std::vector<QWidget*> stops {btnAddLoan, btnRemoveLoan, btnExportComparison};
    stops.insert(stops.end(), extraStops_.begin(), extraStops_.end());
    stops.push_back(table_);
    stops.insert(stops.end(), sectionStops_.begin(), sectionStops_.end());
    return stops;
}

void ComparePage::addButton(QAbstractButton* button)
{
    // The row is the QHBoxLayout from buildButtons, and count() - 1 is the slot before its
    // trailing stretch.
    auto* row = static_cast<QHBoxLayout*>(buttonRow_->layout());
    button->setParent(buttonRow_);
    button->setFocusPolicy(Qt::StrongFocus);
    row->insertWidget(row->count() - 1, button);
    extraStops_.push_back(button);
}

void ComparePage::addSection(QWidget* section, const std::vector<QWidget*>& stops)
{
    // setParent hides a widget, so its visibility is read before the move and restored after.
    const bool shown = !section->isHidden();
    section->setParent(table_->parentWidget());
    section->setVisible(shown);
    sections_->addWidget(section);
    sectionStops_.insert(sectionStops_.end(), stops.begin(), stops.end());
}

void ComparePage::refresh()
{
    const bool comparing = loans_->comparison.has_value();
    if (!loans_->failure.empty())
        hint_->setText(QString::fromStdString(loans_->failure));
    else
        hint_->setText(tr("To compare this loan with others, add up to three loans from loan files with "
                          "\u201CAdd loan\u2026\u201D."));
    // The hint shows exactly when the table, note and chart do not.
    hint_->setVisible(!comparing);
    table_->setVisible(comparing);
    note_->setVisible(comparing);
    chart_->setVisible(comparing);
    if (comparing) {
        fillTable();
        chart_->publish(*loans_->comparison, loans_->settings);
    } else {
        // With zero columns there is no current column, so updateButtons disables Remove.
        table_->setRowCount(0);
        table_->setColumnCount(0);
    }
    updateButtons();
}

void ComparePage::fillTable()
{
    const LoanComparison& comparison = *loans_->comparison;
    const colours::Look& look = colours::CurrentLook();
    // rows.front() is the names row; refresh calls this only with a comparison, which must have at
    // least that row.
    const int loans = static_cast<int>(comparison.rows.front().cells.size());
    // The names row heads the columns; the other rows are the table's rows.
    const int rows = static_cast<int>(comparison.rows.size()) - 1;
    // Unchanged sizes keep the selected column.
    if (table_->columnCount() != loans)
        table_->setColumnCount(loans);
    if (table_->rowCount() != rows)
        table_->setRowCount(rows);
    QStringList names;
    for (const ComparisonCell& cell : comparison.rows.front().cells)
        names << QString::fromStdString(cell.text);
    table_->setHorizontalHeaderLabels(names);
    QStringList captions;
    for (int r = 0; r < rows; ++r) {
        const ComparisonRow& row = comparison.rows[static_cast<std::size_t>(r) + 1];
        captions << QString::fromStdString(row.caption);
        for (int c = 0; c < loans; ++c) {
            const ComparisonCell& cell = row.cells[static_cast<std::size_t>(c)];
            // Existing items are reused; a new cell gets a right-aligned item.
            QTableWidgetItem* item = table_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                table_->setItem(r, c, item);
            }
            item->setText(QString::fromStdString(MarkedText(cell)));
            // The font is set on every item, so a cell that stops being best loses its bold.
            QFont font = table_->font();
            font.setBold(cell.best);
            item->setFont(font);
            // A cell no longer best has its foreground cleared, so it returns to the table's own
            // text colour.
            if (cell.best)
                item->setForeground(look.best);
            else
                item->setData(Qt::ForegroundRole, QVariant());
        }
    }
    table_->setVerticalHeaderLabels(captions);
    // As tall as its rows and never so narrow that the columns, which share its width
    // equally, cut a figure short: the page scrolls, not the table.
    int height = table_->horizontalHeader()->sizeHint().height() + 2 * table_->frameWidth();
    for (int r = 0; r < rows; ++r)
        height += table_->verticalHeader()->sectionSizeHint(r);
    // E.g. a 30-pixel header, a 1-pixel frame and five 24-pixel rows give 30 + 2 + 120 = 152.
    table_->setFixedHeight(height);
    const QAbstractItemView& view = *table_;
    int widest = 0;
    for (int c = 0; c < loans; ++c)
        widest =
            std::max({widest, view.sizeHintForColumn(c), table_->horizontalHeader()->sectionSizeHint(c)});
    // Every column is counted at the widest column's width, because Stretch sizing shares the
    // width equally.
    table_->setMinimumWidth(table_->verticalHeader()->sizeHint().width() + loans * widest
                            + 2 * table_->frameWidth());
}

void ComparePage::updateButtons()
{
    const int column = table_->currentColumn();
    // Remove needs the column of an added loan, the same test removeSelectedLoan makes.
    btnRemoveLoan->setEnabled(loans_->comparison && column >= 1
                              && column <= static_cast<int>(loans_->added.size()));
    btnExportComparison->setEnabled(loans_->comparison.has_value());
}

void ComparePage::scrollToFocus(QWidget* now)
{
    // Only widgets inside the scrolled content count; focus elsewhere in the window is ignored.
    if (!now || !scroll_->widget() || !scroll_->widget()->isAncestorOf(now))
        return;
    // Zero margins scroll just far enough to show the widget; for the table, the current cell is
    // brought into view too.
    scroll_->ensureWidgetVisible(now, 0, 0);
    if (now == table_)
        scrollToCurrentCell();
}

// The table may be wider than the page: the arrow keys bring their cell into view.
void ComparePage::scrollToCurrentCell()
{
    const QTableWidgetItem* item = table_->currentItem();
    if (!item)
        return;
    const QRect cell = table_->visualItemRect(item);
    // The cell's centre is mapped from the viewport into the scrolled content's coordinates, which
    // ensureVisible uses; half the cell's size plus one pixel as margins brings the whole cell
    // into view.
    const QPoint centre = table_->viewport()->mapTo(scroll_->widget(), cell.center());
    scroll_->ensureVisible(centre.x(), centre.y(), cell.width() / 2 + 1, cell.height() / 2 + 1);
}

} // namespace fendrel
