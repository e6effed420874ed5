#pragma once

#include <QTabBar>

#include <functional>

namespace fendrel {

// Flat tabs: the active one cream with its caption in bold, the others white, sky-blue
// borders. A tab's size comes from the measure handler when one is set, otherwise from its
// caption in the font it is drawn with.
class FlatTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit FlatTabBar(int tabHeight, QWidget* parent = nullptr);

    using MeasureTab = std::function<QSize(int index)>;
    // Set before tabs are added; the bar caches the sizes of existing tabs.
    void setMeasureTab(MeasureTab measure);

    QFont activeFont() const;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    int tabHeight_;
    MeasureTab measure_;
};

} // namespace fendrel
