/*
 * Builds the loan's main inputs (amount, rate, start date, term, tax and PMI), each in a grid row
 * with a hint row below it. reset and apply write values with signals blocked, then showHints
 * brings each hint label in line with its field's validity. It raises heightChanged only when a
 * hint appeared or vanished, so wantedHeight grows with the hints shown. Every edit raises
 * changed(), and an EnterExitTracker on each field turns its caption to the entered colour while
 * the field is entered and back on exit.
 */
#include "ParameterPanel.h"

#include "CurrencyEdit.h"
#include "DecimalSpinEdit.h"
#include "DesignColours.h"
#include "EnterExitTracker.h"
#include "LoanParameters.h"
#include "MonthYearDateEdit.h"
#include "UiFont.h"
#include "WholeSpinEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <array>
#include <utility>

namespace fendrel {

namespace {

// A caption is drawn in the entered colour while its input has the focus.
void SetTextColour(QLabel* label, bool entered)
{
    // The flag stays on the label so that a change of look can redraw the same state.
    label->setProperty("entered", entered);
    const colours::Look& look = colours::CurrentLook();
    const QColor colour = entered ? look.enteredCaption : look.text;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

ParameterPanel::ParameterPanel(QWidget* parent)
    : InputGroup(tr("Mortgage parameters"), parent)
{
    setObjectName(QStringLiteral("grpParameters"));
    auto* grid = new QGridLayout(content());
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(8);
    grid->setColumnStretch(1, 1);

    editAmount = new CurrencyEdit(content());
    editInterest = new DecimalSpinEdit(content());
    editDate = new MonthYearDateEdit(content());
    editTerm = new WholeSpinEdit(content());
    editTax = new DecimalSpinEdit(content());
    editPMI = new DecimalSpinEdit(content());
    // The captions the report repeats; one list keeps the window and the CLI's report alike.
    const QString percent = QStringLiteral("%");
    // Each input's row is followed by the row of its hint, empty while the hint is hidden.
    lblAmount = addRow(0, editAmount, "editAmount", kInputCaptions[0]);
    lblInterest = addRow(2, editInterest, "editInterest", kInputCaptions[1], "lblPercent", percent);
    lblDate = addRow(4, editDate, "editDate", kInputCaptions[2]);
    lblTerm = addRow(6, editTerm, "editTerm", kInputCaptions[3], "lblTermYears", tr("years"));
    lblTax = addRow(8, editTax, "editTax", kInputCaptions[4], "lblTaxPercent", percent);
    lblPMI = addRow(10, editPMI, "editPMI", kInputCaptions[5], "lblPMIPercent", percent);
    addHint(3, editInterest, tr("Enter a rate"));
    // The date's hint is taken from the date edit itself rather than a fixed text.
    addHint(5, editDate, editDate->hint());
    addHint(7, editTerm, tr("Enter a number of years"));
    addHint(9, editTax, tr("Enter a rate"));
    addHint(11, editPMI, tr("Enter a rate"));
    lblDate->setContentsMargins(0, 0, 4, 0); // the date's caption stands 12 pixels away

    // The three rates share one range, precision and step.
    for (DecimalSpinEdit* rate : {editInterest, editTax, editPMI}) {
        rate->setLimits(inputs::kMinPercent, inputs::kMaxPercent);
        rate->setDecimals(inputs::kPercentDecimals);
        rate->setSteps(inputs::kPercentStep, inputs::kPercentLargeStep);
    }
    editTerm->setLimits(inputs::kMinTermYears, inputs::kMaxTermYears);
    editTerm->setSteps(1, inputs::kTermLargeStep);
    editAmount->setCalculatorFonts(QFont(UiFontFamily(), 10), UiFontFamily());
    // Fills in the defaults and settles the hints before the tab order is set and the inputs are
    // connected.
    ParameterPanel::reset();
    setInputTabOrder();
    connectInputs();
}

// Puts the caption, the input and an optional unit in columns 0 to 2 of `row`, and returns the
// caption so the enter and exit handlers can recolour it.
QLabel* ParameterPanel::addRow(int row, QWidget* input, const char* name, const std::string& caption,
                               const char* unitName, const QString& unit)
{
    auto* grid = static_cast<QGridLayout*>(content()->layout());
    const QString text = tr(caption.c_str());
    input->setObjectName(QString::fromLatin1(name));
    input->setFont(UiFont(13));
    input->setAccessibleName(text);
    auto* label = new QLabel(text, content());
    // mid(4) drops the field's "edit" prefix, so editAmount gives lblAmount.
    label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name).mid(4));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(input);
    // After a change of look, the caption keeps its entered state, read back from the property.
    colours::Follow(
        label, [label](const colours::Look&) { SetTextColour(label, label->property("entered").toBool()); });
    grid->addWidget(label, row, 0);
    grid->addWidget(input, row, 1);
    // A null unitName means no unit column, and `unit` is then ignored.
    if (unitName) {
        auto* unitLabel = new QLabel(unit, content());
        unitLabel->setObjectName(QString::fromLatin1(unitName));
        // A screen reader reads the unit with the field.
        input->setAccessibleDescription(unit);
        grid->addWidget(unitLabel, row, 2);
    }
    return label;
}

// A small dark-red sentence under the field, right-aligned to it, shown while the field is
// invalid; the field's tooltip and accessible description carry the same sentence.
void ParameterPanel::addHint(int row, ValidatingSpinBox* field, const QString& hint)
{
    field->setHint(hint);
    auto* label = new QLabel(hint, content());
    // The same prefix swap as in addRow: editTax gives hintTax.
    label->setObjectName(QStringLiteral("hint") + field->objectName().mid(4));
    label->setFont(UiFont(11));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    colours::Follow(label, [label](const colours::Look& look) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, look.invalid);
        label->setPalette(palette);
    });
    label->hide();
    // The hint spans all three columns.
    static_cast<QGridLayout*>(content()->layout())->addWidget(label, row, 0, 1, 3);
    hints_.emplace_back(field, label);
    // Any field's change of validity rechecks every hint.
    connect(field, &ValidatingSpinBox::invalidChanged, this, &ParameterPanel::showHints);
}

