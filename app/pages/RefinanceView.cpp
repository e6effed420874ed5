/*
 * Shows the figures built by RefinanceRows in a two-column QStandardItemModel, with each row's
 * caption in its vertical header and the keep and refinance cells beside it, and puts
 * RefinanceText's sentence below the table. setFigures creates items only when the row count
 * changes; otherwise it rewrites the text of the items already there. clear drops every row and
 * hides the sentence, and the constructor calls it, so the view starts empty.
 */
#include "RefinanceView.h"

#include "Refinance.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace fendrel {

namespace {

// Fills one cell: its text, read-only, right-aligned, and bold only when the cell is marked best.
void Show(QStandardItem& item, const ComparisonCell& cell)
{
    item.setText(QString::fromStdString(cell.text));
    item.setEditable(false);
    item.setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = item.font();
    font.setBold(cell.best);
    item.setFont(font);
}

} // namespace

RefinanceView::RefinanceView(QWidget* parent)
    : QWidget(parent)
    , model_(new QStandardItemModel(this))
    , table_(new QTableView(this))
    , sentence_(new QLabel(this))
{
    setObjectName(QStringLiteral("viewRefinance"));
    table_->setObjectName(QStringLiteral("tblRefinance"));
    // Column 0 takes each row's keep cell and column 1 its refinance cell.
    model_->setColumnCount(2);
    model_->setHorizontalHeaderLabels({tr(kKeepCaption), tr(kRefinanceCaption)});
    table_->setModel(model_);
    table_->setAccessibleName(tr("Keep or refinance"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table instead of walking its cells, so the page's tab order passes through it
    // once.
    table_->setTabKeyNavigation(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    sentence_->setObjectName(QStringLiteral("lblRefinanceSentence"));
    sentence_->setWordWrap(true);
    sentence_->setTextFormat(Qt::PlainText);
    sentence_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_, 1);
    layout->addWidget(sentence_);
    clear();
}

RefinanceView::~RefinanceView() = default;

void RefinanceView::setFigures(const RefinanceFigures& figures, const RegionalSettings& settings)
{
    const std::vector<RefinanceRow> rows = RefinanceRows(figures, settings);
    // The items stay where they are, so what a screen reader holds of the table stays valid.
    const auto count = static_cast<int>(rows.size());
    // setRowCount leaves new rows without items, and Show dereferences them, so every header and
    // cell is made here; after clear() the count is 0, so five rows create five headers and ten
    // cells.
    if (model_->rowCount() != count) {
        model_->setRowCount(count);
        for (int r = 0; r < count; ++r) {
            model_->setVerticalHeaderItem(r, new QStandardItem);
            for (int c = 0; c < 2; ++c)
                model_->setItem(r, c, new QStandardItem);
        }
    }
    for (int r = 0; r < count; ++r) {
        const RefinanceRow& row = rows[static_cast<std::size_t>(r)];
        // The caption comes from the core as a plain string and is looked up in the translations
        // at run time.
        model_->verticalHeaderItem(r)->setText(tr(row.caption.c_str()));
        Show(*model_->item(r, 0), row.keep);
        Show(*model_->item(r, 1), row.refinance);
    }
    const QString text = QString::fromStdString(RefinanceText(figures, settings));
    sentence_->setText(text);
    // The sentence's text is also its accessible name, so a screen reader reads it out.
    sentence_->setAccessibleName(text);
    sentence_->show();
}

void RefinanceView::clear()
{
    model_->setRowCount(0);
    sentence_->clear();
    sentence_->setAccessibleName(QString());
    sentence_->hide();
}

} // namespace fendrel
