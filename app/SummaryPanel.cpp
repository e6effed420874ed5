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
    // The extra-payment and cost lines, shown only while their inputs are used.
    addOptionalLines(extraLines_, "Extra", kLineCount);
    addOptionalLines(costLines_, "Cost", kLineCount + kExtraLineCount);
    grid->setColumnStretch(1, 1);
}

template <std::size_t N>
void SummaryPanel::addOptionalLines(OptionalLines<N>& lines, const char* name, int firstRow)
{
    auto* grid = static_cast<QGridLayout*>(layout());
    const QString prefix = QStringLiteral("lbl") + QString::fromLatin1(name);
    for (std::size_t i = 0; i < N; ++i) {
        auto* caption = new QLabel(this);
        caption->setObjectName(prefix + QStringLiteral("SummaryCaption%1").arg(i));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* value = new QLabel(this);
        value->setObjectName(prefix + QStringLiteral("SummaryValue%1").arg(i));
        value->setFont(UiFont(11, true));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        caption->setBuddy(value);
        const int row = firstRow + static_cast<int>(i);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        caption->hide();
        value->hide();
        lines.captions[i] = caption;
        lines.values[i] = value;
    }
}

template <std::size_t N>
int SummaryPanel::showOptionalLines(OptionalLines<N>& lines, const std::vector<CaptionedText>& shown)
{
    for (std::size_t i = 0; i < N; ++i) {
        const bool visible = i < shown.size();
        ShowLine(*lines.captions[i], *lines.values[i], visible ? shown[i] : CaptionedText {});
        lines.captions[i]->setVisible(visible);
        lines.values[i]->setVisible(visible);
    }
    return static_cast<int>(std::min(shown.size(), N));
}

int SummaryPanel::publish(const LoanViewModel& viewModel)
{
    const auto& summary = viewModel.summary();
    for (std::size_t i = 0; i < summary.size() && i < values_.size(); ++i)
        ShowLine(*captions_[i], *values_[i], summary[i]);
    return showOptionalLines(extraLines_, viewModel.extraSummary())
        + showOptionalLines(costLines_, viewModel.costSummary());
}

int SummaryPanel::showNoFigures()
{
    for (QLabel* value : values_) {
        value->clear();
        value->setAccessibleDescription(QString());
    }
    showOptionalLines(extraLines_, {});
    showOptionalLines(costLines_, {});
    return 0;
}

} // namespace fendrel