void ParameterPanel::showHints()
{
    bool moved = false;
    for (const auto& [field, label] : hints_) {
        label->setText(field->hint());
        // A label is out of step when its hidden state equals the field's invalid state, e.g.
        // hidden while the field is invalid, so it must be shown.
        if (label->isHidden() == field->isInvalid()) {
            label->setVisible(field->isInvalid());
            moved = true;
        }
    }
    // Only a hint shown or hidden changes the height; a changed text alone emits nothing.
    if (moved)
        emit heightChanged(wantedHeight());
}

int ParameterPanel::hintsHeight() const
{
    const int spacing = static_cast<QGridLayout*>(content()->layout())->verticalSpacing();
    int height = 0;
    // Each shown hint adds its height plus one row spacing, and hidden hints add nothing.
    for (const auto& [field, label] : hints_)
        if (!label->isHidden())
            height += label->sizeHint().height() + spacing;
    return height;
}

void ParameterPanel::reset()
{
    {
        const QSignalBlocker amount(editAmount), interest(editInterest), date(editDate), term(editTerm),
            tax(editTax), pmi(editPMI);
        editAmount->setValue(inputs::kDefaultAmount);
        editInterest->setValue(inputs::kDefaultRatePercent);
        editDate->setDate(QDate::currentDate());
        editTerm->setValue(inputs::kDefaultTermYears);
        editTax->setValue(inputs::kDefaultTaxPercent);
        editPMI->setValue(inputs::kDefaultPmiPercent);
    }
    // The values written back end any field's invalid text.
    showHints();
}

