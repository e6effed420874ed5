#pragma once

#include <QTabWidget>

namespace fendrel {

class FlatTabBar;

// A page control with flat tabs at the bottom on a cream page background.
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    PageControl(int tabHeight, QWidget* parent = nullptr);

    FlatTabBar* flatTabBar() const { return tabs_; }

private:
    FlatTabBar* tabs_;
};

} // namespace fendrel
