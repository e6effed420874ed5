/*
 * Keeps a double value between minimum_ and maximum_ in a spin box whose subclass supplies
 * parseText() and formatValue(). Each keystroke passes validate(), which refuses a complete number
 * outside the limits. textEdited() then reads the number into value_ without rewriting the text.
 * Buttons, arrow keys, Page keys and setNumericValue() clamp the value and rewrite the text.
 * Leaving the field re-reads the text the same way. An empty text or a lone "-" is pending: value_
 * stays and the field shows invalid until a number arrives or the field is left.
 */
#include "LimitedSpinEdit.h"

#include "NumberText.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace fendrel {

LimitedSpinEdit::LimitedSpinEdit(QWidget* parent)
    : ValidatingSpinBox(parent)
{
    setKeyboardTracking(true);
    // When editing ends on text that validate() does not accept, Qt puts back the text that
    // fixup() gives, which is the current value.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    connect(lineEdit(), &QLineEdit::textEdited, this, &LimitedSpinEdit::textEdited);
}

void LimitedSpinEdit::setLimits(double minimum, double maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    // Re-clamps the held value, so a value of 15 under new limits 0 to 10 becomes 10 and raises
    // changed().
    setNumericValue(value_);
}

void LimitedSpinEdit::setSteps(double step, double largeStep)
{
    step_ = step;
    largeStep_ = largeStep;
}

void LimitedSpinEdit::setNumericValue(double value)
{
    const double clamped = std::clamp(value, minimum_, maximum_);
    // Compared before assigning, so changed() and the accessibility event fire only when the value
    // really moved; the text is rewritten in either case.
    const bool moved = clamped != value_;
    value_ = clamped;
    showValue();
    if (!moved)
        return;
    QAccessibleValueChangeEvent valueChanged(this, value_);
    QAccessible::updateAccessibility(&valueChanged);
    emit changed();
}

void LimitedSpinEdit::showValue()
{
    const QString text = formatValue(value_);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
    setInvalid(false);
}

void LimitedSpinEdit::stepBy(int steps)
{
    // steps may be negative: value 3, step 0.5 and steps -2 ask for 2, which is then clamped.
    setNumericValue(value_ + steps * step_);
    selectAll();
}

bool LimitedSpinEdit::isPending(const QString& text) { return text.isEmpty() || text == QLatin1String("-"); }

QValidator::State LimitedSpinEdit::validate(QString& input, int&) const
{
    if (isPending(input))
        return QValidator::Intermediate;
    const std::optional<double> number = parseText(input);
    if (!number || *number < minimum_ || *number > maximum_)
        return QValidator::Invalid;
    return QValidator::Acceptable;
}

void LimitedSpinEdit::fixup(QString& input) const { input = formatValue(value_); }

QString LimitedSpinEdit::shownWhileTyping(const QString& text) const
{
    return RegionalTyping(text, locale(), QString());
}

void LimitedSpinEdit::textEdited(const QString& typed)
{
    // A pending text marks the field invalid but does not touch value_.
    setInvalid(isPending(typed));
    const QString text = shownWhileTyping(typed);
    if (text != typed) {
        // shownWhileTyping() swaps characters one for one, so the old cursor position still points
        // at the same place in the new text.
        const int cursor = lineEdit()->cursorPosition();
        lineEdit()->setText(text);
        lineEdit()->setCursorPosition(cursor);
    }
    const std::optional<double> number = parseText(text);
    if (!number || *number == value_)
        return;
    // Unlike setNumericValue(), the text is left as typed so the user's editing is not disturbed.
    value_ = std::clamp(*number, minimum_, maximum_);
    emit changed();
}

QAbstractSpinBox::StepEnabled LimitedSpinEdit::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    // A step button is enabled only while the value has room to move that way.
    if (value_ < maximum_)
        enabled |= StepUpEnabled;
    if (value_ > minimum_)
        enabled |= StepDownEnabled;
    return enabled;
}

void LimitedSpinEdit::changeEvent(QEvent* event)
{
    ValidatingSpinBox::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        showValue();
}

void LimitedSpinEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        setNumericValue(value_ + (event->key() == Qt::Key_PageUp ? largeStep_ : -largeStep_));
        selectAll();
        event->accept();
        return;
    }
    ValidatingSpinBox::keyPressEvent(event);
}

void LimitedSpinEdit::focusOutEvent(QFocusEvent* event)
{
    // A readable number goes through setNumericValue(), which clamps and reformats; pending or
    // unreadable text is replaced by the held value's text.
    const std::optional<double> number = parseText(lineEdit()->text());
    if (number)
        setNumericValue(*number);
    else
        showValue();
    setInvalid(false);
    ValidatingSpinBox::focusOutEvent(event);
}

} // namespace fendrel
