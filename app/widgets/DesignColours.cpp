/*
 * Builds the three looks and keeps the current one. MakeLight and MakeDark set every colour by
 * hand and derive a QPalette through MakePalette, while HighContrastLook copies the desktop
 * palette and keeps its accent colours only where the contrast ratio reaches 4.5:1. The current
 * look is a function-local static that starts as the light look. SetCurrentLook replaces it and
 * then signals through the single LookNotifier, and Follow ties a callback to that signal so
 * widgets repaint in the new colours. LightLook and DarkLook each build their look once, on first
 * use.
 */
#include "DesignColours.h"

#include <algorithm>
#include <cmath>

namespace fendrel::colours {

namespace {

// Fields are taken by position in the brace lists of MakeLight and MakeDark, so their order here
// must match those lists.
struct PaletteColours {
    QColor window, text, base, alternateBase, button, highlight, highlightedText, link, toolTip, placeholder,
        disabledText, disabledBase;
};

QPalette MakePalette(const PaletteColours& c)
{
    // The two-colour constructor gives every role a starting value. The loop then sets the Active
    // and Inactive groups identically, so a window that loses focus keeps its colours.
    QPalette palette(c.button, c.window);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, c.window);
        palette.setColor(group, QPalette::WindowText, c.text);
        palette.setColor(group, QPalette::Base, c.base);
        palette.setColor(group, QPalette::AlternateBase, c.alternateBase);
        palette.setColor(group, QPalette::Text, c.text);
        palette.setColor(group, QPalette::Button, c.button);
        palette.setColor(group, QPalette::ButtonText, c.text);
        palette.setColor(group, QPalette::BrightText, Qt::white);
        palette.setColor(group, QPalette::Highlight, c.highlight);
        palette.setColor(group, QPalette::HighlightedText, c.highlightedText);
        palette.setColor(group, QPalette::Link, c.link);
        palette.setColor(group, QPalette::LinkVisited, c.link);
        palette.setColor(group, QPalette::ToolTipBase, c.toolTip);
        palette.setColor(group, QPalette::ToolTipText, c.text);
        palette.setColor(group, QPalette::PlaceholderText, c.placeholder);
    }
    // Only these five roles are set for the Disabled group; the other disabled roles keep what the
    // constructor derived.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, c.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Text, c.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, c.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Window, c.window);
    palette.setColor(QPalette::Disabled, QPalette::Base, c.disabledBase);
    return palette;
}

Look MakeLight()
{
    Look look;
    look.scheme = Scheme::Light;
    look.text = QColor(0, 0, 0);
    look.enteredCaption = QColor(0, 0, 255);
    // At least 4.5:1 on the cream, sky-blue and money-green areas.
    look.link = QColor(0, 0, 192);
    look.focus = Navy();
    // 4.6:1 on cream.
    look.disabledText = QColor(112, 112, 112);
    // A darker red than pure red, which has 4:1 on white.
    look.weekend = QColor(176, 0, 0);
    look.invalid = QColor(192, 0, 0);
    look.gradientTop = SkyBlue();
    look.gradientBottom = MoneyGreen();
    look.panel = SkyBlue();
    look.bar = Cream();
    look.barLight = Qt::white;
    look.barShadow = SkyBlue();
    look.caption = MoneyGreen();
    look.page = Cream();
    look.line = SkyBlue();
    look.statusBar = MoneyGreen();
    look.stripe = Cream();
    look.otherStripe = MoneyGreen();
    look.header = MoneyGreen();
    // 7:1 on white and cream.
    look.best = QColor(0, 100, 0);
    // Navy under white text stands out from both stripes.
    look.selection = Navy();
    look.selectedText = Qt::white;
    look.activeTab = Cream();
    look.inactiveTab = Qt::white;
    look.tabBorder = SkyBlue();
    look.chartBackground = Cream();
    look.chartText = QColor(0, 0, 0);
    look.chartRule = Silver();
    look.pieCentre = Cream();
    look.pieEdge = Qt::white;
    // The designed pastels stand at 1.4 to 1.9:1 on the chart's cream; these keep their
    // hues at 4:1 and more on cream and white.
    look.principalLine = QColor(30, 100, 180);
    look.interestLine = QColor(40, 128, 40);
    look.plainInterestLine = QColor(176, 92, 0);
    look.slices = {QColor(30, 100, 180), QColor(40, 128, 40), QColor(184, 96, 16),
                   QColor(168, 56, 168), QColor(96, 96, 200), QColor(128, 112, 32)};
    look.sliceBorder = Cream();
    look.palette = MakePalette({Cream(), look.text, Qt::white, MoneyGreen(), QColor(240, 240, 240),
                                look.selection, look.selectedText, look.link, QColor(255, 255, 225),
                                QColor(96, 96, 96), look.disabledText, QColor(240, 240, 240)});
    return look;
}

