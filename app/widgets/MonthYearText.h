#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace fendrel {

// A month as the date fields take it: the day stays the field's own.
struct TypedMonth {
    int year = 0;
    int month = 0;
    bool operator==(const TypedMonth&) const = default;
};

// The month a typed text names, or nothing. Accepted:
// - the locale's "MMM yyyy" form: its abbreviated or full month name (as a date writes it or
//   standing alone, in any case, a final "." optional), then the year: "Mar 2030", "mär 2030";
// - the numbers of month and year: "3 2030", "3/2030", "03/2030", "03.2030", "2030-03".
// Digits of any script count (Arabic-Indic in Egypt); the year has four digits, the month
// one or two; spaces around the text and direction marks are ignored.
std::optional<TypedMonth> ParseMonthYear(const QString& text, const QLocale& locale);

} // namespace fendrel
