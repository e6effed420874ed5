#include "CostsGroup.h"

#include "CurrencyEdit.h"
#include "DecimalSpinEdit.h"
#include "LoanCosts.h"
#include "UiFont.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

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
    : ExplorerGroup(tr("Costs"), parent)
{
    setObjectName(QStringLiteral("grpCosts"));
    // The collapse button sits at the right end of the caption strip.
    toggle_ = new QToolButton(this);
    toggle_->setObjectName(QStringLiteral("btnCostsToggle"));
    toggle_->setCheckable(true);
    toggle_->setAutoRaise(true);
    toggle_->setArrowType(Qt::RightArrow);
    toggle_->setFocusPolicy(Qt::StrongFocus);
    toggle_->setAccessibleName(tr("Costs"));
    toggle_->setAccessibleDescription(tr("Shows or hides the closing costs"));
    toggle_->installEventFilter(this);
    connect(toggle_, &QToolButton::toggled, this, &CostsGroup::setExpanded);
    buildInputs();
    setExpanded(false);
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
    QWidget::setTabOrder(toggle_, editPoints);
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

bool CostsGroup::isExpanded() const { return toggle_->isChecked(); }

void CostsGroup::setExpanded(bool expanded)
{
    {
        const QSignalBlocker block(toggle_);
        toggle_->setChecked(expanded);
    }
    toggle_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    content()->setVisible(expanded);
    emit heightChanged(wantedHeight());
}

int CostsGroup::wantedHeight() const { return isExpanded() ? kExpandedHeight : kCaptionHeight; }

QWidget* CostsGroup::firstInTabOrder() const { return toggle_; }

QWidget* CostsGroup::lastInTabOrder() const { return editOtherCosts; }

void CostsGroup::resizeEvent(QResizeEvent* event)
{
    ExplorerGroup::resizeEvent(event);
    toggle_->setGeometry(width() - kCaptionHeight, 0, kCaptionHeight, kCaptionHeight);
    toggle_->raise();
}

bool CostsGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == toggle_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            toggle_->toggle();
            return true;
        }
    }
    return ExplorerGroup::eventFilter(watched, event);
}

} // namespace fendrel
