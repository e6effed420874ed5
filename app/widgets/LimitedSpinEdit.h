#pragma once

#include "ValidatingSpinBox.h"

#include <optional>

namespace fendrel {

// A spin edit that keeps its value within limits:
// - a keystroke that would make the text a number outside the limits is refused, so the
//   text stays at the last valid value;
// - a value set by the spin buttons, the arrow keys or the program is brought to the nearer limit;
// - leaving the control re-reads its text and brings it into the limits the same way;
// - an empty text or a lone minus sign leaves the value as it was; the field is then invalid
//   (red frame, hint) until it holds a number or is left.
// Page Up and Page Down move by the large step.
class LimitedSpinEdit : public ValidatingSpinBox {
    Q_OBJECT
public:
    explicit LimitedSpinEdit(QWidget* parent = nullptr);

    void setLimits(double minimum, double maximum);
    void setSteps(double step, double largeStep);

    double numericValue() const { return value_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    double stepSize() const { return step_; }
    // Clamps to the limits, rewrites the text and raises changed() when the value moved.
    void setNumericValue(double value);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

signals:
    void changed();

protected:
    // The number the text stands for; empty when it is not a complete number.
    virtual std::optional<double> parseText(const QString& text) const = 0;
    virtual QString formatValue(double value) const = 0;
    // The text as the field shows it while typing: the regional digits, and in a subclass
    // e.g. "." turned into the regional separator. One character for one.
    virtual QString shownWhileTyping(const QString& text) const;
    // Called by the subclass constructor once its formatting is available.
    void showValue();

    StepEnabled stepEnabled() const override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void textEdited(const QString& text);
    static bool isPending(const QString& text);

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 0;
    double step_ = 1;
    double largeStep_ = 10;
};

} // namespace fendrel
