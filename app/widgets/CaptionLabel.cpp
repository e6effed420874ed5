/*
 * Builds a right-aligned, vertically centred caption label named `name`, owned by `parent`, with
 * `buddy` as its buddy.
 */
#include "CaptionLabel.h"

#include <QLabel>

namespace fendrel {

QLabel* CaptionLabel(const QString& text, const QString& name, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

} // namespace fendrel
