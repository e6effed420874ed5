/*
 * A month-and-year field. It holds a QDate clamped between kMinStartDate and kMaxStartDate and
 * shows it in the locale's "MMM yyyy" form. day_ keeps the day, so moving to another month keeps
 * it where that month has it. ParseMonthYear() reads the text on each edit: a month that reaches
 * into the range moves the date at once, and any other text only marks the field invalid. A pop-up
 * frame holding a QCalendarWidget is placed by PocketCalculator::Placement and sets the date when
 * a day is clicked or activated. moveTo() is the one place that clamps the date and emits
 * dateChanged and changed.
 */
#include "MonthYearDateEdit.h"

#include "Date.h"
#include "MonthYearText.h"
#include "PocketCalculator.h"
#include "DesignColours.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fendrel {

namespace {

// Pixels kept free at the right of the line edit; resizeEvent() puts the calendar button in that
// strip.
constexpr int kButtonWidth = 16;

QDate ToQDate(const Date& date) { return {date.year, date.month, date.day}; }

} // namespace

MonthYearDateEdit::MonthYearDateEdit(QWidget* parent)
    : ValidatingSpinBox(parent)
    , date_(QDate::currentDate())
    , day_(date_.day())
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // The right margin keeps typed text from running under the calendar button.
    lineEdit()->setTextMargins(0, 0, kButtonWidth, 0);

    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("calendarButton"));
    button_->setArrowType(Qt::DownArrow);
    button_->setAutoRaise(true);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    button_->setAccessibleName(tr("Calendar"));

    // As a Qt::Popup window, the frame closes on a click outside it and takes input while it is
    // shown.
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setFrameShape(QFrame::Box);
    auto* popupLayout = new QVBoxLayout(popup_);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    calendar_ = new QCalendarWidget(popup_);
    popupLayout->addWidget(calendar_);
    // The calendar offers only dates inside the field's range, so a picked day needs no further
    // limit.
    calendar_->setDateRange(minimumDate(), maximumDate());

    // calendarWidget() returns calendar_, so this must come after calendar_ is created above.
    QCalendarWidget* calendar = calendarWidget();
    calendar->setFirstDayOfWeek(locale().firstDayOfWeek());
    calendar->setGridVisible(false);
    // Weekdays in the text colour of the calendar's own palette, which is the window's;
    // weekends in the look's red, readable on its fields.
    colours::Follow(calendar, [calendar](const colours::Look& look) {
        QTextCharFormat weekend;
        weekend.setForeground(look.weekend);
        for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
            calendar->setWeekdayTextFormat(static_cast<Qt::DayOfWeek>(day),
                                           day >= Qt::Saturday ? weekend : QTextCharFormat());
        calendar->update();
    });

    // setDate() also resets day_ to the picked day, so later month steps keep that day.
    const auto picked = [this](QDate date) {
        popup_->hide();
        setDate(date);
        selectAll();
    };
    connect(calendar_, &QCalendarWidget::clicked, this, picked);
    connect(calendar_, &QCalendarWidget::activated, this, picked);
    connect(button_, &QToolButton::clicked, this, &MonthYearDateEdit::showCalendar);
    connect(lineEdit(), &QLineEdit::textEdited, this, &MonthYearDateEdit::textEdited);
    // The example in the hint is today's month in the current locale.
    setHint(tr("Type a month and year, e.g. %1").arg(formatDate(QDate::currentDate())));
    showDate();
}

QDate MonthYearDateEdit::minimumDate() const { return ToQDate(kMinStartDate); }

QDate MonthYearDateEdit::maximumDate() const { return ToQDate(kMaxStartDate); }

QString MonthYearDateEdit::formatDate(QDate date) const
{
    return locale().toString(date, QStringLiteral("MMM yyyy"));
}

void MonthYearDateEdit::setDate(QDate date)
{
    if (!date.isValid())
        return;
    // day_ is taken before clamping, so setting 31 January keeps 31 for later months even if the
    // date itself is clamped.
    day_ = date.day();
    moveTo(date);
    showDate();
}

void MonthYearDateEdit::moveTo(QDate date)
{
    // A date past maximumDate() becomes maximumDate(), and one before minimumDate() becomes
    // minimumDate().
    const QDate clamped = std::clamp(date, minimumDate(), maximumDate());
    // An unchanged date raises no signals.
    if (clamped == date_)
        return;
    date_ = clamped;
    emit dateChanged(date_);
    emit changed();
}

