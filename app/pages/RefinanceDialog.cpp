/*
 * Asks for the terms of a refinance of a copied LoanParameters. buildInputs makes the fields,
 * their caption and unit labels, the problem label and the buttons. terms() and setTerms() convert
 * between the fields and RefinanceTerms. accept() first refuses invalid field text, then tries
 * ComputeRefinance; when that throws Error, it shows the message beside the field the message
 * points to and keeps the dialog open. Any change to an input hides the problem again.
 */
#include "RefinanceDialog.h"

#include "CaptionLabel.h"
#include "CurrencyEdit.h"
#include "DecimalSpinEdit.h"
#include "DesignColours.h"
#include "DisplayFormat.h"
#include "Error.h"
#include "LoanParameters.h"
#include "MonthYearDateEdit.h"
#include "Refinance.h"
#include "UiFont.h"
#include "WholeSpinEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

namespace fendrel {

namespace {

// The dialog works in whole months, so the day is always the first.
QDate MonthOf(int year, int month) { return QDate(year, month, 1); }

// The unit a field's accessible description tells when it has no problem to tell.
constexpr const char* kUnitProperty = "fendrelUnit";

} // namespace

// The loan is copied so that accept() can test the terms against it after the caller's object is
// gone.
RefinanceDialog::RefinanceDialog(const LoanParameters& current, QWidget* parent)
    : QDialog(parent)
    , current_(std::make_unique<LoanParameters>(current))
{
    setObjectName(QStringLiteral("dlgRefinance"));
    setWindowTitle(tr("Refinance"));
    buildInputs();
    // A first guess: five years in, a point lower, the loan's own term.
    RefinanceTerms start;
    // This is 61 months after the start, capped at the end of the loan: a 30-year loan gives 61
    // and a 4-year loan gives 48.
    const Date month = AddMonths(current.startDate, std::min(61, current.termYears * 12));
    start.year = month.year;
    start.month = month.month;
    // The guess is one point lower, floored at zero, so a 0.5% loan starts from 0%.
    start.annualRatePercent = std::max(0.0, current.annualRatePercent - 1);
    start.termYears = current.termYears;
    // setTerms also clears any problem left from before.
    setTerms(start);
}

RefinanceDialog::~RefinanceDialog() = default;

void RefinanceDialog::buildInputs()
{
    editMonth = new MonthYearDateEdit(this);
    editMonth->setHint(tr("Enter a month and year"));
    editRate = new DecimalSpinEdit(this);
    editRate->setDecimals(inputs::kPercentDecimals);
    editRate->setLimits(inputs::kMinPercent, inputs::kMaxPercent);
    editRate->setSteps(inputs::kPercentStep, inputs::kPercentLargeStep);
    editRate->setHint(tr("Enter a rate"));
    editTerm = new WholeSpinEdit(this);
    editTerm->setLimits(inputs::kMinTermYears, inputs::kMaxTermYears);
    editTerm->setSteps(1, inputs::kTermLargeStep);
    editTerm->setHint(tr("Enter a number of years"));
    editPoints = new DecimalSpinEdit(this);
    editPoints->setDecimals(3);
    // Points are kept in thousandths, so the field shows kMaxPoints / 1000 as its limit, and the
    // small step of 0.125 is an eighth of a point.
    editPoints->setLimits(0, static_cast<double>(kMaxPoints) / 1000);
    editPoints->setSteps(0.125, 1);
    editPoints->setHint(tr("Enter the points"));
    editLenderFees = new CurrencyEdit(this);
    editOtherCosts = new CurrencyEdit(this);
    checkFinanceCosts = new QCheckBox(tr("Add the costs to the new loan"), this);
    checkFinanceCosts->setObjectName(QStringLiteral("chkFinanceCosts"));

    // Each entry holds the field, its object name, its caption and its unit. Dropping the leading
    // "edit" gives the label names, for example "lblRefinanceRate" and "unitRefinanceRate".
    const std::tuple<QWidget*, const char*, QString, QString> inputs[] = {
        {editMonth, "editRefinanceMonth", tr("Refinance in"), QString()},
        {editRate, "editRefinanceRate", tr("New rate"), QStringLiteral("%")},
        {editTerm, "editRefinanceTerm", tr("New term"), tr("years")},
        {editPoints, "editRefinancePoints", tr(kPointsCaption), QStringLiteral("%")},
        {editLenderFees, "editRefinanceLenderFees", tr(kLenderFeesCaption), QString()},
        {editOtherCosts, "editRefinanceOtherCosts", tr(kOtherCostsCaption), QString()}};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    int row = 0;
    QWidget* previous = nullptr;
    for (const auto& [input, name, caption, unit] : inputs) {
        const QString objectName = QString::fromLatin1(name);
        input->setObjectName(objectName);
        input->setFont(UiFont(13));
        input->setAccessibleName(caption);
        grid->addWidget(CaptionLabel(caption, QStringLiteral("lbl") + objectName.mid(4), input, this), row,
                        0);
        grid->addWidget(input, row, 1);
        if (!unit.isEmpty()) {
            auto* unitLabel = new QLabel(unit, this);
            unitLabel->setObjectName(QStringLiteral("unit") + objectName.mid(4));
            // A screen reader reads the unit with the field.
            input->setAccessibleDescription(unit);
            // The unit is also kept as a property, so showProblem can restore the description
            // after a problem text has replaced it.
            input->setProperty(kUnitProperty, unit);
            grid->addWidget(unitLabel, row, 2);
        }
        // The tab order follows the grid rows, then the check box, then the buttons.
        if (previous)
            QWidget::setTabOrder(previous, input);
        previous = input;
        ++row;
    }
    grid->addWidget(checkFinanceCosts, row++, 1, 1, 2);
    QWidget::setTabOrder(previous, checkFinanceCosts);

    // The reason OK was refused, in the dark red of the window's field hints.
    lblProblem = new QLabel(this);
    lblProblem->setObjectName(QStringLiteral("lblRefinanceProblem"));
    lblProblem->setWordWrap(true);
    lblProblem->setFont(UiFont(11));
    colours::Follow(lblProblem, [this](const colours::Look& look) {
        QPalette palette = lblProblem->palette();
        palette.setColor(QPalette::WindowText, look.invalid);
        lblProblem->setPalette(palette);
    });
    // The label stays hidden until there is a problem to show.
    lblProblem->hide();

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("btnsRefinance"));
    connect(buttons, &QDialogButtonBox::accepted, this, &RefinanceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RefinanceDialog::reject);
    QWidget::setTabOrder(checkFinanceCosts, buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lblProblem);
    layout->addWidget(buttons);

