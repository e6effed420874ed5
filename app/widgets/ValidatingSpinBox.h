#pragma once

#include <QAbstractSpinBox>

namespace fendrel {

// A spin box whose text may stand for no value (an emptied rate, a date not yet typed in
// full). The field then keeps its last value, frames itself in red, and tells a screen reader
// that its entry is invalid, with the hint as its description; invalidChanged() lets the
// panel show the hint beside it. A value that only the other inputs make wrong (costs that
// leave nothing financed) is refused the same way with a reason of its own (setRefusal).
class ValidatingSpinBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit ValidatingSpinBox(QWidget* parent = nullptr);

    bool isInvalid() const { return invalid_ || !refusal_.isEmpty(); }
    // A short sentence saying what the field wants ("Enter a rate"), or while only refused,
    // why its value is refused.
    QString hint() const { return invalid_ || refusal_.isEmpty() ? hint_ : refusal_; }
    void setHint(const QString& hint);
    // An empty reason ends the refusal.
    void setRefusal(const QString& reason);
    // The line edit inside, for the accessible interface's text.
    QLineEdit* editor() const { return lineEdit(); }

signals:
    void invalidChanged(bool invalid);

protected:
    void setInvalid(bool invalid);

private:
    // The red frame while invalid, in the current look's colour.
    void showFrame();
    // Frame, tooltip, a screen reader's events and invalidChanged() after a change.
    void tell(bool wasInvalid, const QString& oldHint);

    bool invalid_ = false; // the text stands for no value
    QString hint_;
    QString refusal_;
};

} // namespace fendrel
