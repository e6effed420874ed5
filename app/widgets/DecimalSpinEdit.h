#pragma once

#include "LimitedSpinEdit.h"

#include <QRegularExpression>

namespace fendrel {

// A spin edit holding a double. Its text is the value in fixed notation with eight decimals
// in the regional digits and decimal separator, without trailing zeros and without a bare
// separator (6.5, 1.25, 0.5, 7; ٦٫٥ in Egypt).
class DecimalSpinEdit : public LimitedSpinEdit {
    Q_OBJECT
public:
    explicit DecimalSpinEdit(QWidget* parent = nullptr);

    double value() const { return numericValue(); }
    void setValue(double value) { setNumericValue(value); }

    static constexpr int kDecimals = 8;
    // A text with more decimals than this is refused as it is typed (points take three).
    void setDecimals(int decimals);
    static QString FormatDecimal(double value, const QString& decimalSeparator);

protected:
    std::optional<double> parseText(const QString& text) const override;
    QString formatValue(double value) const override;
    QString shownWhileTyping(const QString& text) const override;

private:
    QRegularExpression pattern_;
};

} // namespace fendrel
