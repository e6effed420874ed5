/*
 * Builds and runs the extra-payments inputs: monthly and yearly extras with a chosen month, a
 * month-sorted list of one-time payments, home value, PMI rule and the "Pay off by" row. readInto
 * copies the fields and the oneTime_ vector into a loan, while apply and reset fill them back with
 * signals blocked, so only user edits raise changed(). showResult checks the schedule's one-time
 * periods against the list, records in ignored_ which payments fell outside it, and redraws the
 * list only when that set changes. Lines below the fields (hints, the pay-off sentence) are kept
 * in lines_, and whenever one appears or goes, linesChanged passes the recomputed open height on.
 */
#include "ExtraPaymentsGroup.h"

#include "CaptionLabel.h"
#include "CurrencyEdit.h"
#include "DesignColours.h"
#include "DisplayFormat.h"
#include "LoanViewModel.h"
#include "LocaleSettings.h"
#include "MoneyUnit.h"
#include "MonthYearDateEdit.h"
#include "UiFont.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <tuple>

namespace fendrel {

namespace {

// Orders payments by year, then month, and ignores the amount; e.g. 2026/3 comes before 2027/1,
// and two payments in the same month compare equal, so neither is earlier.
bool Earlier(const OneTimePayment& a, const OneTimePayment& b)
{
    return std::tie(a.year, a.month) < std::tie(b.year, b.month);
}

} // namespace

ExtraPaymentsGroup::ExtraPaymentsGroup(QWidget* parent)
    : CollapsibleGroup(tr("Extra payments"), tr("Shows or hides the extra payments"), "btnExtrasToggle",
                       kExpandedHeight, parent)
{
    setObjectName(QStringLiteral("grpExtras"));
    buildInputs();
}

ExtraPaymentsGroup::~ExtraPaymentsGroup() = default;

// Creates the fields, lays them out in grid rows 0 to 11, wires their signals to changed() and
// sets the Tab chain.
void ExtraPaymentsGroup::buildInputs()
{
    QWidget* panel = content();
    const QFont inputFont = UiFont(13);
    editExtraMonthly = new CurrencyEdit(panel);
    editExtraYearly = new CurrencyEdit(panel);
    cbExtraMonth = new QComboBox(panel);
    editHomeValue = new CurrencyEdit(panel);
    cbPmiEnds = new QComboBox(panel);
    // Each tuple holds the widget, its object name and its untranslated caption, which the loop
    // passes through tr() for the accessible name.
    const std::tuple<QWidget*, const char*, const char*> inputs[] = {
        {editExtraMonthly, "editExtraMonthly", kExtraMonthlyCaption},
        {editExtraYearly, "editExtraYearly", kExtraYearlyCaption},
        {cbExtraMonth, "cbExtraMonth", "Extra each year, month"},
        {editHomeValue, "editHomeValue", kHomeValueCaption},
        {cbPmiEnds, "cbPmiEnds", kPmiEndsCaption}};
    for (const auto& [input, name, caption] : inputs) {
        input->setObjectName(QString::fromLatin1(name));
        input->setFont(inputFont);
        input->setAccessibleName(tr(caption));
    }
    // Items 0 to 11 are the months in calendar order, so readInto adds one to the index and apply
    // subtracts one.
    for (int month = 1; month <= 12; ++month)
        cbExtraMonth->addItem(QLocale().standaloneMonthName(month, QLocale::LongFormat));
    // Each item carries the rule as an int, which readInto casts back and apply finds again with
    // findData.
    for (const PmiTermination rule : {PmiTermination::Automatic, PmiTermination::BorrowerRequested})
        cbPmiEnds->addItem(tr(PmiTerminationText(rule)), static_cast<int>(rule));

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(1, 1);
    grid->addWidget(
        CaptionLabel(tr(kExtraMonthlyCaption), QStringLiteral("lblExtraMonthly"), editExtraMonthly, panel), 0,
        0);
    grid->addWidget(editExtraMonthly, 0, 1);
    grid->addWidget(
        CaptionLabel(tr(kExtraYearlyCaption), QStringLiteral("lblExtraYearly"), editExtraYearly, panel), 1,
        0);
    grid->addWidget(editExtraYearly, 1, 1);
    // A screen reader on Linux names a combo box by its label: this one by what it labels.
    QLabel* monthCaption = CaptionLabel(tr("in"), QStringLiteral("lblExtraMonth"), cbExtraMonth, panel);
    monthCaption->setAccessibleName(cbExtraMonth->accessibleName());
    grid->addWidget(monthCaption, 2, 0);
    grid->addWidget(cbExtraMonth, 2, 1);
    auto* oneTimeCaption = new QLabel(tr(kOneTimeCaption), panel);
    oneTimeCaption->setObjectName(QStringLiteral("lblOneTime"));
    grid->addWidget(oneTimeCaption, 3, 0, 1, 2);
    // buildOneTimeEntry creates editOneTimeDate and lstOneTime, so it must run before the hint and
    // list rows below use them.
    grid->addWidget(buildOneTimeEntry(), 4, 0, 1, 2);
    // The date's hint, as the start date has one.
    grid->addWidget(addHint("hintOneTimeDate", editOneTimeDate), 5, 0, 1, 2);
    grid->addWidget(lstOneTime, 6, 0, 1, 2);
    grid->addWidget(CaptionLabel(tr(kHomeValueCaption), QStringLiteral("lblHomeValue"), editHomeValue, panel),
                    7, 0);
    grid->addWidget(editHomeValue, 7, 1);
    QLabel* pmiCaption = CaptionLabel(tr(kPmiEndsCaption), QStringLiteral("lblPmiEnds"), cbPmiEnds, panel);
    pmiCaption->setAccessibleName(cbPmiEnds->accessibleName());
    grid->addWidget(pmiCaption, 8, 0);
    grid->addWidget(cbPmiEnds, 8, 1);
    // buildPayOffBy takes rows 9 to 11 for the field, its hint and its sentence.
    buildPayOffBy(grid, 9);

    for (CurrencyEdit* edit : {editExtraMonthly, editExtraYearly, editHomeValue})
        connect(edit, &CurrencyEdit::changed, this, &ExtraPaymentsGroup::changed);
    // activated fires only on a user's choice, unlike currentIndexChanged, so a month set by apply
    // or showResult does not count as chosen.
    connect(cbExtraMonth, &QComboBox::activated, this, &ExtraPaymentsGroup::monthChosen);
    // This one does fire on programmatic changes, which is why reset and apply block cbPmiEnds.
    connect(cbPmiEnds, &QComboBox::currentIndexChanged, this, &ExtraPaymentsGroup::changed);
    // The chain starts at the caption button and ends at the pay-off button, the same widget
    // lastInTabOrder returns.
    QWidget* const order[] = {firstInTabOrder(),  editExtraMonthly,  editExtraYearly, cbExtraMonth,
                              editOneTimeDate,    editOneTimeAmount, btnOneTimeAdd,   btnOneTimeRemove,
                              lstOneTime,         editHomeValue,     cbPmiEnds,       payOffBy_->field(),
                              payOffBy_->button()};
    // Links each neighbouring pair; starting at 1 makes order[0] only ever the first of a pair.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// "Pay off by" at `row`, its date's hint and the sentence of its result in the rows below.
void ExtraPaymentsGroup::buildPayOffBy(QGridLayout* grid, int row)
{
    QWidget* panel = content();
    payOffBy_ = new PayOffByRow(panel);
    grid->addWidget(CaptionLabel(tr("Pay off by"), QStringLiteral("lblPayOffBy"), payOffBy_->field(), panel),
                    row, 0);
    grid->addWidget(payOffBy_, row, 1);
    grid->addWidget(addHint("hintPayOffBy", payOffBy_->field()), row + 1, 0, 1, 2);
    grid->addWidget(payOffBy_->sentence(), row + 2, 0, 1, 2);
    // The sentence counts toward the open height just like a hint, though addLine did not make it.
    lines_.push_back(payOffBy_->sentence());
    // The found extra goes in as if typed: it recalculates.
    connect(payOffBy_, &PayOffByRow::found, editExtraMonthly, &CurrencyEdit::setValue);
    // A new or cleared sentence changes the open height.
    connect(payOffBy_, &PayOffByRow::sentenceChanged, this, &ExtraPaymentsGroup::linesChanged);
}

// Only the pay-off row reads the whole loan, so the group hands the source straight on.
void ExtraPaymentsGroup::setLoanSource(LoanSource source) { payOffBy_->setLoanSource(std::move(source)); }

// Month and amount of a new one-time payment, Add (or Enter in the amount) and Remove
// (or Delete in the list).
QWidget* ExtraPaymentsGroup::buildOneTimeEntry()
{
    QWidget* panel = content();
    auto* entry = new QWidget(panel);
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    editOneTimeDate = new MonthYearDateEdit(entry);
    editOneTimeDate->setObjectName(QStringLiteral("editOneTimeDate"));
    editOneTimeDate->setAccessibleName(tr("Month of the one-time payment"));
    // A new payment's month defaults to twelve months from today.
    editOneTimeDate->setDate(QDate::currentDate().addMonths(12));
    editOneTimeAmount = new CurrencyEdit(entry);
    editOneTimeAmount->setObjectName(QStringLiteral("editOneTimeAmount"));
    editOneTimeAmount->setAccessibleName(tr("Amount of the one-time payment"));
    btnOneTimeAdd = new QPushButton(tr("Add"), entry);
    btnOneTimeAdd->setObjectName(QStringLiteral("btnOneTimeAdd"));
    btnOneTimeAdd->setFixedWidth(40);
    btnOneTimeRemove = new QPushButton(tr("Remove"), entry);
    btnOneTimeRemove->setObjectName(QStringLiteral("btnOneTimeRemove"));
    btnOneTimeRemove->setFixedWidth(56);
    for (QWidget* input : std::initializer_list<QWidget*> {editOneTimeDate, editOneTimeAmount})
        input->setFont(UiFont(13));
    row->addWidget(editOneTimeDate, 1);
    row->addWidget(editOneTimeAmount, 1);
    row->addWidget(btnOneTimeAdd);
    row->addWidget(btnOneTimeRemove);

    // The list belongs to the panel, not the entry row, because buildInputs gives it its own grid
    // row.
    lstOneTime = new QListWidget(panel);
    lstOneTime->setObjectName(QStringLiteral("lstOneTime"));
    lstOneTime->setAccessibleName(tr(kOneTimeCaption));
    lstOneTime->setFixedHeight(56);
    // The filter lets eventFilter turn Delete and Backspace in the list into Remove.
    lstOneTime->installEventFilter(this);
    // The Remove action becomes the list's right-click menu.
    lstOneTime->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* remove = new QAction(tr("Remove"), lstOneTime);
    lstOneTime->addAction(remove);
    connect(remove, &QAction::triggered, this, &ExtraPaymentsGroup::removeOneTime);
    connect(btnOneTimeAdd, &QPushButton::clicked, this, &ExtraPaymentsGroup::addOneTime);
    connect(btnOneTimeRemove, &QPushButton::clicked, this, &ExtraPaymentsGroup::removeOneTime);
    // Enter in the amount adds the payment, the same as the Add button.
    connect(editOneTimeAmount, &QLineEdit::returnPressed, this, &ExtraPaymentsGroup::addOneTime);
    // An ignored payment's grey changes with the look.
    connect(&colours::LookNotifier::Instance(), &colours::LookNotifier::changed, this,
            &ExtraPaymentsGroup::refillList);
    return entry;
}

void ExtraPaymentsGroup::readInto(LoanParameters& loan) const
{
    ExtraPayments& extras = loan.extras;
    extras.monthly = editExtraMonthly->value();
    extras.yearly = editExtraYearly->value();
    // 0 stands for no chosen month; otherwise index 2, for example, gives month 3.
    extras.yearlyMonth = monthChosen_ ? cbExtraMonth->currentIndex() + 1 : 0;
    // The vector is already in month order, as addOneTime and apply keep it.
    extras.oneTime = oneTime_;
    extras.homeValue = editHomeValue->value();
    // currentData holds the int that addItem stored with the rule.
    extras.pmiEnds = static_cast<PmiTermination>(cbPmiEnds->currentData().toInt());
}

void ExtraPaymentsGroup::addOneTime()
{
    const std::int64_t amount = editOneTimeAmount->value();
    // A zero or negative amount adds nothing and leaves the field as typed.
    if (amount <= 0)
        return;
    const QDate date = editOneTimeDate->date();
    const OneTimePayment payment {date.year(), date.month(), amount};
    // upper_bound puts the new payment after any others in the same month, so a second 2026/5
    // payment lands after the first.
    oneTime_.insert(std::upper_bound(oneTime_.begin(), oneTime_.end(), payment, Earlier), payment);
    // The insert shifts indices, so the old marks no longer match; all stay clear until the next
    // showResult.
    ignored_.assign(oneTime_.size(), false);
    // Clearing the amount readies the entry for the next payment.
    editOneTimeAmount->setValue(0);
    refillList();
    emit changed();
}

void ExtraPaymentsGroup::removeOneTime()
{
    const int row = lstOneTime->currentRow();
    // No selection (-1) or a row past the vector does nothing.
    if (row < 0 || row >= static_cast<int>(oneTime_.size()))
        return;
    oneTime_.erase(oneTime_.begin() + row);
    ignored_.assign(oneTime_.size(), false);
    refillList();
    // Keeps the selection on the same row, or on the new last row when the last was removed; an
    // empty list gets -1.
    lstOneTime->setCurrentRow(std::min(row, lstOneTime->count() - 1));
    emit changed();
}

void ExtraPaymentsGroup::refillList()
{
    // Month and amount as the grid and the summary write them.
    const RegionalSettings settings = RegionalSettingsFromLocale(locale());
    // clear() drops the selection, so the row is saved here and restored if it still exists.
    const int current = lstOneTime->currentRow();
    lstOneTime->clear();
    for (std::size_t i = 0; i < oneTime_.size(); ++i) {
        const OneTimePayment& payment = oneTime_[i];
        QString text = QString::fromStdString(
            FormatMonthYear({payment.year, payment.month, 1}, settings) + "  "
            + FormatMoney(static_cast<Extended>(payment.amount) / kMoneyUnit, settings));
        auto* item = new QListWidgetItem(lstOneTime);
        // The size check leaves an entry unmarked when ignored_ is shorter than the list.
        if (i < ignored_.size() && ignored_[i]) {
            text += QStringLiteral("  ") + tr("(ignored)");
            // The grey comes from the current look; the LookNotifier connection refills the list
            // when the look changes.
            item->setForeground(colours::CurrentLook().disabledText);
            item->setToolTip(tr("This month is outside the schedule, so nothing is paid."));
        }
        item->setText(text);
    }
    if (current >= 0 && current < lstOneTime->count())
        lstOneTime->setCurrentRow(current);
}

void ExtraPaymentsGroup::monthChosen()
{
    // From now on showResult stops moving the combo to the computed month, and readInto writes the
    // choice.
    monthChosen_ = true;
    emit changed();
}

void ExtraPaymentsGroup::reset()
{
    // The blockers keep reset from raising changed(); cbExtraMonth is left as it is, and the
    // one-time amount has no changed() connection.
    const QSignalBlocker monthly(editExtraMonthly), yearly(editExtraYearly), home(editHomeValue),
        pmi(cbPmiEnds);
    cbPmiEnds->setCurrentIndex(0);
    editExtraMonthly->setValue(0);
    editExtraYearly->setValue(0);
    editHomeValue->setValue(0);
    editOneTimeAmount->setValue(0);
    oneTime_.clear();
    ignored_.clear();
    monthChosen_ = false;
    refillList();
    payOffBy_->clearSentence();
    // reset leaves the group collapsed, matching an empty group.
    setExpanded(false);
}

void ExtraPaymentsGroup::apply(const LoanParameters& loan)
{
    const ExtraPayments& extras = loan.extras;
    {
        const QSignalBlocker monthly(editExtraMonthly), yearly(editExtraYearly), month(cbExtraMonth),
            home(editHomeValue), pmi(cbPmiEnds);
        editExtraMonthly->setValue(extras.monthly);
        editExtraYearly->setValue(extras.yearly);
        // A month outside 1 to 12, such as 0, counts as not chosen and leaves the combo where it
        // was.
        monthChosen_ = extras.yearlyMonth >= 1 && extras.yearlyMonth <= 12;
        if (monthChosen_)
            cbExtraMonth->setCurrentIndex(extras.yearlyMonth - 1);
        editHomeValue->setValue(extras.homeValue);
        // findData gives -1 for a rule not in the combo, and max turns that into the first item.
        cbPmiEnds->setCurrentIndex(std::max(0, cbPmiEnds->findData(static_cast<int>(extras.pmiEnds))));
        editOneTimeAmount->setValue(0);
    }
    oneTime_ = extras.oneTime;
    // A loan may list payments in any order; stable_sort keeps same-month payments in their given
    // order, as addOneTime does.
    std::stable_sort(oneTime_.begin(), oneTime_.end(), Earlier);
    // Marks stay clear until the next result arrives.
    ignored_.assign(oneTime_.size(), false);
    refillList();
    // Opens when any extra is used or a month was chosen, even if every amount is zero.
    setExpanded(extras.Used() || monthChosen_);
}

void ExtraPaymentsGroup::showResult(const LoanViewModel& viewModel)
{
    const LoanParameters& parameters = viewModel.parameters();
    // oneTimePeriods is read by the index of oneTime_, so both must be in the same month order.
    const auto& periods = viewModel.schedule().oneTimePeriods;
    std::vector<bool> ignored(oneTime_.size(), false);
    for (std::size_t i = 0; i < oneTime_.size(); ++i)
        ignored[i] = i >= periods.size() || periods[i] == 0;
    // Redrawing only on a change spares the list a rebuild after every recalculation.
    if (ignored != ignored_) {
        ignored_ = std::move(ignored);
        refillList();
    }
    payOffBy_->loanShown(parameters);
    if (!monthChosen_) {
        const QSignalBlocker block(cbExtraMonth);
        // Until the user picks a month, the combo follows YearlyExtraMonth of the extras and the
        // start month, blocked so the set stays silent.
        cbExtraMonth->setCurrentIndex(YearlyExtraMonth(parameters.extras, parameters.startDate.month) - 1);
    }
}

// A small sentence in the invalid colour, right-aligned, hidden until it has something to say.
QLabel* ExtraPaymentsGroup::addLine(const char* name, const QString& text)
{
    // Each line starts hidden and goes into lines_, so expandedHeight counts it only while it
    // shows.
    auto* label = new QLabel(text, content());
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(UiFont(11));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    // The callback recolours the label from whatever look it is given.
    colours::Follow(label, [label](const colours::Look& look) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, look.invalid);
        label->setPalette(palette);
    });
    label->hide();
    lines_.push_back(label);
    return label;
}

