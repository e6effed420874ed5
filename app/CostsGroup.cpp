#include "CostsGroup.h"

#include "CurrencyEdit.h"
#include "DecimalSpinEdit.h"
#include "LoanCosts.h"
#include "UiFont.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <cmath>
#include <tuple>

namespace fendrel {

namespace {

QLabel* Caption(const QString& text, const char* name, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

} // namespace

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
        grid->addWidget(Caption(tr(caption), labelName.constData(), input, panel), row, 0);
        grid->addWidget(input, row, 1);
        ++row;
    }
    // Points are a percent of the loan amount; a screen reader reads the unit with the field.
    auto* percent = new QLabel(QStringLiteral("%"), panel);
    percent->setObjectName(QStringLiteral("lblPointsPercent"));
    editPoints->setAccessibleDescription(percent->text());
    grid->addWidget(percent, 0, 2);

    connect(editPoints, &DecimalSpinEdit::changed, this, &CostsGroup::changed);
    for (CurrencyEdit* edit : {editLenderFees, editOtherCosts})
        connect(edit, &CurrencyEdit::changed, this, &CostsGroup::changed);
    QWidget::setTabOrder(firstInTabOrder(), editPoints);
    QWidget::setTabOrder(editPoints, editLenderFees);
    QWidget::setTabOrder(editLenderFees, editOtherCosts);
}

LoanCosts CostsGroup::costs() const
{
    LoanCosts costs;
    // The field takes three decimals at most: thousandths of a point are whole.
    costs.points = static_cast<std::int32_t>(std::llround(editPoints->value() * 1000));
    costs.lenderFees = editLenderFees->value();
    costs.otherCosts = editOtherCosts->value();
    return costs;
}

void CostsGroup::reset()
{
    const QSignalBlocker points(editPoints), fees(editLenderFees), other(editOtherCosts);
    editPoints->setValue(0);
    editLenderFees->setValue(0);
    editOtherCosts->setValue(0);
    setExpanded(false);
}

void CostsGroup::setCosts(const LoanCosts& costs)
{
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
