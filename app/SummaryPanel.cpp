#include "SummaryPanel.h"

#include "LoanViewModel.h"
#include "UiFont.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace fendrel {

SummaryPanel::SummaryPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("summaryPanel"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(8);
    const std::array<const char*, kLineCount> names {"lblPayment",  "lblDate", "lblPeriods",
                                                     "lblInterest", "lblTax",  "lblPMI"};
    for (int row = 0; row < kLineCount; ++row) {
        const QString name = QString::fromLatin1(names[row]);
        auto* caption = new QLabel(this);
        caption->setObjectName(name + QStringLiteral("Caption"));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* value = new QLabel(this);
        value->setObjectName(name + QStringLiteral("Value"));
        value->setFont(UiFont(11, true));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        captions_[row] = caption;
        values_[row] = value;
    }
    // The extra-payment lines, shown only while their inputs are used.
    for (int i = 0; i < kExtraLineCount; ++i) {
        auto* caption = new QLabel(this);
        caption->setObjectName(QStringLiteral("lblExtraSummaryCaption%1").arg(i));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* value = new QLabel(this);
        value->setObjectName(QStringLiteral("lblExtraSummaryValue%1").arg(i));
        value->setFont(UiFont(11, true));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, kLineCount + i, 0);
        grid->addWidget(value, kLineCount + i, 1);
        caption->hide();
        value->hide();
        extraCaptions_[i] = caption;
        extraValues_[i] = value;
    }
    grid->setColumnStretch(1, 1);
}

int SummaryPanel::publish(const LoanViewModel& viewModel)
{
    const auto& summary = viewModel.summary();
    for (std::size_t i = 0; i < summary.size() && i < values_.size(); ++i) {
        const QString caption = QString::fromStdString(summary[i].caption);
        values_[i]->setText(QString::fromStdString(summary[i].text));
        // A screen reader reads the value with its caption.
        values_[i]->setAccessibleName(caption);
        values_[i]->setAccessibleDescription(caption);
        captions_[i]->setText(caption);
    }
    const auto& lines = viewModel.extraSummary();
    for (std::size_t i = 0; i < extraValues_.size(); ++i) {
        const bool shown = i < lines.size();
        const QString caption = shown ? QString::fromStdString(lines[i].caption) : QString();
        extraCaptions_[i]->setText(caption);
        extraValues_[i]->setText(shown ? QString::fromStdString(lines[i].text) : QString());
        extraValues_[i]->setAccessibleDescription(caption);
        extraCaptions_[i]->setVisible(shown);
        extraValues_[i]->setVisible(shown);
    }
    return static_cast<int>(std::min(lines.size(), extraValues_.size()));
}

} // namespace fendrel
