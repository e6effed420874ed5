#pragma once

#include "ValidatingSpinBox.h"

#include <QDate>

class QCalendarWidget;
class QFrame;
class QToolButton;

namespace fendrel {

// A month field showing "MMM yyyy" (regional abbreviated month, four-digit year) with a
// drop-down calendar whose week starts on the regional first day and whose weekend is
// Saturday and Sunday. No up-down buttons. Dates from 1 January 0001 to 25 November 4637.
//
// The text is typed freely: space and digits stay in it, Ctrl+A selects it. A text that
// ParseMonthYear() reads as a month in range sets the date at once (keeping the day where
// the month has it); any other text leaves the date as it was and marks the field invalid.
// Leaving the field, or Enter, writes the date's text again. Up and Down move by a month, Page Up and
// Page Down by a year; Alt+Down and F4 drop down the calendar, as the arrow button does.
class MonthYearDateEdit : public ValidatingSpinBox {
    Q_OBJECT
public:
    explicit MonthYearDateEdit(QWidget* parent = nullptr);

    QDate date() const { return date_; }
    // Brought into the range; the text shows it, and a moved date raises the signals.
    void setDate(QDate date);
    QDate minimumDate() const;
    QDate maximumDate() const;

    QCalendarWidget* calendarWidget() const { return calendar_; }
    void showCalendar();

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

signals:
    void dateChanged(QDate date);
    void changed();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void textEdited(const QString& text);
    void moveTo(QDate date);
    void showDate();
    QString formatDate(QDate date) const;

    QDate date_;
    // The day a typed month keeps (clamped to the month's length).
    int day_ = 1;
    QToolButton* button_ = nullptr;
    QFrame* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
};

} // namespace fendrel
