#pragma once

#include <QColor>
#include <QWidget>

namespace fendrel {

// A widget whose background is a vertical gradient painted as a number of flat bands,
// as the window's designed background is (sky blue at the top to money green at the bottom).
class GradientBackground : public QWidget {
    Q_OBJECT
public:
    GradientBackground(QColor top, QColor bottom, int steps, QWidget* parent = nullptr);

    // The colour of band `step` (0 .. steps − 1).
    QColor bandColor(int step) const;
    void setColours(QColor top, QColor bottom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor top_;
    QColor bottom_;
    int steps_;
};

} // namespace fendrel
