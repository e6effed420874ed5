#include "WholeSpinEdit.h"

#include "NumberText.h"

#include <QRegularExpression>

namespace fendrel {

WholeSpinEdit::WholeSpinEdit(QWidget* parent)
    : LimitedSpinEdit(parent)
{
    showValue();
}

std::optional<double> WholeSpinEdit::parseText(const QString& text) const
{
    // Nine digits at most keep the number exact and far beyond any limit.
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]{1,9}$"));
    const QString ascii = AsciiNumber(text, locale());
    if (!pattern.match(ascii).hasMatch())
        return std::nullopt;
    return ascii.toDouble();
}

QString WholeSpinEdit::formatValue(double value) const
{
    return RegionalNumber(QString::number(static_cast<long long>(value)), locale());
}

} // namespace fendrel
