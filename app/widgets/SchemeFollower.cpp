/*
 * Picks a colour scheme from the override, the desktop's appearance and the application palette,
 * makes the matching look current and pushes its palette onto top-level windows. The constructor
 * connects follow() to DesktopAppearance::changed and to an application-wide event filter, then
 * calls it once so a look is set before any window shows. follow() skips the work when nothing
 * differs from the last applied choice, and applyTo() sets a palette only where it differs. A
 * window being shown gets the current palette from the filter without a new choice.
 */
#include "SchemeFollower.h"

#include "DesktopAppearance.h"

#include <QApplication>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace fendrel {

namespace {

// Relative luminance of sRGB channels in 0..1: each channel is linearised (up to 0.04045 divided
// by 12.92, above that raised to the power 2.4) and weighted 0.2126, 0.7152 and 0.0722, so black
// gives 0 and white gives 1.
double Luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

bool Extreme(const QColor& background, const QColor& text)
{
    const double back = Luminance(background), front = Luminance(text);
    // The contrast ratio is (lighter + 0.05) / (darker + 0.05). White on black gives 1.05 / 0.05 =
    // 21, so the threshold of 18 leaves little room for grey.
    const double contrast = (std::max(back, front) + 0.05) / (std::min(back, front) + 0.05);
    return (back <= 0.01 || back >= 0.95) && contrast >= 18;
}

} // namespace

SchemeFollower::SchemeFollower(DesktopAppearance& desktop, QObject* parent)
    : QObject(parent)
    , desktop_(desktop)
    , override_(qEnvironmentVariable("FENDREL_COLOR_SCHEME").trimmed().toLower())
{
    connect(&desktop_, &DesktopAppearance::changed, this, &SchemeFollower::follow);
    // Filtering the whole application lets the palette, theme and Show events of every window
    // reach eventFilter().
    qApp->installEventFilter(this);
    follow();
}

SchemeFollower::~SchemeFollower()
{
    // The guard skips removal once the application object no longer exists.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool SchemeFollower::IsHighContrast(const QPalette& palette)
{
    return Extreme(palette.color(QPalette::Active, QPalette::Window),
                   palette.color(QPalette::Active, QPalette::WindowText))
        && Extreme(palette.color(QPalette::Active, QPalette::Base),
                   palette.color(QPalette::Active, QPalette::Text));
}

colours::Scheme SchemeFollower::Choose(const QString& override, const DesktopAppearance& desktop,
                                       const QPalette& palette)
{
    if (override == QLatin1String("light"))
        return colours::Scheme::Light;
    if (override == QLatin1String("dark"))
        return colours::Scheme::Dark;
    if (override == QLatin1String("high-contrast"))
        return colours::Scheme::HighContrast;
    if (desktop.highContrast() || IsHighContrast(palette))
        return colours::Scheme::HighContrast;
    switch (desktop.colorScheme()) {
    case DesktopAppearance::ColorScheme::PreferDark: return colours::Scheme::Dark;
    case DesktopAppearance::ColorScheme::PreferLight: return colours::Scheme::Light;
    case DesktopAppearance::ColorScheme::NoPreference: break;
    }
    // With no override, no high contrast and no stated preference, the window colour decides: a
    // lightness of 0.2 gives Dark and 0.9 gives Light.
    return palette.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5 ? colours::Scheme::Dark
                                                                                : colours::Scheme::Light;
}

void SchemeFollower::follow()
{
    const QPalette desktopPalette = QApplication::palette();
    const colours::Scheme scheme = Choose(override_, desktop_, desktopPalette);
    // Only the high-contrast look is built from the desktop palette, so a changed desktop palette
    // forces a rebuild only for that scheme.
    const bool samePalette =
        scheme != colours::Scheme::HighContrast || colours::CurrentLook().palette == desktopPalette;
    // applied_ forces the first call through even when the default scheme_ already matches. The
    // CurrentLook check catches a look that was set elsewhere.
    if (applied_ && scheme == scheme_ && scheme == colours::CurrentLook().scheme && samePalette)
        return;
    applied_ = true;
    scheme_ = scheme;
    switch (scheme) {
    case colours::Scheme::Light: colours::SetCurrentLook(colours::LightLook()); break;
    case colours::Scheme::Dark: colours::SetCurrentLook(colours::DarkLook()); break;
    case colours::Scheme::HighContrast:
        colours::SetCurrentLook(colours::HighContrastLook(desktopPalette));
        break;
    }
    // Tooltips take their palette from QToolTip rather than from a window, so it is set
    // separately.
    QToolTip::setPalette(colours::CurrentLook().palette);
    for (QWidget* window : QApplication::topLevelWidgets())
        applyTo(window);
}

void SchemeFollower::applyTo(QWidget* window) const
{
    const QPalette& palette = colours::CurrentLook().palette;
    // Comparing the resolve masks as well re-applies the palette when the colours match but a
    // different set of roles was explicitly set.
    if (window->palette() != palette || window->palette().resolveMask() != palette.resolveMask())
        window->setPalette(palette);
}

bool SchemeFollower::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ApplicationPaletteChange:
        // Only the event sent to the application object is acted on, so other receivers of this
        // event type don't repeat follow().
        if (watched == qApp)
            follow();
        break;
    case QEvent::ThemeChange:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            follow();
        break;
    case QEvent::Show:
        // A pop-up, a message box or a dialog takes the window's palette before it is drawn.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            applyTo(static_cast<QWidget*>(watched));
        break;
    default: break;
    }
    // The event is never consumed; it always passes on to the base filter.
    return QObject::eventFilter(watched, event);
}

} // namespace fendrel
