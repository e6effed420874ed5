/*
 * Implements a double-valued spin edit on top of LimitedSpinEdit by supplying its parsing, display
 * and while-typing hooks, all working through ASCII text with "." as the separator.
 */
#include "DecimalSpinEdit.h"

#include "NumberText.h"

#include <QLocale>

namespace fendrel {

DecimalSpinEdit::DecimalSpinEdit(QWidget* parent)
    : LimitedSpinEdit(parent)
{
    setDecimals(kDecimals);
    showValue();
}

void DecimalSpinEdit::setDecimals(int decimals)
{
    // Capture groups are the sign, the whole digits, and up to `decimals` fraction digits after
    // ".".
    pattern_.setPattern(QStringLiteral("^(-?)([0-9]*)(?:\\.([0-9]{0,%1}))?$").arg(decimals));
}

QString DecimalSpinEdit::FormatDecimal(double value, const QString& decimalSeparator)
{
    // Trims fixed-point text. 6.5 gives "6.50000000", then "6.5"; 7 gives "7.00000000", then "7".
    // A tiny negative such as -0.000000001 rounds to "-0.00000000", ends as "-0" and is shown as
    // "0".
    QString text = QString::number(value, 'f', kDecimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), decimalSeparator);
}

std::optional<double> DecimalSpinEdit::parseText(const QString& text) const
{
    // Digits with at most one separator (".", "," or the regional one) and no more decimals than
    // the field takes; a lone separator is not a number yet.
    const QRegularExpressionMatch match = pattern_.match(AsciiNumber(text, locale()));
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    const QString plain = match.captured(1) + (whole.isEmpty() ? QStringLiteral("0") : whole)
        + QLatin1Char('.') + (fraction.isEmpty() ? QStringLiteral("0") : fraction);
    bool ok = false;
    const double number = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

QString DecimalSpinEdit::shownWhileTyping(const QString& text) const
{
    return RegionalTyping(text, locale(), QStringLiteral(".,\u066B"));
}

QString DecimalSpinEdit::formatValue(double value) const
{
    return RegionalNumber(FormatDecimal(value, QStringLiteral(".")), locale());
}

} // namespace fendrel
