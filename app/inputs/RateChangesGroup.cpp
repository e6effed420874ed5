/*
 * Keeps the user's rate-change entries sorted by month with at most one per month, an optional
 * adjustable-rate preset, and the preset's expanded adjustments in steps_. A list shows all of
 * these, and lines_ maps each list row back to the entry or adjustment it stands for. Every edit
 * follows the same order: update changes_ or preset_, reset ignored_, run expandSteps, then
 * refillList. Edits made by the user then emit changed(). showResult copies each result's rate,
 * start and term into loan_ so the adjustments follow those inputs, marks the entries the schedule
 * gave no period, and refills the list only when something shown has changed.
 */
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

// Orders by year and then month; the day takes no part. For example, March 2030 sorts before
// November 2030, which sorts before January 2031.
bool Earlier(const RateChange& a, const RateChange& b)
{
    return std::tie(a.year, a.month) < std::tie(b.year, b.month);
}

bool SameMonth(const RateChange& a, const RateChange& b) { return a.year == b.year && a.month == b.month; }

} // namespace

// These values stand until the first showResult; the constructor sets the start to today.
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
    // A new entry defaults to five years after today, at the default rate.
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
    // With ActionsContextMenu the list's own actions make up its context menu, so a right-click
    // offers Remove.
    lstRateChanges->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* remove = new QAction(tr("Remove"), lstRateChanges);
    lstRateChanges->addAction(remove);

    btnAdjustableRate = new QPushButton(tr("Adjustable rate\u2026"), panel);
    btnAdjustableRate->setObjectName(QStringLiteral("btnAdjustableRate"));
    btnAdjustableRate->setAccessibleName(tr("Adjustable rate"));
    btnAdjustableRate->setAccessibleDescription(tr("Sets the adjustable-rate terms the rate changes follow"));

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
    // setTabOrder(a, b) places b right after a. Chaining neighbouring pairs therefore links these
    // seven widgets in six calls, starting from the group's first stop.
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
    // lower_bound with Earlier finds the first entry that is not earlier than the new one. If that
    // entry has the same month it is replaced, otherwise the new entry is inserted before it. For
    // example, with January and June 2030 listed, a June 2030 entry replaces the old June, while a
    // March 2030 entry goes between the two.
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
    // Indices into changes_ may have shifted, so every mark is cleared. The next showResult sets
    // the marks again.
    ignored_.assign(changes_.size(), false);
    preset_ = preset ? std::make_unique<AdjustableRate>(*preset) : nullptr;
    expandSteps();
    refillList();
    // The group is expanded when there is an entry or a preset and collapsed otherwise.
    setExpanded(!changes_.empty() || preset_);
}

void RateChangesGroup::reset() { setRateChanges({}, std::nullopt); }

void RateChangesGroup::readInto(LoanParameters& loan) const
{
    loan.rateChanges = changes_;
    loan.adjustableRate = adjustableRate();
}

void RateChangesGroup::apply(const LoanParameters& loan) { setRateChanges(loan.rateChanges, loan.adjustableRate); }

void RateChangesGroup::addChange()
{
    const QDate date = editRateChangeDate->date();
    insertChange({date.year(), date.month(), editRateChangeRate->value()});
    ignored_.assign(changes_.size(), false);
    expandSteps();
    refillList();
    emit changed();
}

// An entry goes, or the preset's line with all its adjustments; an adjustment alone is no
// entry to remove.
void RateChangesGroup::removeChange()
{
    const int row = lstRateChanges->currentRow();
    // currentRow() is -1 when nothing is selected.
    if (row < 0 || row >= static_cast<int>(lines_.size()))
        return;
    const Line line = lines_[static_cast<std::size_t>(row)];
    // An adjustment line is derived from the preset, so Remove ignores it.
    if (line.kind == Line::Kind::Step)
        return;
    if (line.kind == Line::Kind::Preset)
        preset_.reset();
    else
        changes_.erase(changes_.begin() + static_cast<std::ptrdiff_t>(line.index));
    ignored_.assign(changes_.size(), false);
    expandSteps();
    refillList();
    // Keeps the selection on the same row, or on the new last row. When the list is now empty,
    // count() - 1 is -1 and the selection is cleared.
    lstRateChanges->setCurrentRow(std::min(row, lstRateChanges->count() - 1));
    emit changed();
}

// The preset's adjustments as the schedule applies them, from the loan's rate, start and
// term as last seen and the entries: they come first in the loan's rate changes.
void RateChangesGroup::expandSteps()
{
    steps_.clear();
    if (!preset_)
        return;
    // The loan is built from loan_, the last result, rather than from the inputs. The adjustments
    // therefore match the schedule that was last shown.
    LoanParameters loan;
    loan.annualRatePercent = loan_->ratePercent;
    loan.startDate = loan_->start;
    loan.termYears = loan_->termYears;
    loan.rateChanges = changes_;
    loan.adjustableRate = *preset_;
    steps_ = EffectiveRateChanges(loan);
    // EffectiveRateChanges lists the preset's adjustments first and the entries after them, so
    // cutting off changes_.size() items leaves only the adjustments. For example, 3 adjustments
    // and 2 entries give 5 items, which are cut to 3.
    steps_.resize(steps_.size() - changes_.size());
}

