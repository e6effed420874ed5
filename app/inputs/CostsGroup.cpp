#include "CostsGroup.h"

#include "CaptionLabel.h"
#include "CostFigures.h"
#include "CurrencyEdit.h"
#include "DecimalSpinEdit.h"
#include "DesignColours.h"
#include "LoanParameters.h"
#include "UiFont.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <cmath>
#include <tuple>

namespace fendrel {

CostsGroup::CostsGroup(QWidget* parent)
    : CollapsibleGroup(tr("Costs"), tr("Shows or hides the closing costs"), "btnCostsToggle", kExpandedHeight,
                       parent)
{
    setObjectName(QStringLiteral("grpCosts"));
    buildInputs();
}

CostsGroup::~CostsGroup() = default;

void CostsGroup::buildInputs()
{
    QWidget* panel = content();
    editPoints = new DecimalSpinEdit(panel);
    editPoints->setDecimals(3);
    editPoints->setLimits(0, static_cast<double>(kMaxPoints) / 1000);
    editPoints->setSteps(0.125, 1);
    editPoints->setHint(tr("Enter the points"));
    editLenderFees = new CurrencyEdit(panel);
    editOtherCosts = new CurrencyEdit(panel);
    const std::tuple<QWidget*, const char*, const char*> inputs[] = {
        {editPoints, "editPoints", kPointsCaption},
        {editLenderFees, "editLenderFees", kLenderFeesCaption},
        {editOtherCosts, "editOtherCosts", kOtherCostsCaption}};
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const auto& [input, name, caption] : inputs) {
        const QString objectName = QString::fromLatin1(name);
        input->setObjectName(objectName);
        input->setFont(UiFont(13));
        input->setAccessibleName(tr(caption));
        const QByteArray labelName = "lbl" + objectName.mid(4).toLatin1();
        grid->addWidget(CaptionLabel(tr(caption), QString::fromLatin1(labelName), input, panel), row, 0);
        grid->addWidget(input, row, 1);
        ++row;
    }
    // Points are a percent of the loan amount; a screen reader reads the unit with the field.
    auto* percent = new QLabel(QStringLiteral("%"), panel);
    percent->setObjectName(QStringLiteral("lblPointsPercent"));
    editPoints->setAccessibleDescription(percent->text());
    grid->addWidget(percent, 0, 2);
    // Below the three inputs, shown while the points and fees leave nothing financed.
    hintFinanced_ = new QLabel(tr(kNothingFinancedMessage), panel);
    hintFinanced_->setObjectName(QStringLiteral("hintAmountFinanced"));
    hintFinanced_->setFont(UiFont(11));
    hintFinanced_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hintFinanced_->setWordWrap(true);
    colours::Follow(hintFinanced_, [label = hintFinanced_](const colours::Look& look) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, look.invalid);
        label->setPalette(palette);
    });
    hintFinanced_->hide();
    grid->addWidget(hintFinanced_, row, 0, 1, 3);

    connect(editPoints, &DecimalSpinEdit::changed, this, &CostsGroup::changed);
    for (CurrencyEdit* edit : {editLenderFees, editOtherCosts})
        connect(edit, &CurrencyEdit::changed, this, &CostsGroup::changed);
    QWidget::setTabOrder(firstInTabOrder(), editPoints);
    QWidget::setTabOrder(editPoints, editLenderFees);
    QWidget::setTabOrder(editLenderFees, editOtherCosts);
}

void CostsGroup::readInto(LoanParameters& loan) const
{
    LoanCosts& costs = loan.costs;
    // The field takes three decimals at most: thousandths of a point are whole.
    costs.points = static_cast<std::int32_t>(std::llround(editPoints->value() * 1000));
    costs.lenderFees = editLenderFees->value();
    costs.otherCosts = editOtherCosts->value();
}

void CostsGroup::reset()
{
    const QSignalBlocker points(editPoints), fees(editLenderFees), other(editOtherCosts);
    editPoints->setValue(0);
    editLenderFees->setValue(0);
    editOtherCosts->setValue(0);
    setExpanded(false);
}

bool CostsGroup::accepts(const LoanParameters& loan)
{
    // Without costs there is nothing to refuse, whatever the amount.
    const bool financed = !loan.costs.Used() || LeavesAmountFinanced(loan.amount, loan.costs);
    const QString reason = financed ? QString() : hintFinanced_->text();
    editPoints->setRefusal(reason);
    editLenderFees->setRefusal(reason);
    if (hintFinanced_->isHidden() == financed)
        return financed;
    hintFinanced_->setVisible(!financed);
    setExpandedHeight(expandedHeight());
    // The line says why the figures went away; a closed group would hide it.
    if (!financed && !isExpanded())
        setExpanded(true);
    return financed;
}

int CostsGroup::expandedHeight() const
{
    if (hintFinanced_->isHidden())
        return kExpandedHeight;
    // Two lines: the sentence wraps in the bar's width.
    const int spacing = static_cast<QGridLayout*>(content()->layout())->verticalSpacing();
    return kExpandedHeight + 2 * QFontMetrics(hintFinanced_->font()).lineSpacing() + spacing;
}

void CostsGroup::apply(const LoanParameters& loan)
{
    const LoanCosts& costs = loan.costs;
    {
        const QSignalBlocker points(editPoints), fees(editLenderFees), other(editOtherCosts);
        editPoints->setValue(static_cast<double>(costs.points) / 1000);
        editLenderFees->setValue(costs.lenderFees);
        editOtherCosts->setValue(costs.otherCosts);
    }
    setExpanded(costs.Used());
}

QWidget* CostsGroup::lastInTabOrder() const { return editOtherCosts; }

} // namespace fendrel
