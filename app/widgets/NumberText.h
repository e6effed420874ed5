#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace fendrel {

// The typed text in ASCII: any script's digits as 0-9; the regional decimal separator, the
// Arabic one, "." and "," as "." (no field holds numbers large enough to group); the minus
// signs as "-"; direction marks dropped; other characters stay.
QString AsciiNumber(const QString& text, const QLocale& locale);

// An amount as typed, in ASCII ("250000.50"), or nothing when the text is not one. Digits
// of any script count; the regional decimal separator and "." start the fraction, except
// where the locale groups digits with "." (Germany): there a "." followed by exactly three
// digits groups them ("1.500" is 1500) and any other "." starts the fraction
// ("250000.50"). Direction marks are ignored.
std::optional<QString> AsciiAmount(const QString& text, const QLocale& locale);

// The other way: a plain number ("-6.5") in the locale's digits, decimal separator and
// negative sign, as the grid and the summary write numbers. Other characters stay.
QString RegionalNumber(const QString& ascii, const QLocale& locale);

// The typed text as a field shows it: every digit in the locale's digits and each of
// `separators` as the locale's decimal separator, one character for one, so the cursor
// keeps its place.
QString RegionalTyping(const QString& text, const QLocale& locale, const QString& separators);

} // namespace fendrel
