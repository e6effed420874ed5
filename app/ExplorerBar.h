#pragma once

#include <QFrame>

#include <vector>

namespace fendrel {

class ExplorerGroup;

// The explorer bar on the left of the window: groups stacked from the top on a cream
// background inside a one-pixel bevel and a one-pixel margin, four pixels apart, without
// scroll bars. Each group keeps the height it is given; the groups are placed by hand, not
// by a layout, so that a group sized to the bar never holds the window at its size.
class ExplorerBar : public QFrame {
    Q_OBJECT
public:
    explicit ExplorerBar(QWidget* parent = nullptr);

    static constexpr int kBevelWidth = 1;
    static constexpr int kMargin = 1;
    static constexpr int kGroupSpacing = 4;

    ExplorerGroup* addGroup(const QString& objectName, const QString& caption, int height);
    // Adds a group made elsewhere (a group class of its own); the bar becomes its parent.
    ExplorerGroup* addGroup(ExplorerGroup* group, int height);
    void setGroupHeight(ExplorerGroup* group, int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeGroups();

    struct Entry {
        ExplorerGroup* group;
        int height;
    };
    std::vector<Entry> groups_;
};

} // namespace fendrel
