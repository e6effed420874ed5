#include "ValidatingSpinBox.h"

#include "DesignColours.h"
#include "InputAccessible.h"

#include <QAccessible>

namespace fendrel {

ValidatingSpinBox::ValidatingSpinBox(QWidget* parent)
    : QAbstractSpinBox(parent)
    , hint_(tr("Enter a value"))
{
    InputAccessible::Install();
    colours::Follow(this, [this](const colours::Look&) { showFrame(); });
}

void ValidatingSpinBox::showFrame()
{
    setStyleSheet(
        invalid_
            ? QStringLiteral("QAbstractSpinBox { border: 2px solid %1; }").arg(colours::InvalidInput().name())
            : QString());
}

void ValidatingSpinBox::setHint(const QString& hint)
{
    hint_ = hint;
    if (invalid_) {
        setToolTip(hint_);
        QAccessibleEvent described(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
    }
}

void ValidatingSpinBox::setInvalid(bool invalid)
{
    if (invalid == invalid_)
        return;
    invalid_ = invalid;
    showFrame();
    setToolTip(invalid ? hint_ : QString());
    QAccessible::State changed;
    changed.invalid = true;
    QAccessibleStateChangeEvent state(this, changed);
    QAccessible::updateAccessibility(&state);
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    emit invalidChanged(invalid);
}

} // namespace fendrel
