#include "RateChangesGroup.h"

#include "AdjustableRateDialog.h"
#include "DecimalSpinEdit.h"
#include "DesignColours.h"
#include "DisplayFormat.h"
#include "GuardedConnect.h"
#include "LoanParameters.h"
#include "LoanViewModel.h"
#include "LocaleSettings.h"
#include "MonthYearDateEdit.h"
#include "RateChanges.h"
#include "UiFont.h"

#include <QAction>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <tuple>

namespace fendrel {

namespace {

bool Earlier(const RateChange& a, const RateChange& b)
{
    return std::tie(a.year, a.month) < std::tie(b.year, b.month);
}

bool SameMonth(const RateChange& a, const RateChange& b) { return a.year == b.year && a.month == b.month; }

} // namespace

struct RateChangesGroup::Loan {
    double ratePercent = inputs::kDefaultRatePercent;
    Date start {};
    int termYears = inputs::kDefaultTermYears;
};

RateChangesGroup::RateChangesGroup(QWidget* parent)
    : CollapsibleGroup(tr("Rate changes"), tr("Shows or hides the rate changes"), "btnRateChangesToggle",
                       kExpandedHeight, parent)
    , loan_(std::make_unique<Loan>())
{
    setObjectName(QStringLiteral("grpRateChanges"));
    const QDate today = QDate::currentDate();
    loan_->start = {today.year(), today.month(), today.day()};
    buildInputs();
}

RateChangesGroup::~RateChangesGroup() = default;

// Month and rate of a new entry, Add (or Enter in the rate) and Remove (or Delete in the
// list), the list, and the preset's button.
void RateChangesGroup::buildInputs()
{
    QWidget* panel = content();
    auto* entry = new QWidget(panel);
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    editRateChangeDate = new MonthYearDateEdit(entry);
    editRateChangeDate->setObjectName(QStringLiteral("editRateChangeDate"));
    editRateChangeDate->setAccessibleName(tr("Month of the rate change"));
    editRateChangeDate->setDate(QDate::currentDate().addYears(5));
    editRateChangeRate = new DecimalSpinEdit(entry);
    editRateChangeRate->setObjectName(QStringLiteral("editRateChangeRate"));
    editRateChangeRate->setAccessibleName(tr("New annual interest rate"));
    editRateChangeRate->setDecimals(inputs::kPercentDecimals);
    editRateChangeRate->setLimits(inputs::kMinPercent, inputs::kMaxPercent);
    editRateChangeRate->setSteps(inputs::kPercentStep, inputs::kPercentLargeStep);
    editRateChangeRate->setHint(tr("Enter a rate"));
    editRateChangeRate->setValue(inputs::kDefaultRatePercent);
    btnRateChangeAdd = new QPushButton(tr("Add"), entry);
    btnRateChangeAdd->setObjectName(QStringLiteral("btnRateChangeAdd"));
    btnRateChangeAdd->setAccessibleName(tr("Add the rate change"));
    btnRateChangeAdd->setFixedWidth(40);
    btnRateChangeRemove = new QPushButton(tr("Remove"), entry);
    btnRateChangeRemove->setObjectName(QStringLiteral("btnRateChangeRemove"));
    btnRateChangeRemove->setAccessibleName(tr("Remove the rate change"));
    btnRateChangeRemove->setFixedWidth(56);
    for (QWidget* input : std::initializer_list<QWidget*> {editRateChangeDate, editRateChangeRate})
        input->setFont(UiFont(13));
    row->addWidget(editRateChangeDate, 3);
    row->addWidget(editRateChangeRate, 2);
    row->addWidget(btnRateChangeAdd);
    row->addWidget(btnRateChangeRemove);

    lstRateChanges = new QListWidget(panel);
    lstRateChanges->setObjectName(QStringLiteral("lstRateChanges"));
    lstRateChanges->setAccessibleName(tr("Rate changes"));
    lstRateChanges->setFixedHeight(56);
    lstRateChanges->installEventFilter(this);
    lstRateChanges->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* remove = new QAction(tr("Remove"), lstRateChanges);
    lstRateChanges->addAction(remove);

    btnAdjustableRate = new QPushButton(tr("Adjustable rate\u2026"), panel);
    btnAdjustableRate->setObjectName(QStringLiteral("btnAdjustableRate"));
    btnAdjustableRate->setAccessibleName(tr("Adjustable rate"));
    btnAdjustableRate->setAccessibleDescription(tr("Fills the list from an adjustable-rate loan's terms"));

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    grid->addWidget(entry, 0, 0, 1, 2);
    grid->addWidget(lstRateChanges, 1, 0, 1, 2);
    grid->addWidget(btnAdjustableRate, 2, 1, Qt::AlignRight);
    grid->setColumnStretch(0, 1);

    connect(remove, &QAction::triggered, this, &RateChangesGroup::removeChange);
    connect(btnRateChangeAdd, &QPushButton::clicked, this, &RateChangesGroup::addChange);
    connect(btnRateChangeRemove, &QPushButton::clicked, this, &RateChangesGroup::removeChange);
    connect(btnAdjustableRate, &QPushButton::clicked, this, &RateChangesGroup::openPreset);
    // Enter in the rate adds the entry, as in the one-time payments.
    editRateChangeRate->installEventFilter(this);
    // An ignored entry's grey changes with the look.
    connect(&colours::LookNotifier::Instance(), &colours::LookNotifier::changed, this,
            &RateChangesGroup::refillList);
    QWidget* const order[] = {firstInTabOrder(),   editRateChangeDate, editRateChangeRate, btnRateChangeAdd,
                              btnRateChangeRemove, lstRateChanges,     btnAdjustableRate};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

std::vector<RateChange> RateChangesGroup::rateChanges() const { return changes_; }

std::optional<AdjustableRate> RateChangesGroup::adjustableRate() const
{
    return preset_ ? std::optional<AdjustableRate>(*preset_) : std::nullopt;
}

void RateChangesGroup::insertChange(const RateChange& change)
{
    const auto at = std::lower_bound(changes_.begin(), changes_.end(), change, Earlier);
    if (at != changes_.end() && SameMonth(*at, change))
        *at = change;
    else
        changes_.insert(at, change);
}

void RateChangesGroup::setRateChanges(const std::vector<RateChange>& changes,
                                      const std::optional<AdjustableRate>& preset)
{
    changes_.clear();
    for (const RateChange& change : changes)
        insertChange(change);
    ignored_.assign(changes_.size(), false);
    preset_ = preset ? std::make_unique<AdjustableRate>(*preset) : nullptr;
    refillList();
    setExpanded(!changes_.empty());
}

void RateChangesGroup::reset() { setRateChanges({}, std::nullopt); }

void RateChangesGroup::readInto(LoanParameters& loan) const { loan.rateChanges = changes_; }

void RateChangesGroup::apply(const LoanParameters& loan)
{
    setRateChanges(loan.rateChanges, adjustableRate());
}

void RateChangesGroup::readPresetInto(std::optional<AdjustableRate>& preset) const
{
    preset = adjustableRate();
}

void RateChangesGroup::applyPreset(const std::optional<AdjustableRate>& preset)
{
    preset_ = preset ? std::make_unique<AdjustableRate>(*preset) : nullptr;
}

void RateChangesGroup::addChange()
{
    const QDate date = editRateChangeDate->date();
    insertChange({date.year(), date.month(), editRateChangeRate->value()});
    ignored_.assign(changes_.size(), false);
    refillList();
    emit changed();
}

void RateChangesGroup::removeChange()
{
    const int row = lstRateChanges->currentRow();
    if (row < 0 || row >= static_cast<int>(changes_.size()))
        return;
    changes_.erase(changes_.begin() + row);
    ignored_.assign(changes_.size(), false);
    refillList();
    lstRateChanges->setCurrentRow(std::min(row, lstRateChanges->count() - 1));
    emit changed();
}

void RateChangesGroup::refillList()
{
    // Month and rate as the summary and the reports write them.
    const RegionalSettings settings = RegionalSettingsFromLocale(locale());
    const int current = lstRateChanges->currentRow();
    lstRateChanges->clear();
    for (std::size_t i = 0; i < changes_.size(); ++i) {
        const RateChange& change = changes_[i];
        QString text = QString::fromStdString(FormatMonthYear({change.year, change.month, 1}, settings) + "  "
                                              + FormatRatePercent(change.annualRatePercent, settings));
        auto* item = new QListWidgetItem(lstRateChanges);
        if (i < ignored_.size() && ignored_[i]) {
            text += QStringLiteral("  ") + tr("(ignored)");
            item->setForeground(colours::CurrentLook().disabledText);
            item->setToolTip(
                tr("This month is the first period or outside the schedule, so the rate stays."));
        }
        item->setText(text);
    }
    if (current >= 0 && current < lstRateChanges->count())
        lstRateChanges->setCurrentRow(current);
}

void RateChangesGroup::showResult(const LoanViewModel& viewModel)
{
    const LoanParameters& parameters = viewModel.parameters();
    loan_->ratePercent = parameters.annualRatePercent;
    loan_->start = parameters.startDate;
    loan_->termYears = parameters.termYears;
    const auto& periods = viewModel.schedule().rateChangePeriods;
    // The model may be of other entries than the list's (a recalculation refused).
    if (parameters.rateChanges != changes_)
        return;
    std::vector<bool> ignored(changes_.size(), false);
    for (std::size_t i = 0; i < changes_.size(); ++i)
        ignored[i] = i >= periods.size() || periods[i] == 0;
    if (ignored != ignored_) {
        ignored_ = std::move(ignored);
        refillList();
    }
}

void RateChangesGroup::openPreset()
{
    if (!dialog_) {
        dialog_ = new AdjustableRateDialog(this);
        ConnectGuarded(dialog_, &QDialog::accepted, this, &RateChangesGroup::presetAccepted);
    }
    // Until the preset is used, it assumes the loan's own rate.
    AdjustableRate initial;
    initial.assumedRatePercent = loan_->ratePercent;
    dialog_->setSettings(preset_ ? *preset_ : initial);
    dialog_->open();
}

// The list is replaced by the preset's entries; it stays editable.
void RateChangesGroup::presetAccepted()
{
    const AdjustableRate preset = dialog_->settings();
    const std::vector<RateChange> changes =
        ExpandAdjustableRate(preset, loan_->ratePercent, loan_->start, loan_->termYears);
    preset_ = std::make_unique<AdjustableRate>(preset);
    changes_ = changes;
    ignored_.assign(changes_.size(), false);
    refillList();
    emit changed();
}

QWidget* RateChangesGroup::lastInTabOrder() const { return btnAdjustableRate; }

AdjustableRateDialog* RateChangesGroup::dialog() const { return dialog_; }

bool RateChangesGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == lstRateChanges && (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)) {
            removeChange();
            return true;
        }
        if (watched == editRateChangeRate && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            addChange();
            return true;
        }
    }
    return CollapsibleGroup::eventFilter(watched, event);
}

} // namespace fendrel
