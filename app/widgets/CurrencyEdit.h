#pragma once

#include <QLineEdit>

#include <cstdint>

class QLabel;
class QToolButton;

namespace fendrel {

class AmountValidator;
class PocketCalculator;

// The amount edit: a fixed-point currency value with four decimals (a count of
// ten-thousandths), never negative. It shows and takes the regional digits (ASCII digits are
// taken too), the regional decimal separator and "." (see AsciiAmount: where "." groups
// digits, only a "." not followed by exactly three digits starts the fraction) and the
// regional number of fraction digits; leaving it writes the amount in the regional form.
// The regional currency symbol stands right of the number. The calculator button at the right edge and Alt+Down drop down a
// pocket calculator whose result becomes the amount.
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);

    std::int64_t value() const { return value_; }
    void setValue(std::int64_t tenThousandths);

    QString currencySymbol() const;
    // Fourteen whole digits keep every amount well within the 64-bit count of ten-thousandths.
    static constexpr int kMaxWholeDigits = 14;

    void showCalculator();
    PocketCalculator* calculator() const { return calculator_; }
    void setCalculatorFonts(const QFont& keysFont, const QString& serviceFamily);

    QString formatValue(std::int64_t tenThousandths) const;

    // A value that the other inputs make wrong (lender fees that leave nothing financed):
    // the field frames itself in red and tells a screen reader that its entry is invalid,
    // with the reason as its description. An empty reason ends the refusal.
    void setRefusal(const QString& reason);
    bool isInvalid() const { return !refusal_.isEmpty(); }
    QString refusal() const { return refusal_; }

signals:
    void changed();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void textEdited(const QString& text);
    void calculatorAccepted(double result);
    std::int64_t parse(const QString& text) const;
    void placeAdornments();
    void applyLocale();
    void showFrame();

    std::int64_t value_ = 0;
    int fractionDigits_ = 2;
    AmountValidator* validator_ = nullptr;
    QLabel* symbol_ = nullptr;
    QToolButton* button_ = nullptr;
    PocketCalculator* calculator_ = nullptr;
    QString refusal_;
};

} // namespace fendrel
