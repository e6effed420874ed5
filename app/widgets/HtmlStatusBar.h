#pragma once

#include <QWidget>

#include <vector>

class QLabel;

namespace fendrel {

// A status bar of fixed-width panels side by side whose texts are simple HTML
// (paragraph alignment, bold, line breaks). Panels are neither resizable nor bevelled
// and there is no size grip.
class HtmlStatusBar : public QWidget {
    Q_OBJECT
public:
    struct PanelLayout {
        bool visible;
        Qt::Alignment alignment;
        int width;
    };

    HtmlStatusBar(const std::vector<PanelLayout>& panels, QWidget* parent = nullptr);

    QLabel* panel(int index) const { return panels_.at(static_cast<std::size_t>(index)); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString& html);
    void setPanelWidth(int index, int width);

private:
    std::vector<QLabel*> panels_; // owned through Qt parenthood
};

} // namespace fendrel
