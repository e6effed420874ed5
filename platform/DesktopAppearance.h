#pragma once

#include <QObject>

namespace fendrel {

// What the desktop says about its look: the colour scheme it prefers and whether it asks
// for higher contrast. Fed by AppearancePortal (the XDG settings portal) or, in tests, by
// hand; nothing here waits for anyone.
class DesktopAppearance : public QObject {
    Q_OBJECT
public:
    // The values of the portal's org.freedesktop.appearance color-scheme.
    enum class ColorScheme { NoPreference = 0, PreferDark = 1, PreferLight = 2 };

    // The one the program's window follows.
    static DesktopAppearance& Shared();

    ColorScheme colorScheme() const { return scheme_; }
    bool highContrast() const { return highContrast_; }

    // Each sends changed() when the value is new.
    void setColorScheme(ColorScheme scheme);
    void setHighContrast(bool high);
    // A portal value as read: unknown numbers count as no preference.
    static ColorScheme ColorSchemeOf(unsigned value);

signals:
    void changed();

private:
    ColorScheme scheme_ = ColorScheme::NoPreference;
    bool highContrast_ = false;
};

} // namespace fendrel
