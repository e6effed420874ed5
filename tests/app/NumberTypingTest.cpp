#include "WindowTestSupport.h"

#include "DecimalSpinEdit.h"
#include "PocketCalculator.h"
#include "WholeSpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace fendrel::test {
namespace {

// Types each character as a keystroke carrying that text, as a keyboard of any script does.
void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Keystrokes typed into an emptied rate field: what the field shows and the value the
// calculation reads. ".", "," and the regional separator all start the fraction, and the
// field shows the regional one; digits of any script show as the regional digits.
TEST(NumberTyping, RateFieldsTakeEitherSeparatorAndRegionalDigits)
{
    struct Case {
        const char* name;
        QLocale locale;
        QString typed;
        QString shown;
        double value;
    };
    const QLocale enUS(QLocale::English, QLocale::UnitedStates);
    const QLocale deDE(QLocale::German, QLocale::Germany);
    const QLocale frFR(QLocale::French, QLocale::France);
    const QLocale arEG(QLocale::Arabic, QLocale::Egypt);
    const Case cases[] = {
        {"en_US point", enUS, QStringLiteral("6.75"), QStringLiteral("6.75"), 6.75},
        {"en_US comma", enUS, QStringLiteral("6,5"), QStringLiteral("6.5"), 6.5},
        {"de_DE point", deDE, QStringLiteral("6.75"), QStringLiteral("6,75"), 6.75},
        {"de_DE comma", deDE, QStringLiteral("6,75"), QStringLiteral("6,75"), 6.75},
        {"fr_FR point", frFR, QStringLiteral("0.5"), QStringLiteral("0,5"), 0.5},
        {"ar_EG Arabic-Indic digits and point", arEG, QStringLiteral("\u0667.\u0662\u0665"),
         QStringLiteral("\u0667\u066B\u0662\u0665"), 7.25},
        {"ar_EG Arabic decimal separator", arEG, QStringLiteral("\u0663\u066B\u0665"),
         QStringLiteral("\u0663\u066B\u0665"), 3.5},
        {"ar_EG ASCII digits", arEG, QStringLiteral("4.5"), QStringLiteral("\u0664\u066B\u0665"), 4.5},
        {"ar_EG mixed digits and comma", arEG, QStringLiteral("1\u0662,7"), QStringLiteral("\u0661\u0662\u066B\u0667"),
         12.7},
        {"en_US Arabic-Indic digits", enUS, QStringLiteral("\u0668.\u0665"), QStringLiteral("8.5"), 8.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecimalSpinEdit rate;
        rate.setLocale(c.locale);
        rate.setLimits(0, 50);
        rate.setValue(1);
        rate.show();
        rate.setFocus();
        rate.selectAll();
        QTest::keyClick(&rate, Qt::Key_Delete);
        TypeText(&rate, c.typed);
        EXPECT_EQ(rate.text(), c.shown);
        EXPECT_DOUBLE_EQ(rate.value(), c.value);
    }
}

TEST(NumberTyping, TermTakesRegionalDigits)
{
    WholeSpinEdit term;
    term.setLocale(QLocale(QLocale::Arabic, QLocale::Egypt));
    term.setLimits(1, 50);
    term.setValue(30);
    term.show();
    term.selectAll();
    TypeText(&term, QStringLiteral("\u0661\u0665"));
    EXPECT_EQ(term.value(), 15);
}

// An emptied field says so, keeps the last value for the figures and gets it back on leaving.
TEST(NumberTyping, AnEmptyFieldShowsItselfAndRestoresOnLeaving)
{
    QWidget window;
    auto* rate = new DecimalSpinEdit(&window);
    auto* other = new DecimalSpinEdit(&window);
    other->move(0, 40);
    rate->setLimits(0, 50);
    rate->setValue(6.5);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    rate->setFocus();
    rate->selectAll();
    QTest::keyClick(rate, Qt::Key_Backspace);
    EXPECT_EQ(rate->text(), QString());
    EXPECT_EQ(rate->toolTip(), QStringLiteral("Enter a value"));
    EXPECT_TRUE(rate->styleSheet().contains(QStringLiteral("border")));
    EXPECT_DOUBLE_EQ(rate->value(), 6.5);

    other->setFocus();
    EXPECT_EQ(rate->text(), QStringLiteral("6.5"));
    EXPECT_EQ(rate->toolTip(), QString());
    EXPECT_EQ(rate->styleSheet(), QString());
}

// The calculator drops down inside a 1600 x 1000 screen wherever the amount field stands.
TEST(PocketCalculatorPlacement, StaysInsideTheScreen)
{
    struct Case {
        const char* name;
        QRect anchor;
        QPoint expected;
    };
    const QRect screen(0, 0, 1600, 1000);
    const QSize popup(230, 260);
    const Case cases[] = {
        {"below, right edges aligned", QRect(400, 100, 280, 24), QPoint(450, 124)},
        {"shifted right at the left edge", QRect(10, 100, 200, 24), QPoint(0, 124)},
        {"flipped above at the bottom", QRect(400, 900, 280, 24), QPoint(450, 640)},
        {"shifted left at the right edge", QRect(1500, 100, 300, 24), QPoint(1370, 124)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = PocketCalculator::Placement(c.anchor, popup, screen);
        EXPECT_EQ(at, c.expected);
        EXPECT_TRUE(screen.contains(QRect(at, popup)));
    }
}

} // namespace
} // namespace fendrel::test
