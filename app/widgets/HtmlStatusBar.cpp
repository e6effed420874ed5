/*
 * Builds a row of rich-text labels, one per PanelLayout in the vector's order, each of fixed
 * width; a trailing stretch takes the spare width so the panels keep theirs. Accessors go through
 * panel(), whose at() throws std::out_of_range for a bad index.
 */
#include "HtmlStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace fendrel {

HtmlStatusBar::HtmlStatusBar(const std::vector<PanelLayout>& panels, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto& panel : panels) {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::RichText);
        // Vertical centring is added to the panel's horizontal alignment.
        label->setAlignment(panel.alignment | Qt::AlignVCenter);
        label->setFixedWidth(panel.width);
        label->setVisible(panel.visible);
        layout->addWidget(label);
        panels_.push_back(label);
    }
    layout->addStretch(1);
}

QString HtmlStatusBar::panelText(int index) const { return panel(index)->text(); }

void HtmlStatusBar::setPanelText(int index, const QString& html) { panel(index)->setText(html); }

void HtmlStatusBar::setPanelWidth(int index, int width) { panel(index)->setFixedWidth(width); }

} // namespace fendrel
