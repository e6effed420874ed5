/*
 * Keeps a spin box's invalid state, hint and refusal reason in step with its red frame, tooltip,
 * screen-reader events and invalidChanged(). Each setter records the validity and hint it had
 * before the change, then tell() compares them and acts only on what changed.
 */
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
    // The frame colour comes from the current look, so the frame is redrawn whenever the look
    // changes.
    colours::Follow(this, [this](const colours::Look&) { showFrame(); });
}

void ValidatingSpinBox::showFrame()
{
    setStyleSheet(
        isInvalid()
            ? QStringLiteral("QAbstractSpinBox { border: 2px solid %1; }").arg(colours::InvalidInput().name())
            : QString());
}

void ValidatingSpinBox::setHint(const QString& hint)
{
    const QString oldHint = this->hint();
    hint_ = hint;
    tell(isInvalid(), oldHint);
}

void ValidatingSpinBox::setInvalid(bool invalid)
{
    const bool wasInvalid = isInvalid();
    const QString oldHint = hint();
    invalid_ = invalid;
    tell(wasInvalid, oldHint);
}

void ValidatingSpinBox::setRefusal(const QString& reason)
{
    const bool wasInvalid = isInvalid();
    const QString oldHint = hint();
    refusal_ = reason;
    tell(wasInvalid, oldHint);
}

void ValidatingSpinBox::tell(bool wasInvalid, const QString& oldHint)
{
    const bool invalid = isInvalid();
    // There is nothing to tell when validity is unchanged and, if invalid, the hint is the same. A
    // hint changed while the field is valid stays silent until the field turns invalid.
    if (invalid == wasInvalid && (!invalid || hint() == oldHint))
        return;
    setToolTip(invalid ? hint() : QString());
    if (invalid != wasInvalid)
        showFrame();
    // The second argument says whether the validity itself flipped rather than only the hint.
    InputAccessible::NotifyHintChanged(this, invalid != wasInvalid);
    if (invalid != wasInvalid)
        emit invalidChanged(invalid);
}

} // namespace fendrel
