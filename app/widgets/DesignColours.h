#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>

#include <array>
#include <functional>

namespace fendrel::colours {

// The window's designed colours, as red, green, blue.
inline QColor SkyBlue() { return {166, 202, 240}; }
inline QColor MoneyGreen() { return {192, 220, 192}; }
inline QColor Silver() { return {192, 192, 192}; }
inline QColor Cream() { return {255, 251, 240}; }
inline QColor Peach() { return {255, 204, 153}; }
inline QColor Pink() { return {255, 204, 255}; }
inline QColor MarkFrameGrey() { return {159, 159, 159}; }
inline QColor Navy() { return {0, 0, 128}; }

enum class Scheme { Light, Dark, HighContrast };

// One look of the window: every colour a widget of ours paints or puts into a palette.
// The light look is the design (with the chart colours darkened to stand out from their
// background); the dark look is its counterpart; the high-contrast look takes everything
// from the desktop's palette.
struct Look {
    Scheme scheme = Scheme::Light;
    // The window's palette, given to its pop-ups too.
    QPalette palette;

    QColor text;
    QColor enteredCaption; // the caption of the input that has the focus
    QColor link;
    QColor focus; // focus frames drawn by our own widgets
    QColor disabledText;
    QColor weekend; // weekend days in the date picker
    QColor invalid; // the frame and hint of a field whose text stands for no value

    QColor gradientTop, gradientBottom; // the window's background
    QColor panel;                       // the top panel and toolbar
    QColor bar, barLight, barShadow;    // the explorer bar and its bevel
    QColor caption;                     // group captions
    QColor page;                        // report pages, the details strip, the content group
    QColor line;                        // the line above the details strip
    QColor statusBar;

    QColor stripe, otherStripe, header; // the schedule grid
    QColor selection, selectedText;     // its selected row
    // The best value of a row of the comparison table, also bold and marked in words.
    QColor best;
    QColor activeTab, inactiveTab, tabBorder;

    QColor chartBackground, chartText, chartRule; // rule: axes, grid lines, legend frame
    QColor pieCentre, pieEdge;                    // the pie's background gradient
    QColor principalLine, interestLine, plainInterestLine;
    // Principal, Interest, Tax, PMI, Extra, Costs.
    std::array<QColor, 6> slices;
    QColor sliceBorder;
    // Under high contrast the lines and slices differ by pattern as well as colour.
    bool patterned = false;
};

const Look& LightLook();
const Look& DarkLook();
// Everything from `desktop`: backgrounds Window, texts WindowText, the grid Base and Text,
// the selection Highlight; the charts WindowText on Window, told apart by dashes and hatching.
Look HighContrastLook(const QPalette& desktop);

// The look the window uses now; only SetCurrentLook changes it.
const Look& CurrentLook();
// Makes `look` the current one and tells every follower (see Follow).
void SetCurrentLook(const Look& look);

// Calls `apply` with the current look now and again whenever it changes, for as long as
// `receiver` lives.
void Follow(QObject* receiver, std::function<void(const Look&)> apply);

// Sends changed() after each SetCurrentLook.
class LookNotifier : public QObject {
    Q_OBJECT
public:
    static LookNotifier& Instance();
signals:
    void changed();
};

// The window's palette of the current look.
inline QPalette DesignedPalette() { return CurrentLook().palette; }
// Colours of the current look by their old names.
inline QColor Text() { return CurrentLook().text; }
inline QColor EnteredCaption() { return CurrentLook().enteredCaption; }
inline QColor Link() { return CurrentLook().link; }
inline QColor Selection() { return CurrentLook().selection; }
inline QColor SelectedText() { return CurrentLook().selectedText; }
inline QColor InvalidInput() { return CurrentLook().invalid; }

} // namespace fendrel::colours