Look MakeDark()
{
    // Named dark grounds reused below; field is the dark look's input background and inactive tab.
    const QColor darkCream(36, 34, 30), darkGreen(40, 66, 44), darkSky(30, 48, 70), field(24, 24, 24);
    Look look;
    look.scheme = Scheme::Dark;
    look.text = QColor(236, 236, 232);
    look.enteredCaption = QColor(140, 180, 255);
    look.link = QColor(150, 195, 255);
    look.focus = QColor(170, 205, 255);
    look.disabledText = QColor(150, 150, 150);
    look.weekend = QColor(255, 130, 130);
    look.invalid = QColor(255, 130, 130);
    look.gradientTop = QColor(22, 38, 58);
    look.gradientBottom = QColor(24, 44, 28);
    look.panel = darkSky;
    look.bar = darkCream;
    look.barLight = QColor(64, 62, 58);
    look.barShadow = QColor(70, 100, 140);
    look.caption = darkGreen;
    look.page = darkCream;
    look.line = QColor(70, 100, 140);
    look.statusBar = darkGreen;
    look.stripe = darkCream;
    look.otherStripe = QColor(38, 58, 42);
    look.header = darkGreen;
    look.best = QColor(130, 220, 130);
    // Light under dark text: a dark blue cannot stand out from the dark stripes (3:1) and
    // carry white text (4.5:1) at once.
    look.selection = QColor(150, 190, 240);
    look.selectedText = QColor(16, 16, 16);
    look.activeTab = darkCream;
    look.inactiveTab = field;
    look.tabBorder = QColor(70, 100, 140);
    look.chartBackground = darkCream;
    look.chartText = look.text;
    look.chartRule = QColor(96, 96, 96);
    look.pieCentre = darkCream;
    look.pieEdge = QColor(20, 20, 20);
    look.principalLine = QColor(110, 170, 240);
    look.interestLine = QColor(110, 200, 110);
    look.plainInterestLine = QColor(240, 160, 80);
    look.slices = {QColor(110, 170, 240), QColor(110, 200, 110), QColor(240, 170, 110),
                   QColor(230, 140, 230), QColor(170, 170, 255), QColor(220, 210, 90)};
    look.sliceBorder = darkCream;
    look.palette = MakePalette({darkCream, look.text, field, darkGreen, QColor(52, 52, 52), look.selection,
                                look.selectedText, look.link, QColor(48, 48, 44), QColor(160, 160, 160),
                                look.disabledText, QColor(40, 40, 40)});
    return look;
}

// Computes relative luminance: each channel in 0..1 is linearised (divided by 12.92 at the dark
// end, a 2.4 power curve above it), then weighted, with green counting most. Black gives 0 and
// white gives 1.
double Luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

// The lighter luminance over the darker one, each plus 0.05, ranges from 1 for equal colours to 21
// for black on white: (1 + 0.05) / (0 + 0.05). Argument order does not matter.
double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `wanted` where it is readable on `background`, else `fallback`.
QColor ReadableOr(const QColor& wanted, const QColor& fallback, const QColor& background, double ratio)
{
    return Contrast(wanted, background) >= ratio ? wanted : fallback;
}

// The current look lives here as a copy separate from LightLook's, so SetCurrentLook can overwrite
// it. Being function-local, it is built on first use.
Look& Current()
{
    static Look current = MakeLight();
    return current;
}

} // namespace

const Look& LightLook()
{
    // Built once on the first call and never changed.
    static const Look look = MakeLight();
    return look;
}

const Look& DarkLook()
{
    static const Look look = MakeDark();
    return look;
}

Look HighContrastLook(const QPalette& desktop)
{
    const QColor window = desktop.color(QPalette::Active, QPalette::Window);
    const QColor text = desktop.color(QPalette::Active, QPalette::WindowText);
    const QColor base = desktop.color(QPalette::Active, QPalette::Base);
    const QColor baseText = desktop.color(QPalette::Active, QPalette::Text);
    Look look;
    look.scheme = Scheme::HighContrast;
    look.palette = desktop;
    look.text = text;
    // The desktop's highlight and link colours are used only if they reach 4.5:1 on the window
    // colour; otherwise they fall back to the window text colour.
    look.enteredCaption = ReadableOr(desktop.color(QPalette::Active, QPalette::Highlight), text, window, 4.5);
    look.link = ReadableOr(desktop.color(QPalette::Active, QPalette::Link), text, window, 4.5);
    look.focus = text;
    look.disabledText = desktop.color(QPalette::Disabled, QPalette::WindowText);
    look.weekend = baseText;
    look.invalid = text;
    look.gradientTop = look.gradientBottom = look.panel = look.bar = look.caption = look.page =
        look.statusBar = window;
    look.barLight = look.barShadow = look.line = look.tabBorder = text;
    look.stripe = base;
    // The alternate row colour is tested against the grid's text rather than the window, since
    // that text sits on it. If it fails, both stripes take the base colour.
    look.otherStripe =
        ReadableOr(desktop.color(QPalette::Active, QPalette::AlternateBase), base, baseText, 4.5);
    look.header = window;
    look.best = baseText;
    look.selection = desktop.color(QPalette::Active, QPalette::Highlight);
    look.selectedText = desktop.color(QPalette::Active, QPalette::HighlightedText);
    look.activeTab = look.inactiveTab = window;
    look.chartBackground = look.pieCentre = look.pieEdge = window;
    look.chartText = look.chartRule = text;
    look.principalLine = look.interestLine = look.plainInterestLine = text;
    // With every line and slice in the one text colour, patterned is what lets the painters tell
    // them apart.
    look.slices.fill(text);
    look.sliceBorder = text;
    look.patterned = true;
    return look;
}

const Look& CurrentLook() { return Current(); }

void SetCurrentLook(const Look& look)
{
    // Assigns before signalling, so each follower's CurrentLook() already returns the new look.
    Current() = look;
    emit LookNotifier::Instance().changed();
}

// A single function-local instance, created on first use, that every Follow connects to.
LookNotifier& LookNotifier::Instance()
{
    static LookNotifier notifier;
    return notifier;
}

// Applies the look at once so the receiver starts in the current look. The connection uses
// receiver as its context, so Qt drops it when receiver is destroyed. The lambda re-reads
// CurrentLook() because changed() carries no arguments.
void Follow(QObject* receiver, std::function<void(const Look&)> apply)
{
    apply(CurrentLook());
    QObject::connect(&LookNotifier::Instance(), &LookNotifier::changed, receiver,
                     [apply = std::move(apply)] { apply(CurrentLook()); });
}

} // namespace fendrel::colours
