/*
 * A tab widget that uses a FlatTabBar of the given height, with its tabs at the bottom, in
 * document mode.
 */
#include "PageControl.h"

#include "FlatTabBar.h"

namespace fendrel {

PageControl::PageControl(int tabHeight, QWidget* parent)
    : QTabWidget(parent)
    , tabs_(new FlatTabBar(tabHeight, this))
{
    setTabBar(tabs_);
    setTabPosition(QTabWidget::South);
    setDocumentMode(true);
}

} // namespace fendrel
