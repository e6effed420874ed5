#pragma once

#include "LimitedSpinEdit.h"

namespace fendrel {

// A spin edit holding a whole number, shown in the regional digits without grouping.
class WholeSpinEdit : public LimitedSpinEdit {
    Q_OBJECT
public:
    explicit WholeSpinEdit(QWidget* parent = nullptr);

    int value() const { return static_cast<int>(numericValue()); }
    void setValue(int value) { setNumericValue(value); }

protected:
    std::optional<double> parseText(const QString& text) const override;
    QString formatValue(double value) const override;
};

} // namespace fendrel
