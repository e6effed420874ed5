#include "SummaryPanel.h"

#include "LoanViewModel.h"
#include "UiFont.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace fendrel {

namespace {

// Writes one summary line. A screen reader meets the value on its own, so the value carries
// its caption as its name, without the colon ("Monthly payment"), and the figure as its
// description.
void ShowLine(QLabel& caption, QLabel& value, const CaptionedText& line)
{
    const QString captionText = QString::fromStdString(line.caption);
    const QString figure = QString::fromStdString(line.text);
    caption.setText(captionText);
    value.setText(figure);
    QString name = captionText.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    value.setAccessibleName(name.trimmed());
    value.setAccessibleDescription(figure);
}

} // namespace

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
        caption->setBuddy(value); // tells a screen reader which value the caption labels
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
        caption->setBuddy(value);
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
    for (std::size_t i = 0; i < summary.size() && i < values_.size(); ++i)
        ShowLine(*captions_[i], *values_[i], summary[i]);
    const auto& lines = viewModel.extraSummary();
    for (std::size_t i = 0; i < extraValues_.size(); ++i) {
        const bool shown = i < lines.size();
        ShowLine(*extraCaptions_[i], *extraValues_[i], shown ? lines[i] : CaptionedText {});
        extraCaptions_[i]->setVisible(shown);
        extraValues_[i]->setVisible(shown);
    }
    return static_cast<int>(std::min(lines.size(), extraValues_.size()));
}

} // namespace fendrel
