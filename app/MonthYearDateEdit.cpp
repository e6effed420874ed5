#include "MonthYearDateEdit.h"

#include "Date.h"
#include "DesignColours.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCharFormat>

#include <algorithm>

namespace fendrel {

MonthYearDateEdit::MonthYearDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("MMM yyyy"));
    setDateRange(QDate(kMinStartDate.year, kMinStartDate.month, kMinStartDate.day),
                 QDate(kMaxStartDate.year, kMaxStartDate.month, kMaxStartDate.day));
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setCalendarPopup(true);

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

    connect(this, &QDateEdit::dateChanged, this, &MonthYearDateEdit::changed);
}

void MonthYearDateEdit::stepBy(int steps)
{
    const QDate moved = currentSection() == YearSection ? date().addYears(steps) : date().addMonths(steps);
    setDate(std::clamp(moved, minimumDate(), maximumDate()));
}

QAbstractSpinBox::StepEnabled MonthYearDateEdit::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (date() < maximumDate())
        enabled |= StepUpEnabled;
    if (date() > minimumDate())
        enabled |= StepDownEnabled;
    return enabled;
}

bool MonthYearDateEdit::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

void MonthYearDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool altDown = event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier;
    if (!altDown && event->key() != Qt::Key_F4) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    // The calendar opens only through a press on the drop-down arrow at the right edge.
    const QPointF arrow(width() - 4, height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
    event->accept();
}

} // namespace fendrel
