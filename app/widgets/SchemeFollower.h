#pragma once

#include "DesignColours.h"

#include <QObject>
#include <QPalette>
#include <QString>

class QWidget;

namespace fendrel {

class DesktopAppearance;

// Chooses the window's look and keeps it in step with the desktop: the portal's colour
// scheme and contrast when it has said them, else the application palette that the
// platform theme gives (a dark window colour means a dark desktop). It follows changes of
// both while the program runs, makes the look current (colours::SetCurrentLook) and gives
// its palette to every top-level widget, the pop-ups included, as they are shown.
// The environment variable FENDREL_COLOR_SCHEME (light, dark or high-contrast) overrides
// the desktop, for screenshots and for trying a look.
class SchemeFollower : public QObject {
    Q_OBJECT
public:
    SchemeFollower(DesktopAppearance& desktop, QObject* parent = nullptr);
    ~SchemeFollower() override;

    colours::Scheme scheme() const { return scheme_; }

    // The choice itself: the override, then high contrast (asked by the portal or seen in
    // the palette), then the portal's preference, then the palette's window colour.
    static colours::Scheme Choose(const QString& override, const DesktopAppearance& desktop,
                                  const QPalette& palette);
    // A palette that is black on white or white on black: Window and Base nearly black
    // (relative luminance at most 1 %) or nearly white (at least 95 %), with their texts at
    // 18:1 or more against them. Ordinary light palettes have a grey window and stay out.
    static bool IsHighContrast(const QPalette& palette);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void applyTo(QWidget* window) const;

    DesktopAppearance& desktop_;
    QString override_;
    colours::Scheme scheme_ = colours::Scheme::Light;
    bool applied_ = false;
};

} // namespace fendrel
