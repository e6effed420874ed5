#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace fendrel {

class CurrencyEdit;
class ValidatingSpinBox;

// What a screen reader gets from an input field: its name, its text as value, a spin
// field's number with its range and step, the invalid state with the field's hint as the
// description, and the text of the line edit inside (caret, selection, editing), which Qt
// keeps out of the tree.
// A date field is an editable text whose value is its text ("Mar 2030"); so is an amount
// field, which takes this interface for its invalid state.
class InputAccessible : public QAccessibleWidget,
                        public QAccessibleValueInterface,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit InputAccessible(ValidatingSpinBox* field);
    explicit InputAccessible(CurrencyEdit* field);

    // Installs the factory once; the fields call it when they are made.
    static void Install();
    // Tells a screen reader that `field`'s description (its hint) changed, and its invalid
    // state too when `invalidChanged`.
    static void NotifyHintChanged(QObject* field, bool invalidChanged);

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    bool isInvalid() const;
    QString hint() const;
    QLineEdit* editor() const;
};

} // namespace fendrel
