#include "DesignColours.h"

namespace fendrel::colours {

QPalette DesignedPalette()
{
    QPalette palette(QColor(240, 240, 240), Cream());
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, Cream());
        palette.setColor(group, QPalette::WindowText, Text());
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::AlternateBase, MoneyGreen());
        palette.setColor(group, QPalette::Text, Text());
        palette.setColor(group, QPalette::Button, QColor(240, 240, 240));
        palette.setColor(group, QPalette::ButtonText, Text());
        palette.setColor(group, QPalette::BrightText, Qt::white);
        palette.setColor(group, QPalette::Highlight, Selection());
        palette.setColor(group, QPalette::HighlightedText, SelectedText());
        palette.setColor(group, QPalette::Link, Link());
        palette.setColor(group, QPalette::LinkVisited, Link());
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        palette.setColor(group, QPalette::ToolTipText, Text());
        palette.setColor(group, QPalette::PlaceholderText, QColor(96, 96, 96));
    }
    // Disabled text stays readable on the light areas (4.6:1 on cream).
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(112, 112, 112));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(112, 112, 112));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(112, 112, 112));
    palette.setColor(QPalette::Disabled, QPalette::Window, Cream());
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(240, 240, 240));
    return palette;
}

} // namespace fendrel::colours
