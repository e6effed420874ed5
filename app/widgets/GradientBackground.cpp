/*
 * Paints a vertical gradient as steps_ flat bands. bandColor mixes each channel linearly from top_
 * at band 0 to bottom_ at the last band, and paintEvent splits the height into bands by integer
 * division and fills only bands meeting the dirty rectangle.
 */
#include "GradientBackground.h"

#include <QPaintEvent>
#include <QPainter>

namespace fendrel {

GradientBackground::GradientBackground(QColor top, QColor bottom, int steps, QWidget* parent)
    : QWidget(parent)
    , top_(top)
    , bottom_(bottom)
    , steps_(std::max(1, steps))
{
    // Every pixel is filled by a band, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor GradientBackground::bandColor(int step) const
{
    // At least 1 so a single band divides by one and shows the top colour. Red 0 to 255 over 4
    // bands gives 0, 85, 170, 255.
    const int last = std::max(1, steps_ - 1);
    auto mix = [&](int from, int to) { return from + (to - from) * step / last; };
    return QColor(mix(top_.red(), bottom_.red()), mix(top_.green(), bottom_.green()),
                  mix(top_.blue(), bottom_.blue()));
}

void GradientBackground::setColours(QColor top, QColor bottom)
{
    top_ = top;
    bottom_ = bottom;
    update();
}

void GradientBackground::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const int h = height();
    for (int step = 0; step < steps_; ++step) {
        // Adjacent bands share a bound, so they cover the height without gaps: a height of 10 in 3
        // bands splits at 0, 3, 6 and 10.
        const int y0 = h * step / steps_;
        const int y1 = h * (step + 1) / steps_;
        const QRect band(0, y0, width(), y1 - y0);
        if (band.intersects(event->rect()))
            painter.fillRect(band, bandColor(step));
    }
}

} // namespace fendrel
