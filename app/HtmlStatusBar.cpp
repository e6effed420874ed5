#include "HtmlStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace fendrel {

HtmlStatusBar::HtmlStatusBar(const std::vector<PanelSpec>& panels, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto& spec : panels) {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::RichText);
        label->setAlignment(spec.alignment | Qt::AlignVCenter);
        label->setFixedWidth(spec.width);
        label->setVisible(spec.visible);
        layout->addWidget(label);
        panels_.push_back(label);
    }
    layout->addStretch(1);
}

QString HtmlStatusBar::panelText(int index) const
{
    return panel(index)->text();
}

void HtmlStatusBar::setPanelText(int index, const QString& html)
{
    panel(index)->setText(html);
}

void HtmlStatusBar::setPanelWidth(int index, int width)
{
    panel(index)->setFixedWidth(width);
}

} // namespace fendrel
