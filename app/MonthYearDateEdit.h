#pragma once

#include <QDateEdit>

namespace fendrel {

// A date picker showing "mmm yyyy" (regional abbreviated month, four-digit year) with a
// drop-down calendar whose week starts on the regional first day and whose weekend is
// Saturday and Sunday. No up-down buttons; Tab leaves the control. Dates from 1 January 0001 to 25 November 4637.
class MonthYearDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit MonthYearDateEdit(QWidget* parent = nullptr);

    // Arrow keys move by a month or a year and carry across the year's end.
    void stepBy(int steps) override;

signals:
    void changed();

protected:
    // Tab leaves the control instead of moving between its month and year.
    bool focusNextPrevChild(bool next) override;
    // Alt+Down and F4 drop down the calendar, as the arrow button does.
    void keyPressEvent(QKeyEvent* event) override;
    StepEnabled stepEnabled() const override;
};

} // namespace fendrel
