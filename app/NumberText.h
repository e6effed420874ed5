#pragma once

#include <QLocale>
#include <QString>

namespace fendrel {

// The typed text in ASCII: any script's digits as 0-9; the regional decimal separator, the
// Arabic one, "." and "," as "." (no field holds numbers large enough to group); the minus
// signs as "-"; direction marks dropped; other characters stay.
QString AsciiNumber(const QString& text, const QLocale& locale);

// The other way: a plain number ("-6.5") in the locale's digits, decimal separator and
// negative sign, as the grid and the summary write numbers. Other characters stay.
QString RegionalNumber(const QString& ascii, const QLocale& locale);

// The typed text as a field shows it: every digit in the locale's digits and each of
// `separators` as the locale's decimal separator, one character for one, so the cursor
// keeps its place.
QString RegionalTyping(const QString& text, const QLocale& locale, const QString& separators);

} // namespace fendrel
