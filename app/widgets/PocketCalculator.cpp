/*
 * A pop-up calculator frame. Buttons and keystrokes drive engine_, and after each one refresh()
 * copies engine_.Display() into the read-only display, using the locale's decimal point and an "M"
 * prefix when memory holds a value. popup() seeds the engine with a value, then sizes, places and
 * shows the frame. accept() evaluates, emits accepted with the result unless the engine reports an
 * error, and closes. A factory installed during static initialisation gives the calculator a
 * Dialog accessible interface and lists visible calculators as extra children of the application's
 * accessible object.
 */
#include "PocketCalculator.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace fendrel {

namespace {

// Rebuilt on every call, so accessible child indices follow which calculators are visible at that
// moment.
QList<QObject*> OpenCalculators()
{
    QList<QObject*> open;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<PocketCalculator*>(window) && window->isVisible())
            open.append(window);
    }
    return open;
}

// Qt leaves pop-up windows out of the application's children, so a screen reader walking the
// tree would never meet the open calculator. The application here lists each open calculator
// after the windows Qt lists.
class ApplicationAccessible : public QAccessibleApplication {
public:
    int childCount() const override
    {
        return QAccessibleApplication::childCount() + static_cast<int>(OpenCalculators().size());
    }
    QAccessibleInterface* child(int index) const override
    {
        // With 2 windows and 1 open calculator, indices 0 and 1 are Qt's windows, index 2 is the
        // calculator and index 3 gives null.
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QObject*> open = OpenCalculators();
        return index - windows < open.size() ? QAccessible::queryAccessibleInterface(open[index - windows])
                                             : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int window = QAccessibleApplication::indexOfChild(child);
        // A child Qt already knows, or a null child, keeps Qt's answer; a child that is neither
        // Qt's nor an open calculator gives -1.
        if (window >= 0 || !child)
            return window;
        const auto calculator = OpenCalculators().indexOf(child->object());
        return calculator < 0 ? -1 : QAccessibleApplication::childCount() + static_cast<int>(calculator);
    }
};

QAccessibleInterface* AccessibleFactory(const QString&, QObject* object)
{
    // Only the running QApplication object gets the wider interface; other objects fall through to
    // the calculator check or null.
    if (object && object == QCoreApplication::instance() && qobject_cast<QApplication*>(object))
        return new ApplicationAccessible;
    if (auto* calculator = qobject_cast<PocketCalculator*>(object))
        return new QAccessibleWidget(calculator, QAccessible::Dialog);
    return nullptr;
}

// Installed before anything asks for the application's interface, which Qt keeps once made.
[[maybe_unused]] const bool kFactoryInstalled = [] {
    QAccessible::installFactory(AccessibleFactory);
    return true;
}();

} // namespace

PocketCalculator::PocketCalculator(QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("calculator"));
    setAccessibleName(tr("Calculator"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(3);
    display_ = new QLineEdit(this);
    display_->setObjectName(QStringLiteral("calculatorDisplay"));
    display_->setReadOnly(true);
    display_->setAlignment(Qt::AlignRight);
    // The display takes no focus, so keys reach the frame's keyPressEvent.
    display_->setFocusPolicy(Qt::NoFocus);
    display_->setAccessibleName(tr("Calculator display"));
    // Row 0, spanning all five columns, above the keys.
    grid->addWidget(display_, 0, 0, 1, 5);
    addKeys();
    refresh();
}

void PocketCalculator::addButton(const QString& text, const QString& spokenName, Kind kind, int row,
                                 int column, std::function<void()> action)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("calc ") + text);
    // A screen reader says a symbol's name ("Memory recall", "Divide") rather than its glyphs.
    button->setAccessibleName(spokenName);
    // Buttons take no focus, so focus and typing stay with the frame while it is open.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setMinimumSize(32, 26);
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
        action();
        refresh();
    });
    // layout() is the grid made in the constructor, so buttons can be added only after it exists.
    static_cast<QGridLayout*>(layout())->addWidget(button, row, column);
    (kind == Kind::Key ? keys_ : services_).push_back(button);
}