void MonthYearDateEdit::showDate()
{
    const QString text = formatDate(date_);
    const QString old = lineEdit()->text();
    if (old != text) {
        lineEdit()->setText(text);
        // Qt keeps the line edit inside out of the tree: the field tells of its new text.
        QAccessibleTextUpdateEvent updated(this, 0, old, text);
        QAccessible::updateAccessibility(&updated);
    }
    setInvalid(false);
}

void MonthYearDateEdit::textEdited(const QString& text)
{
    const std::optional<TypedMonth> typed = ParseMonthYear(text, locale());
    const QDate first = typed ? QDate(typed->year, typed->month, 1) : QDate();
    // A month that reaches into the range counts; its day is brought into the range.
    const bool inRange = first.isValid() && first <= maximumDate() && first.addMonths(1) > minimumDate();
    setInvalid(!inRange);
    if (inRange)
        moveTo(QDate(first.year(), first.month(), std::min(day_, first.daysInMonth())));
}

void MonthYearDateEdit::stepBy(int steps)
{
    // Steps from the first of the month so the month arithmetic never lands on a missing day. For
    // example, with day_ 31 a step from 31 January gives the last day of February, and the next
    // step gives 31 March, because stepping never changes day_.
    const QDate first = QDate(date_.year(), date_.month(), 1).addMonths(steps);
    moveTo(QDate(first.year(), first.month(), std::min(day_, first.daysInMonth())));
    showDate();
    selectAll();
}

QAbstractSpinBox::StepEnabled MonthYearDateEdit::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (date_ < maximumDate())
        enabled |= StepUpEnabled;
    if (date_ > minimumDate())
        enabled |= StepDownEnabled;
    return enabled;
}

// Every text may be on its way to a month; textEdited() says whether it is one.
QValidator::State MonthYearDateEdit::validate(QString& input, int&) const
{
    // Never returns Invalid, so no keystroke is refused.
    return ParseMonthYear(input, locale()) ? QValidator::Acceptable : QValidator::Intermediate;
}

void MonthYearDateEdit::fixup(QString& input) const { input = formatDate(date_); }

void MonthYearDateEdit::showCalendar()
{
    calendar_->setSelectedDate(date_);
    popup_->adjustSize();
    // The field's rectangle in global coordinates, which the calendar is placed against.
    const QRect anchor(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* screen = this->screen();
    popup_->move(
        PocketCalculator::Placement(anchor, popup_->size(), screen ? screen->availableGeometry() : QRect()));
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void MonthYearDateEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The keypad flag is dropped, so keypad keys match the same combinations as the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Down && modifiers == Qt::AltModifier)
        || (key == Qt::Key_F4 && modifiers == Qt::NoModifier)) {
        showCalendar();
        event->accept();
        return;
    }
    // Enter shows how a typed month was read ("3/2030" becomes "Mar 2030").
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !isInvalid())
        showDate();
    if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && modifiers == Qt::NoModifier) {
        // Twelve months make one year.
        stepBy(key == Qt::Key_PageUp ? 12 : -12);
        event->accept();
        return;
    }
    ValidatingSpinBox::keyPressEvent(event);
}

void MonthYearDateEdit::focusOutEvent(QFocusEvent* event)
{
    // The calendar takes the focus while it is down; the field is not left.
    if (event->reason() != Qt::PopupFocusReason)
        showDate();
    ValidatingSpinBox::focusOutEvent(event);
}

void MonthYearDateEdit::changeEvent(QEvent* event)
{
    ValidatingSpinBox::changeEvent(event);
    // calendar_ stays null until the constructor creates it, so a locale change that arrives
    // earlier is skipped.
    if (event->type() == QEvent::LocaleChange && calendar_) {
        // The pop-up is a window of its own, which does not take the field's locale.
        calendar_->setLocale(locale());
        calendar_->setFirstDayOfWeek(locale().firstDayOfWeek());
        setHint(tr("Type a month and year, e.g. %1").arg(formatDate(QDate::currentDate())));
        showDate();
    }
}

void MonthYearDateEdit::resizeEvent(QResizeEvent* event)
{
    ValidatingSpinBox::resizeEvent(event);
    // The button fills the reserved strip, one pixel in from the top, right and bottom edges.
    button_->setGeometry(width() - kButtonWidth - 1, 1, kButtonWidth, height() - 2);
}

} // namespace fendrel
