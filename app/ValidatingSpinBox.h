#pragma once

#include <QAbstractSpinBox>

namespace fendrel {

// A spin box whose text may stand for no value (an emptied rate, a date not yet typed in
// full). The field then keeps its last value, frames itself in red, and tells a screen reader
// that its entry is invalid, with the hint as its description; invalidChanged() lets the
// panel show the hint beside it.
class ValidatingSpinBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit ValidatingSpinBox(QWidget* parent = nullptr);

    bool isInvalid() const { return invalid_; }
    // A short sentence saying what the field wants ("Enter a rate").
    QString hint() const { return hint_; }
    void setHint(const QString& hint);
    // The line edit inside, for the accessible interface's text.
    QLineEdit* editor() const { return lineEdit(); }

signals:
    void invalidChanged(bool invalid);

protected:
    void setInvalid(bool invalid);

private:
    // The red frame while invalid, in the current look's colour.
    void showFrame();

    bool invalid_ = false;
    QString hint_;
};

} // namespace fendrel
