#pragma once

#include <QScrollArea>

#include <vector>

namespace fendrel {

class ExplorerGroup;

// The explorer bar on the left of the window: groups stacked from the top on a cream
// background inside a one-pixel bevel and a one-pixel margin, four pixels apart. Each group
// keeps the height it is given, except the one group that fills: it takes what the others
// leave, never less than its minimum. The groups are placed by hand, not by a layout, so that
// no group holds the window at its size. When the groups do not fit, the bar scrolls
// vertically and only then shows a scroll bar, which it adds to its width so that the groups
// keep theirs; a control that takes the focus inside the bar is scrolled into view. While it
// scrolls, the mouse wheel over an input that has not the focus scrolls the bar rather than
// changing the input's value.
// Groups stand in the order they are added.
class ExplorerBar : public QScrollArea {
    Q_OBJECT
public:
    explicit ExplorerBar(int groupColumnWidth, QWidget* parent = nullptr);

    static constexpr int kBevelWidth = 1;
    static constexpr int kMargin = 1;
    static constexpr int kGroupSpacing = 4;

    ExplorerGroup* addGroup(const QString& objectName, const QString& caption, int height);
    // Adds a group made elsewhere (a group class of its own); the bar becomes its parent.
    ExplorerGroup* addGroup(ExplorerGroup* group, int height);
    // The group that takes what the other groups leave; at most one.
    ExplorerGroup* addFillingGroup(const QString& objectName, const QString& caption, int minimumHeight);
    void setGroupHeight(ExplorerGroup* group, int height);

    // The height the groups need at least, bevel, margins and spacings included.
    int neededHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Column;

    void placeGroups();
    void fitScrollBar();
    void focusChanged(QWidget* now);

    struct Entry {
        ExplorerGroup* group;
        int height; // the minimum for the filling group
        bool fills;
    };
    std::vector<Entry> groups_;
    Column* column_ = nullptr;
    int columnWidth_;
};

} // namespace fendrel