void PocketCalculator::addKeys()
{
    // Service keys fill row 1, columns 1 to 4; memory keys fill column 0, operators column 4, and
    // digits the block of columns 1 to 3.
    addButton(QStringLiteral("Back"), tr("Backspace"), Kind::Service, 1, 1, [this] { engine_.Backspace(); });
    addButton(QStringLiteral("CE"), tr("Clear entry"), Kind::Service, 1, 2, [this] { engine_.ClearEntry(); });
    addButton(QStringLiteral("C"), tr("Clear"), Kind::Service, 1, 3, [this] { engine_.Clear(); });
    addButton(QStringLiteral("OK"), tr("OK"), Kind::Service, 1, 4, [this] { accept(); });

    const char* memory[] = {"MC", "MR", "M+", "M-"};
    const QString memoryNames[] = {tr("Memory clear"), tr("Memory recall"), tr("Memory add"),
                                   tr("Memory subtract")};
    const std::function<void()> memoryActions[] = {
        [this] { engine_.MemoryClear(); }, [this] { engine_.MemoryRecall(); },
        [this] { engine_.MemoryAdd(); }, [this] { engine_.MemorySubtract(); }};
    for (int i = 0; i < 4; ++i)
        addButton(QString::fromLatin1(memory[i]), memoryNames[i], Kind::Key, 2 + i, 0, memoryActions[i]);

    // Indexed by digit: 7 sits at row 2 column 1, 1 at row 4 column 1, and 0 at row 5 column 1
    // next to the decimal point and "=".
    const int digitRows[] = {5, 4, 4, 4, 3, 3, 3, 2, 2, 2};
    const int digitColumns[] = {1, 1, 2, 3, 1, 2, 3, 1, 2, 3};
    for (int digit = 0; digit <= 9; ++digit)
        addButton(QString::number(digit), QString::number(digit), Kind::Key, digitRows[digit],
                  digitColumns[digit], [this, digit] { engine_.Digit(digit); });
    // The button's label is the locale's decimal separator, matching what refresh() shows.
    addButton(locale().decimalPoint(), tr("Decimal point"), Kind::Key, 5, 2, [this] { engine_.Point(); });
    addButton(QStringLiteral("="), tr("Equals"), Kind::Key, 5, 3, [this] { engine_.Equals(); });

    const char operators[] = {'/', '*', '-', '+'};
    const QString operatorNames[] = {tr("Divide"), tr("Multiply"), tr("Minus"), tr("Plus")};
    for (int i = 0; i < 4; ++i) {
        const char op = operators[i];
        addButton(QString(QLatin1Char(op)), operatorNames[i], Kind::Key, 2 + i, 4,
                  [this, op] { engine_.Operator(op); });
    }
}

// Keys take the whole font; service buttons change only the family and keep their own size.
void PocketCalculator::setFonts(const QFont& keysFont, const QString& serviceFamily)
{
    for (QPushButton* key : keys_)
        key->setFont(keysFont);
    for (QPushButton* service : services_) {
        QFont font = service->font();
        font.setFamily(serviceFamily);
        service->setFont(font);
    }
}

void PocketCalculator::popup(QWidget* anchor, double value)
{
    engine_.SetValue(value);
    refresh();
    // The display is refreshed first, so adjustSize() sizes the frame for the text it will show.
    adjustSize();
    const QRect anchorArea(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QScreen* screen = anchor->screen();
    move(Placement(anchorArea, size(), screen ? screen->availableGeometry() : QRect()));
    show();
    setFocus(Qt::PopupFocusReason);
}

QPoint PocketCalculator::Placement(const QRect& anchor, const QSize& popup, const QRect& available)
{
    // Below the anchor, right edges aligned; above it when the bottom would leave the
    // screen; shifted sideways to stay within the screen's available area.
    QPoint at(anchor.right() + 1 - popup.width(), anchor.bottom() + 1);
    // With no screen area known, the frame simply goes below the anchor.
    if (available.isEmpty())
        return at;
    // Anchor bottom at 1000 with a 150-pixel popup on a screen whose last row is 1079: 1001 + 150
    // passes 1080, so the frame goes above the anchor if there is room there.
    if (at.y() + popup.height() > available.bottom() + 1 && anchor.top() - popup.height() >= available.top())
        at.setY(anchor.top() - popup.height());
    // The upper bound never drops below the left edge, so a popup wider than the screen is pinned
    // to the left edge.
    at.setX(std::clamp(at.x(), available.left(),
                       std::max(available.left(), available.right() + 1 - popup.width())));
    return at;
}

void PocketCalculator::accept()
{
    engine_.Equals();
    // Equals() first applies any pending operation; on an error the frame closes without emitting
    // accepted.
    if (!engine_.HasError())
        emit accepted(engine_.Value());
    close();
}

void PocketCalculator::refresh()
{
    QString text = QString::fromStdString(engine_.Display());
    // The engine writes "."; the display shows the locale's separator.
    text.replace(QLatin1Char('.'), locale().decimalPoint());
    display_->setText((engine_.HasMemory() ? QStringLiteral("M  ") : QString()) + text);
}

void PocketCalculator::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const int key = event->key();
    // Digits are taken from the key code, so the digit keys work whatever text the key produces.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        engine_.Digit(key - Qt::Key_0);
    else if (text == QLatin1String(".") || text == QLatin1String(",") || text == locale().decimalPoint())
        engine_.Point();
    else if (text.size() == 1 && QStringLiteral("+-*/").contains(text))
        engine_.Operator(text.at(0).toLatin1());
    else if (text == QLatin1String("="))
        engine_.Equals();
    else if (key == Qt::Key_Backspace)
        engine_.Backspace();
    else if (key == Qt::Key_Delete)
        engine_.ClearEntry();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        accept();
        return;
    } else {
        QFrame::keyPressEvent(event); // Escape closes the popup
        return;
    }
    // Reached only after an engine call; Enter and unhandled keys have already returned.
    refresh();
}

} // namespace fendrel
