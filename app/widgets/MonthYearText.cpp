/*
 * Reads a typed month and year into a TypedMonth. Plain() first changes the text: digits of any
 * script become ASCII, dashes become "-", runs of spaces collapse and direction marks are dropped.
 * Three patterns are then tried in order: month then year as numbers, year then month joined by a
 * dash, and a month name followed by a four-digit year. A name is compared, ignoring case and a
 * final point, with the locale's short and long month names, both as a date writes them and
 * standing alone. Checked() refuses months outside 1 to 12 and years below 1.
 */
#include "MonthYearText.h"

#include <QRegularExpression>

namespace fendrel {

namespace {

bool IsDirectionMark(char32_t c) { return c == U'\u061C' || c == U'\u200E' || c == U'\u200F'; }

bool IsDash(char32_t c)
{
    return c == U'-' || c == U'\u2010' || c == U'\u2011' || c == U'\u2013' || c == U'\u2212';
}

// The text with ASCII digits, one plain space for any run of spaces, "-" for any dash and
// without direction marks.
QString Plain(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (const uint codePoint : text.toUcs4()) {
        const auto c = static_cast<char32_t>(codePoint);
        if (QChar::isDigit(c))
            plain += QChar(u'0' + QChar::digitValue(c));
        else if (IsDash(c))
            plain += u'-';
        else if (QChar::isSpace(c))
            plain += u' ';
        else if (!IsDirectionMark(c))
            plain += QString::fromUcs4(&c, 1);
    }
    // simplified() trims both ends and collapses inner whitespace, so "  3   2030 " becomes "3
    // 2030".
    return plain.simplified();
}

QString WithoutFinalPoint(QString name)
{
    name = Plain(name);
    // Both sides drop a final ".", so "mär." and "Mär" compare equal.
    if (name.endsWith(u'.'))
        name.chop(1);
    return name.trimmed();
}

// The month whose name (any of the locale's four forms) is `name`; 0 for none.
int MonthNamed(const QString& name, const QLocale& locale)
{
    const QString wanted = WithoutFinalPoint(name);
    if (wanted.isEmpty())
        return 0;
    for (int month = 1; month <= 12; ++month) {
        for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
            for (const QString& known :
                 {locale.monthName(month, format), locale.standaloneMonthName(month, format)})
                if (WithoutFinalPoint(known).compare(wanted, Qt::CaseInsensitive) == 0)
                    return month;
        }
    }
    return 0;
}

std::optional<TypedMonth> Checked(int year, int month)
{
    if (year < 1 || month < 1 || month > 12)
        return std::nullopt;
    return TypedMonth {year, month};
}

} // namespace

std::optional<TypedMonth> ParseMonthYear(const QString& text, const QLocale& locale)
{
    const QString plain = Plain(text);
    // Matches "03/2030", "3 . 2030" and "3 2030"; the year always has exactly four digits.
    static const QRegularExpression monthFirst(QStringLiteral("^([0-9]{1,2})(?: ?[/.] ?| )([0-9]{4})$"));
    static const QRegularExpression yearFirst(QStringLiteral("^([0-9]{4}) ?- ?([0-9]{1,2})$"));
    // The name must hold a character that is neither a digit nor a space, so the numeric forms
    // never reach it; "Mar 2030" gives "Mar" and "2030".
    static const QRegularExpression named(QStringLiteral("^(.*[^ 0-9].*?) ?([0-9]{4})$"));
    if (const QRegularExpressionMatch m = monthFirst.match(plain); m.hasMatch())
        return Checked(m.captured(2).toInt(), m.captured(1).toInt());
    if (const QRegularExpressionMatch m = yearFirst.match(plain); m.hasMatch())
        return Checked(m.captured(1).toInt(), m.captured(2).toInt());
    if (const QRegularExpressionMatch m = named.match(plain); m.hasMatch()) {
        if (const int month = MonthNamed(m.captured(1), locale))
            return Checked(m.captured(2).toInt(), month);
    }
    return std::nullopt;
}

} // namespace fendrel