QString RateChangesGroup::presetText() const
{
    const RegionalSettings settings = RegionalSettingsFromLocale(locale());
    // Turns a plain number string into the digits of the regional settings.
    const auto number = [&settings](const std::string& plain) {
        return QString::fromStdString(RegionalDigits(plain, settings));
    };
    const AdjustableRate& preset = *preset_;
    // A worst-case preset names no rate; otherwise the text shows the assumed rate it moves
    // toward.
    const QString toward = preset.worstCase
        ? tr("worst case")
        : tr("to %1").arg(QString::fromStdString(FormatRatePercent(preset.assumedRatePercent, settings)));
    return tr("Adjustable %1/%2, caps %3/%4/%5, %6")
        .arg(number(std::to_string(preset.fixedYears)), number(std::to_string(preset.adjustEveryMonths)),
             number(RateText(preset.firstCapPercent)), number(RateText(preset.periodicCapPercent)),
             number(RateText(preset.lifetimeCapPercent)), toward);
}

void RateChangesGroup::refillList()
{
    // Month and rate as the summary and the reports write them.
    const RegionalSettings settings = RegionalSettingsFromLocale(locale());
    // clear() drops the selection, so the row is saved here and restored at the end.
    const int current = lstRateChanges->currentRow();
    lstRateChanges->clear();
    lines_.clear();
    if (preset_)
        lines_.push_back({Line::Kind::Preset, 0});
    // Entries and adjustments by month; never two for one month.
    for (std::size_t entry = 0, step = 0; entry < changes_.size() || step < steps_.size();) {
        // This merges two month-sorted vectors. An adjustment goes first only when it is strictly
        // earlier, so a tie lists the entry. For example, adjustments in January 2031 and January
        // 2032 with an entry in June 2031 list as January 2031 (adjustment), June 2031 (entry),
        // January 2032 (adjustment).
        if (step < steps_.size() && (entry == changes_.size() || Earlier(steps_[step], changes_[entry])))
            lines_.push_back({Line::Kind::Step, step++});
        else
            lines_.push_back({Line::Kind::Entry, entry++});
    }
    for (const Line& line : lines_) {
        auto* item = new QListWidgetItem(lstRateChanges);
        if (line.kind == Line::Kind::Preset) {
            item->setText(presetText());
            item->setToolTip(tr("The adjustments below follow the loan's rate, start date and term. "
                                "Delete removes the adjustable rate with them."));
            continue;
        }
        // line.index points into steps_ or changes_, depending on the kind of line.
        const RateChange& change = line.kind == Line::Kind::Step ? steps_[line.index] : changes_[line.index];
        QString text = QString::fromStdString(FormatMonthYear({change.year, change.month, 1}, settings) + "  "
                                              + FormatRatePercent(change.annualRatePercent, settings));
        if (line.kind == Line::Kind::Step) {
            text += QStringLiteral("  ") + tr("(adjustable)");
            QFont font = item->font();
            font.setItalic(true);
            item->setFont(font);
            item->setToolTip(tr("Worked out from the adjustable rate; it follows the loan's rate, start "
                                "date and term. An entry of your own for this month takes its place."));
        } else if (line.index < ignored_.size() && ignored_[line.index]) {
            text += QStringLiteral("  ") + tr("(ignored)");
            // The grey comes from the current look; refillList is connected to look changes so it
            // follows them.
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
    // expandSteps clears steps_, so the old adjustments are moved aside here to be compared
    // afterwards.
    std::vector<RateChange> steps = std::move(steps_);
    expandSteps();
    bool refill = steps != steps_;
    // The model may be of other entries than the list's (a recalculation refused).
    if (parameters.rateChanges == changes_ && parameters.adjustableRate == adjustableRate()) {
        // The schedule's periods are of the preset's adjustments first, then of the entries.
        const auto& periods = viewModel.schedule().rateChangePeriods;
        // The periods of entry i sit at index steps_.size() + i. A zero or a missing index marks
        // the entry as ignored. For example, with 2 adjustments, 3 entries and periods {4, 7, 0,
        // 12}, entry 0 (index 2, value 0) is ignored, entry 1 (index 3) is not, and entry 2 (index
        // 4, past the end) is ignored.
        const std::size_t first = steps_.size();
        std::vector<bool> ignored(changes_.size(), false);
        for (std::size_t i = 0; i < changes_.size(); ++i)
            ignored[i] = first + i >= periods.size() || periods[first + i] == 0;
        refill = refill || ignored != ignored_;
        ignored_ = std::move(ignored);
    }
    if (refill)
        refillList();
}

void RateChangesGroup::openPreset()
{
    // The dialog is created once and reused, so accepted is connected only once.
    if (!dialog_) {
        dialog_ = new AdjustableRateDialog(this);
        ConnectGuarded(dialog_, &QDialog::accepted, this, &RateChangesGroup::presetAccepted);
    }
    // Until the preset is used, it assumes the loan's own rate.
    AdjustableRate initial;
    initial.assumedRatePercent = loan_->ratePercent;
    dialog_->setSettings(preset_ ? *preset_ : initial);
    // open() shows the dialog window-modal and returns at once; the result arrives through
    // presetAccepted.
    dialog_->open();
}

// The preset joins the entries, which stay as they are.
void RateChangesGroup::presetAccepted()
{
    // A new preset replaces the old one; the entries are left untouched.
    preset_ = std::make_unique<AdjustableRate>(dialog_->settings());
    expandSteps();
    refillList();
    emit changed();
}

QWidget* RateChangesGroup::lastInTabOrder() const { return btnAdjustableRate; }

AdjustableRateDialog* RateChangesGroup::dialog() const { return dialog_; }

bool RateChangesGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Delete and Backspace in the list are consumed, so the list does not act on them.
        if (watched == lstRateChanges && (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)) {
            removeChange();
            return true;
        }
        // Enter in the rate is consumed after adding the entry.
        if (watched == editRateChangeRate && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            addChange();
            return true;
        }
    }
    return CollapsibleGroup::eventFilter(watched, event);
}

} // namespace fendrel
