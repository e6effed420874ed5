#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace fendrel {

// The right-aligned caption of an input in a grid of fields, its buddy the input, so that
// its mnemonic moves the focus there and a screen reader names the input by it.
QLabel* CaptionLabel(const QString& text, const QString& name, QWidget* buddy, QWidget* parent);

} // namespace fendrel
