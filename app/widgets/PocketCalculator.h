#pragma once

#include "CalculatorEngine.h"

#include <QFrame>

#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;

namespace fendrel {

// The drop-down pocket calculator of the amount edit. "OK" or Enter hands the displayed
// value back through accepted(); Escape or a click outside closes it without a result.
// While open, a screen reader finds it among the application's windows: a dialog
// "Calculator" holding the display as read-only text and the keys as named buttons.
class PocketCalculator : public QFrame {
    Q_OBJECT
public:
    explicit PocketCalculator(QWidget* parent = nullptr);

    // Starts from `value` and drops down below `anchor`.
    void popup(QWidget* anchor, double value);
    // Where the drop-down goes for an anchor (global coordinates) within a screen's area.
    static QPoint Placement(const QRect& anchor, const QSize& popup, const QRect& available);
    // Digit, memory and operator buttons take `keysFont`; the service buttons
    // (Back, CE, C, OK) take `serviceFamily` at their own size.
    void setFonts(const QFont& keysFont, const QString& serviceFamily);

    const CalculatorEngine& engine() const { return engine_; }

signals:
    void accepted(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Kind { Key, Service };
    void addButton(const QString& text, const QString& spokenName, Kind kind, int row, int column,
                   std::function<void()> action);
    void addKeys();
    void accept();
    void refresh();

    CalculatorEngine engine_;
    QLineEdit* display_ = nullptr;
    std::vector<QPushButton*> keys_;
    std::vector<QPushButton*> services_;
};

} // namespace fendrel
