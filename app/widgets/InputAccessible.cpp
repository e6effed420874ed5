/*
 * Gives ValidatingSpinBox and CurrencyEdit fields one accessible interface, built by a factory
 * that Install registers once. Text, caret, selection and editing calls go to the line edit found
 * by editor(), the spin field's editor or the currency edit itself, so every offset is a position
 * in that line edit's text. Value, range and step exist only for a LimitedSpinEdit; other fields
 * return null variants and refuse the value interface. State and description are computed on each
 * query, and NotifyHintChanged is what announces their change to a screen reader.
 */
#include "InputAccessible.h"

#include "CurrencyEdit.h"
#include "LimitedSpinEdit.h"
#include "ValidatingSpinBox.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace fendrel {

namespace {

// The class name is ignored: the object's type decides, and a ValidatingSpinBox is tried first.
QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* field = qobject_cast<ValidatingSpinBox*>(object))
        return new InputAccessible(field);
    if (auto* field = qobject_cast<CurrencyEdit*>(object))
        return new InputAccessible(field);
    return nullptr;
}

} // namespace

// The SpinBox role only for a LimitedSpinEdit; any other validating field, such as a date field,
// is editable text.
InputAccessible::InputAccessible(ValidatingSpinBox* field)
    : QAccessibleWidget(
        field, qobject_cast<LimitedSpinEdit*>(field) ? QAccessible::SpinBox : QAccessible::EditableText)
{ }

InputAccessible::InputAccessible(CurrencyEdit* field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{ }

QLineEdit* InputAccessible::editor() const
{
    if (const auto* spin = qobject_cast<const ValidatingSpinBox*>(widget()))
        return spin->editor();
    // The cast holds because the factory builds this interface only for the two field types.
    return static_cast<CurrencyEdit*>(widget());
}

void InputAccessible::Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void InputAccessible::NotifyHintChanged(QObject* field, bool invalidChanged)
{
    if (invalidChanged) {
        // Only the invalid bit is flagged as changed; the reader then asks state() for its new
        // value.
        QAccessible::State changed;
        changed.invalid = true;
        QAccessibleStateChangeEvent state(field, changed);
        QAccessible::updateAccessibility(&state);
    }
    // Sent every time, since the hint text can change while the field stays invalid.
    QAccessibleEvent described(field, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

bool InputAccessible::isInvalid() const
{
    if (const auto* spin = qobject_cast<const ValidatingSpinBox*>(widget()))
        return spin->isInvalid();
    return static_cast<const CurrencyEdit*>(widget())->isInvalid();
}

QString InputAccessible::hint() const
{
    if (const auto* spin = qobject_cast<const ValidatingSpinBox*>(widget()))
        return spin->hint();
    return static_cast<const CurrencyEdit*>(widget())->refusal();
}

QString InputAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value) {
        if (const auto* spin = qobject_cast<const ValidatingSpinBox*>(widget()))
            return spin->text();
        return editor()->text();
    }
    // The hint is the description only while the field is invalid; otherwise the widget's default
    // description is used.
    if (kind == QAccessible::Description && isInvalid())
        return hint();
    return QAccessibleWidget::text(kind);
}

QAccessible::State InputAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Editable follows the line edit's read-only flag, not the field's.
    state.editable = !editor()->isReadOnly();
    state.selectableText = true;
    state.invalid = isInvalid();
    return state;
}

void* InputAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface && qobject_cast<LimitedSpinEdit*>(widget()))
        return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void InputAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // A line edit holds at most one selection, so only index 0 is answered; any other index
    // reports 0 to 0.
    if (selectionIndex != 0 || !editor()->hasSelectedText())
        return;
    *startOffset = editor()->selectionStart();
    *endOffset = editor()->selectionEnd();
}

int InputAccessible::selectionCount() const { return editor()->hasSelectedText() ? 1 : 0; }

void InputAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void InputAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        editor()->deselect();
}

void InputAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The length is end minus start: (2, 5) selects three characters from offset 2.
    if (selectionIndex == 0)
        editor()->setSelection(startOffset, endOffset - startOffset);
}

int InputAccessible::cursorPosition() const { return editor()->cursorPosition(); }

void InputAccessible::setCursorPosition(int position) { editor()->setCursorPosition(position); }

QString InputAccessible::text(int startOffset, int endOffset) const
{
    return editor()->text().mid(startOffset, endOffset - startOffset);
}

int InputAccessible::characterCount() const { return static_cast<int>(editor()->text().size()); }

// Measured from the start of the text: near enough for a magnifier to follow the caret.
QRect InputAccessible::characterRect(int offset) const
{
    const QString text = editor()->text();
    // Also empty for offset equal to the length, the caret after the last character.
    if (offset < 0 || offset >= text.size())
        return {};
    const QFontMetrics metrics(editor()->font());
    const QRect area = editor()->contentsRect().marginsRemoved(editor()->textMargins());
    // The character's left edge is the advance of the text before it: for offset 3 in "12345", the
    // width of "123".
    const int left = metrics.horizontalAdvance(text.left(offset));
    const QRect local(area.left() + left, area.top(), metrics.horizontalAdvance(text.at(offset)),
                      area.height());
    return QRect(editor()->mapToGlobal(local.topLeft()), local.size());
}

int InputAccessible::offsetAtPoint(const QPoint& point) const
{
    return editor()->cursorPositionAt(editor()->mapFromGlobal(point));
}

// Moving the caret makes the line edit scroll it into view; the end index is not used.
void InputAccessible::scrollToSubstring(int startIndex, int) { editor()->setCursorPosition(startIndex); }

QString InputAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = offset;
    return {};
}

// Through the line edit's own editing, so that the field reads the new text as typed.
void InputAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, {}); }

// An insertion is a replacement of the empty range at the offset: insertText(2, "x") becomes
// replaceText(2, 2, "x").
void InputAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void InputAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    // An empty range with no new text changes nothing and is skipped.
    if (startOffset >= endOffset && text.isEmpty())
        return;
    editor()->setSelection(startOffset, endOffset - startOffset);
    if (text.isEmpty())
        editor()->del();
    else
        editor()->insert(text);
}

QVariant InputAccessible::currentValue() const
{
    const auto* spin = qobject_cast<LimitedSpinEdit*>(widget());
    return spin ? QVariant(spin->numericValue()) : QVariant();
}

void InputAccessible::setCurrentValue(const QVariant& value)
{
    // A value that does not convert to a number becomes 0.
    if (auto* spin = qobject_cast<LimitedSpinEdit*>(widget()))
        spin->setNumericValue(value.toDouble());
}

QVariant InputAccessible::maximumValue() const
{
    const auto* spin = qobject_cast<LimitedSpinEdit*>(widget());
    return spin ? QVariant(spin->maximum()) : QVariant();
}

QVariant InputAccessible::minimumValue() const
{
    const auto* spin = qobject_cast<LimitedSpinEdit*>(widget());
    return spin ? QVariant(spin->minimum()) : QVariant();
}

QVariant InputAccessible::minimumStepSize() const
{
    const auto* spin = qobject_cast<LimitedSpinEdit*>(widget());
    return spin ? QVariant(spin->stepSize()) : QVariant();
}

} // namespace fendrel