void ParameterPanel::apply(const LoanParameters& parameters)
{
    {
        const QSignalBlocker amount(editAmount), interest(editInterest), date(editDate), term(editTerm),
            tax(editTax), pmi(editPMI);
        editAmount->setValue(parameters.amount);
        editInterest->setValue(parameters.annualRatePercent);
        const Date& start = parameters.startDate;
        editDate->setDate(QDate(start.year, start.month, start.day));
        editTerm->setValue(parameters.termYears);
        editTax->setValue(parameters.taxRatePercent);
        editPMI->setValue(parameters.pmiRatePercent);
    }
    // Outside the blocker, so the hints refresh once every value is in.
    showHints();
}

// kHeight is the height with no hint showing.
int ParameterPanel::wantedHeight() const { return kHeight + hintsHeight(); }

void ParameterPanel::readInto(LoanParameters& parameters) const
{
    parameters.amount = editAmount->value();
    parameters.annualRatePercent = editInterest->value();
    parameters.termYears = editTerm->value();
    const QDate start = editDate->date();
    parameters.startDate = Date {start.year(), start.month(), start.day()};
    parameters.taxRatePercent = editTax->value();
    parameters.pmiRatePercent = editPMI->value();
}

std::vector<QWidget*> ParameterPanel::tabStops() const
{
    // Tab goes amount, term, rate, date, tax, PMI, which is not the grid's row order;
    // setInputTabOrder and LoanInputs both use this list, and firstInput takes its front.
    return {editAmount, editTerm, editInterest, editDate, editTax, editPMI};
}

void ParameterPanel::setInputTabOrder()
{
    const std::vector<QWidget*> order = tabStops();
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void ParameterPanel::connectInputs()
{
    connect(editAmount, &CurrencyEdit::changed, this, &ParameterPanel::changed);
    connect(editDate, &MonthYearDateEdit::changed, this, &ParameterPanel::changed);
    // The three decimal fields and the term are handled through LimitedSpinEdit, so one changed
    // signal serves all four.
    for (LimitedSpinEdit* spin :
         std::initializer_list<LimitedSpinEdit*> {editInterest, editTerm, editTax, editPMI})
        connect(spin, &LimitedSpinEdit::changed, this, &ParameterPanel::changed);
    for (QWidget* input :
         std::initializer_list<QWidget*> {editAmount, editInterest, editDate, editTerm, editTax, editPMI}) {
        // Its entered and exited signals reach editEnter and editExit with the input, which
        // captionLabelOf maps to a caption.
        auto* tracker = new EnterExitTracker(input);
        connect(tracker, &EnterExitTracker::entered, this, &ParameterPanel::editEnter);
        connect(tracker, &EnterExitTracker::exited, this, &ParameterPanel::editExit);
    }
}

QLabel* ParameterPanel::captionLabelOf(const QWidget* sender) const
{
    // Maps an input's object name to its caption member; the names must match those given to
    // addRow, or no caption is found.
    static const std::array<std::pair<const char*, QLabel * ParameterPanel::*>, 6> captions {{
        {"editAmount", &ParameterPanel::lblAmount},
        {"editInterest", &ParameterPanel::lblInterest},
        {"editDate", &ParameterPanel::lblDate},
        {"editTerm", &ParameterPanel::lblTerm},
        {"editTax", &ParameterPanel::lblTax},
        {"editPMI", &ParameterPanel::lblPMI},
    }};
    for (const auto& [name, label] : captions) {
        if (sender && sender->objectName() == QLatin1String(name))
            return this->*label;
    }
    // A null or unknown sender gets no caption, so the enter and exit handlers do nothing.
    return nullptr;
}

void ParameterPanel::editEnter(QWidget* sender)
{
    if (QLabel* caption = captionLabelOf(sender))
        SetTextColour(caption, true);
}

void ParameterPanel::editExit(QWidget* sender)
{
    if (QLabel* caption = captionLabelOf(sender))
        SetTextColour(caption, false);
}

} // namespace fendrel