    // While text stands for no value, the first invalid field's hint shows without moving the
    // focus.
    for (ValidatingSpinBox* field :
         std::initializer_list<ValidatingSpinBox*> {editMonth, editRate, editTerm, editPoints})
        connect(field, &ValidatingSpinBox::invalidChanged, this, &RefinanceDialog::fieldValidity);
    // A changed input may have removed the reason: it is asked again on OK.
    const auto clear = [this] { showProblem(QString(), nullptr); };
    connect(editMonth, &MonthYearDateEdit::changed, this, clear);
    for (LimitedSpinEdit* edit : std::initializer_list<LimitedSpinEdit*> {editRate, editTerm, editPoints})
        connect(edit, &LimitedSpinEdit::changed, this, clear);
    for (CurrencyEdit* edit : {editLenderFees, editOtherCosts})
        connect(edit, &CurrencyEdit::changed, this, clear);
    connect(checkFinanceCosts, &QCheckBox::toggled, this, clear);
    // The focus starts on the month.
    editMonth->setFocus(Qt::OtherFocusReason);
}

RefinanceTerms RefinanceDialog::terms() const
{
    RefinanceTerms terms;
    terms.year = editMonth->date().year();
    terms.month = editMonth->date().month();
    terms.annualRatePercent = editRate->value();
    terms.termYears = editTerm->value();
    // The field takes three decimals at most: thousandths of a point are whole.
    terms.costs.points = static_cast<std::int32_t>(std::llround(editPoints->value() * 1000));
    terms.costs.lenderFees = editLenderFees->value();
    terms.costs.otherCosts = editOtherCosts->value();
    terms.financeCosts = checkFinanceCosts->isChecked();
    return terms;
}

void RefinanceDialog::setTerms(const RefinanceTerms& terms)
{
    editMonth->setDate(MonthOf(terms.year, terms.month));
    editRate->setValue(terms.annualRatePercent);
    editTerm->setValue(terms.termYears);
    editPoints->setValue(static_cast<double>(terms.costs.points) / 1000);
    editLenderFees->setValue(terms.costs.lenderFees);
    editOtherCosts->setValue(terms.costs.otherCosts);
    checkFinanceCosts->setChecked(terms.financeCosts);
    showProblem(QString(), nullptr);
}

// This is empty while the label is hidden, even if text remains in it.
QString RefinanceDialog::problem() const { return lblProblem->isHidden() ? QString() : lblProblem->text(); }

// The first field whose text stands for no value says what it wants.
void RefinanceDialog::fieldValidity()
{
    // The fields are checked in a fixed order (month, rate, term, points), and the first invalid
    // one wins.
    for (ValidatingSpinBox* field :
         std::initializer_list<ValidatingSpinBox*> {editMonth, editRate, editTerm, editPoints})
        if (field->isInvalid()) {
            lblProblem->setText(field->hint());
            lblProblem->show();
            return;
        }
    // With no invalid field left, this also clears a reason given earlier by ComputeRefinance.
    showProblem(QString(), nullptr);
}

void RefinanceDialog::showProblem(const QString& text, QWidget* field)
{
    lblProblem->setText(text);
    lblProblem->setVisible(!text.isEmpty());
    lblProblem->setAccessibleName(text);
    // The previous field gets its unit back as its description; a field without a unit property
    // gets an empty one.
    if (problemField_)
        problemField_->setAccessibleDescription(problemField_->property(kUnitProperty).toString());
    problemField_ = field;
    if (field) {
        // The reason is heard where the focus goes.
        field->setAccessibleDescription(text);
        field->setFocus(Qt::OtherFocusReason);
    }
}

void RefinanceDialog::accept()
{
    // The same check as fieldValidity, but here the focus moves to the field.
    for (ValidatingSpinBox* field :
         std::initializer_list<ValidatingSpinBox*> {editMonth, editRate, editTerm, editPoints})
        if (field->isInvalid()) {
            showProblem(field->hint(), field);
            return;
        }
    try {
        // The result is discarded: this call only tests whether the terms are refused.
        ComputeRefinance(*current_, terms());
    } catch (const Error& e) {
        const QString reason = QString::fromUtf8(e.what());
        // The field is chosen from the message text: costs that are too high point to points, a
        // mention of "month" or "owed" points to the month, and anything else points to the rate.
        QWidget* field = editRate;
        if (reason == QLatin1String(kRefinanceCostsTooHigh))
            field = editPoints;
        else if (reason.contains(QLatin1String("month")) || reason.contains(QLatin1String("owed")))
            field = editMonth;
        showProblem(reason, field);
        return;
    }
    // This is reached only when the field checks pass and ComputeRefinance did not throw.
    QDialog::accept();
}

} // namespace fendrel
