/*
 * Converts number text between what a user types in a locale and plain ASCII. AsciiNumber() is
 * lenient and keeps characters it does not know. AsciiAmount() returns nothing when it meets
 * anything other than digits, direction marks, one decimal point, or the "." group marks of
 * locales that group with ".". Going the other way, RegionalNumber() and RegionalTyping() write
 * digits in the locale's digit system. RegionalTyping() keeps one character for one, so a cursor
 * position in the text stays valid.
 */
#include "NumberText.h"

namespace fendrel {

namespace {

// The marks a right-to-left locale puts before its minus sign.
bool IsDirectionMark(char32_t c) { return c == U'\u061C' || c == U'\u200E' || c == U'\u200F'; }

// The locale's digit `value` (0-9); every decimal digit system of Unicode runs from zero to
// nine in consecutive code points.
QString LocaleDigit(const QLocale& locale, int value)
{
    // A zero digit outside the Basic Multilingual Plane takes two UTF-16 units, so it is read as a
    // code point; an empty result falls back to "0".
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    const char32_t digit =
        (zero.isEmpty() ? U'0' : static_cast<char32_t>(zero.front())) + static_cast<char32_t>(value);
    return QString::fromUcs4(&digit, 1);
}

} // namespace

QString AsciiNumber(const QString& text, const QLocale& locale)
{
    const QString decimal = locale.decimalPoint();
    const QString minus = locale.negativeSign();
    QString ascii;
    ascii.reserve(text.size());
    for (const uint codePoint : text.toUcs4()) {
        const auto c = static_cast<char32_t>(codePoint);
        const QString one = QString::fromUcs4(&c, 1);
        if (QChar::isDigit(c))
            ascii += QChar(u'0' + QChar::digitValue(c));
        else if (c == U'.' || c == U',' || c == U'\u066B' || one == decimal)
            ascii += u'.';
        else if (c == U'-' || c == U'\u2212' || one == minus)
            ascii += u'-';
        else if (!IsDirectionMark(c))
            ascii += one;
    }
    return ascii;
}

std::optional<QString> AsciiAmount(const QString& text, const QLocale& locale)
{
    const QString decimal = locale.decimalPoint();
    // Only locales that group digits with "." get the group-mark handling below.
    const bool pointGroups = locale.groupSeparator() == QLatin1String(".");
    const QList<uint> codePoints = text.toUcs4();
    const auto digitAt = [&codePoints](qsizetype i) {
        return i < codePoints.size() && QChar::isDigit(static_cast<char32_t>(codePoints[i]));
    };
    QString ascii;
    bool inFraction = false;
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        const auto c = static_cast<char32_t>(codePoints[i]);
        if (QChar::isDigit(c)) {
            ascii += QChar(u'0' + QChar::digitValue(c));
            continue;
        }
        if (IsDirectionMark(c))
            continue;
        // In "1.500" the "." is followed by exactly three digits and then none, so it is skipped
        // and the result is "1500"; in "250000.50" only two digits follow, so the "." starts the
        // fraction.
        const bool groups = pointGroups && c == U'.' && !inFraction && digitAt(i + 1) && digitAt(i + 2)
            && digitAt(i + 3) && !digitAt(i + 4);
        if (groups)
            continue;
        // Once in the fraction, a second separator falls through to nothing, as do signs, spaces
        // and letters: "1.2.3" is refused.
        if ((c == U'.' || QString::fromUcs4(&c, 1) == decimal) && !inFraction) {
            inFraction = true;
            ascii += u'.';
            continue;
        }
        return std::nullopt;
    }
    // An empty text gives an empty string, not nothing.
    return ascii;
}

QString RegionalNumber(const QString& ascii, const QLocale& locale)
{
    QString text;
    text.reserve(ascii.size() + 2);
    for (const QChar c : ascii) {
        if (c >= u'0' && c <= u'9')
            text += LocaleDigit(locale, c.unicode() - u'0');
        else if (c == u'.')
            text += locale.decimalPoint();
        else if (c == u'-')
            text += locale.negativeSign();
        else
            text += c;
    }
    return text;
}

QString RegionalTyping(const QString& text, const QLocale& locale, const QString& separators)
{
    const QString decimal = locale.decimalPoint();
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const QString digit = c.isDigit() ? LocaleDigit(locale, c.digitValue()) : QString();
        // A digit outside the Basic Multilingual Plane takes two UTF-16 units; the typed character
        // is then kept, so the length still matches one for one.
        if (digit.size() == 1)
            shown += digit;
        else if (separators.contains(c) && decimal.size() == 1)
            shown += decimal;
        else
            shown += c;
    }
    return shown;
}

} // namespace fendrel