// The line below `field` that shows its hint while its text stands for no value.
QLabel* ExtraPaymentsGroup::addHint(const char* name, ValidatingSpinBox* field)
{
    QLabel* hint = addLine(name, field->hint());
    // The field's hint is read again on each change of validity, then linesChanged resizes the
    // open group.
    connect(field, &ValidatingSpinBox::invalidChanged, hint, [this, hint, field](bool invalid) {
        hint->setText(field->hint());
        hint->setVisible(invalid);
        linesChanged();
    });
    return hint;
}

void ExtraPaymentsGroup::linesChanged() { setExpandedHeight(expandedHeight()); }

int ExtraPaymentsGroup::expandedHeight() const
{
    // Assumes the content layout is the grid that buildInputs made.
    const auto* grid = static_cast<QGridLayout*>(content()->layout());
    const QMargins margins = grid->contentsMargins();
    // The bar gives its groups a fixed width; before the first layout, take the designed one.
    const int width =
        (content()->width() > 0 ? content()->width() : kDesignedWidth) - margins.left() - margins.right();
    // Adds each shown line's wrapped height plus one row gap to the fixed base; with width 280 and
    // margins 6 and 6 a line wraps at 268, and a shown 28-pixel hint adds 28 + 3 = 31.
    int height = kExpandedHeight;
    for (const QLabel* line : lines_)
        if (!line->isHidden())
            height += line->heightForWidth(width) + grid->verticalSpacing();
    return height;
}

QWidget* ExtraPaymentsGroup::lastInTabOrder() const { return payOffBy_->button(); }

bool ExtraPaymentsGroup::eventFilter(QObject* watched, QEvent* event)
{
    // Delete or Backspace in the list removes the current payment and is consumed; every other
    // event goes to CollapsibleGroup's filter.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == lstOneTime && (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)) {
            removeOneTime();
            return true;
        }
    }
    return CollapsibleGroup::eventFilter(watched, event);
}

} // namespace fendrel
