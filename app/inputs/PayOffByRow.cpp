/*
 * Builds the pay-off-by row, a month field and a button that both run findExtra, and a result
 * label that belongs to the row's parent so the group can place it below the row. findExtra asks
 * the loan source for the current loan, runs PayOffBy for the chosen month, shows the sentence
 * made by PayOffByText, and keeps a copy of the loan in spokenOf_, with the found extra written
 * in. loanShown compares each loan the window shows with that copy and clears the sentence once
 * they differ. A search does nothing until setLoanSource has been called.
 */
#include "PayOffByRow.h"

#include "GuardedConnect.h"
#include "LoanParameters.h"
#include "LocaleSettings.h"
#include "MonthYearDateEdit.h"
#include "PayOffBy.h"
#include "UiFont.h"

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace fendrel {

PayOffByRow::PayOffByRow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("payOffByRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    editPayOffBy = new MonthYearDateEdit(this);
    editPayOffBy->setObjectName(QStringLiteral("editPayOffBy"));
    editPayOffBy->setAccessibleName(tr("Pay off by"));
    editPayOffBy->setFont(UiFont(13));
    // The field starts fifteen years after today.
    editPayOffBy->setDate(QDate::currentDate().addYears(15));
    btnPayOffBy = new QPushButton(tr("Find extra"), this);
    btnPayOffBy->setObjectName(QStringLiteral("btnPayOffBy"));
    btnPayOffBy->setAccessibleName(tr("Find the extra each month"));
    // Both filters route Enter through eventFilter below.
    editPayOffBy->installEventFilter(this);
    btnPayOffBy->installEventFilter(this);
    row->addWidget(editPayOffBy, 1);
    row->addWidget(btnPayOffBy);
    QWidget::setTabOrder(editPayOffBy, btnPayOffBy);

    // The label is a child of the row's parent, not of the row, so it is not in the row's layout.
    // It stays hidden until a search sets text.
    lblPayOffBy = new QLabel(parent);
    lblPayOffBy->setObjectName(QStringLiteral("lblPayOffByResult"));
    lblPayOffBy->setFont(UiFont(11));
    lblPayOffBy->setWordWrap(true);
    lblPayOffBy->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblPayOffBy->hide();

    ConnectGuarded(btnPayOffBy, &QPushButton::clicked, this, [this] { findExtra(); });
}

// Enter in the field searches (the field still writes the month it read); a push button
// outside a dialog takes Space only, so Enter presses it too.
bool PayOffByRow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == btnPayOffBy) {
                // click() emits clicked, so Enter runs the same connection to findExtra as a mouse
                // click.
                btnPayOffBy->click();
                return true;
            }
            if (watched == editPayOffBy)
                GuardedSlot([this] { findExtra(); })();
        }
    }
    // The field's Enter is not consumed, so the field still handles the key after the search has
    // run.
    return QWidget::eventFilter(watched, event);
}

PayOffByRow::~PayOffByRow() = default;

void PayOffByRow::setLoanSource(LoanSource source) { source_ = std::move(source); }

void PayOffByRow::findExtra()
{
    // A text that is no month shows its hint instead.
    if (!source_ || editPayOffBy->isInvalid())
        return;
    const LoanParameters loan = source_();
    const QDate by = editPayOffBy->date();
    const PayOffByResult result = PayOffBy(loan, by.year(), by.month());
    // spokenOf_ is set before the sentence shows. loanShown relies on it to decide when the
    // sentence is out of date.
    spokenOf_ = std::make_unique<LoanParameters>(loan);
    // Only a Found result writes the extra into the copy, so the sentence survives the loan that
    // takes up that extra. Other outcomes keep the loan exactly as it was searched.
    if (result.outcome == PayOffByResult::Outcome::Found)
        spokenOf_->extras.monthly = result.monthlyExtra;
    showSentence(QString::fromStdString(
        PayOffByText(result, loan, by.year(), by.month(), RegionalSettingsFromLocale(locale()))));
    // Already reached and impossible change nothing.
    if (result.outcome == PayOffByResult::Outcome::Found)
        emit found(result.monthlyExtra);
}

void PayOffByRow::showSentence(const QString& text)
{
    lblPayOffBy->setText(text);
    lblPayOffBy->setAccessibleName(text);
    // Where the focus is (the field after Enter, the button after a click), a screen reader
    // hears the changed description.
    editPayOffBy->setAccessibleDescription(text);
    btnPayOffBy->setAccessibleDescription(text);
    // Empty text hides the label; clearSentence passes an empty string for that reason.
    lblPayOffBy->setVisible(!text.isEmpty());
    emit sentenceChanged();
}

void PayOffByRow::clearSentence()
{
    spokenOf_.reset();
    // An already hidden sentence is left alone, so sentenceChanged is not raised when nothing
    // changed.
    if (!lblPayOffBy->isHidden())
        showSentence(QString());
}

void PayOffByRow::loanShown(const LoanParameters& shown)
{
    // A null spokenOf_ means no search result is showing, so there is nothing to compare.
    if (spokenOf_ && !(*spokenOf_ == shown))
        clearSentence();
}

} // namespace fendrel
