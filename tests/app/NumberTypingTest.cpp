#include "WindowTestSupport.h"

#include "CurrencyEdit.h"
#include "DecimalSpinEdit.h"
#include "PocketCalculator.h"
#include "WholeSpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace fendrel::test {
namespace {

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
        {"ar_EG mixed digits and comma", arEG, QStringLiteral("1\u0662,7"),
         QStringLiteral("\u0661\u0662\u066B\u0667"), 12.7},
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

// Keystrokes typed into an emptied amount field: the regional separator starts the fraction,
// "." too (where the locale groups digits with it, only when it is not followed by exactly
// three digits); digits of any script show as the regional digits. Leaving the field writes
// the amount in the regional form with the regional number of decimals.
TEST(NumberTyping, AmountTakesRegionalDigitsAndSeparator)
{
    struct Case {
        const char* name;
        QLocale locale;
        QString typed;
        QString shown;
        std::int64_t value;
        QString left;
    };
    const QLocale enUS(QLocale::English, QLocale::UnitedStates);
    const QLocale deDE(QLocale::German, QLocale::Germany);
    const QLocale frFR(QLocale::French, QLocale::France);
    const QLocale arEG(QLocale::Arabic, QLocale::Egypt);
    const Case cases[] = {
        {"en_US point", enUS, QStringLiteral("1234.5"), QStringLiteral("1234.5"), 12'345'000,
         QStringLiteral("1234.50")},
        {"en_US comma is refused", enUS, QStringLiteral("12,5"), QStringLiteral("125"), 1'250'000,
         QStringLiteral("125.00")},
        {"de_DE comma", deDE, QStringLiteral("1234,5"), QStringLiteral("1234,5"), 12'345'000,
         QStringLiteral("1234,50")},
        // Where "." groups digits, it does so before exactly three digits; any other "." is
        // the decimal point. Its meaning shows once the field is left.
        {"de_DE point before three digits groups", deDE, QStringLiteral("250.000"), QStringLiteral("250.000"),
         2'500'000'000, QStringLiteral("250000,00")},
        {"de_DE point before two digits is the decimal point", deDE, QStringLiteral("250000.50"),
         QStringLiteral("250000.50"), 2'500'005'000, QStringLiteral("250000,50")},
        {"de_DE thousands", deDE, QStringLiteral("1.500"), QStringLiteral("1.500"), 15'000'000,
         QStringLiteral("1500,00")},
        {"de_DE point before one digit", deDE, QStringLiteral("1.5"), QStringLiteral("1.5"), 15'000,
         QStringLiteral("1,50")},
        {"de_DE point at the end", deDE, QStringLiteral("1."), QStringLiteral("1."), 10'000,
         QStringLiteral("1,00")},
        {"de_DE groups and a decimal comma", deDE, QStringLiteral("1.250.000,75"),
         QStringLiteral("1.250.000,75"), 12'500'007'500, QStringLiteral("1250000,75")},
        {"de_DE groups and a decimal point", deDE, QStringLiteral("1.250.5"), QStringLiteral("1.250.5"),
         12'505'000, QStringLiteral("1250,50")},
        {"de_DE a fourth digit after the point is refused", deDE, QStringLiteral("1.5000"),
         QStringLiteral("1.500"), 15'000'000, QStringLiteral("1500,00")},
        {"de_DE a second decimal point is refused", deDE, QStringLiteral("2.5.0"), QStringLiteral("2.50"),
         25'000, QStringLiteral("2,50")},
        {"de_DE fifteen whole digits in groups are refused", deDE, QStringLiteral("123.456.789.012.345"),
         QStringLiteral("123.456.789.012.34"), 1'234'567'890'123'400, QStringLiteral("123456789012,34")},
        {"fr_FR point", frFR, QStringLiteral("12.5"), QStringLiteral("12,5"), 125'000,
         QStringLiteral("12,50")},
        {"fr_FR point before three digits is the decimal point", frFR, QStringLiteral("250000.50"),
         QStringLiteral("250000,50"), 2'500'005'000, QStringLiteral("250000,50")},
        {"fr_FR grouping space is refused", frFR, QStringLiteral("1 500"), QStringLiteral("1500"), 15'000'000,
         QStringLiteral("1500,00")},
        {"en_US point before three digits", enUS, QStringLiteral("1.500"), QStringLiteral("1.50"), 15'000,
         QStringLiteral("1.50")},
        {"ar_EG ASCII digits and point", arEG, QStringLiteral("12.5"),
         QStringLiteral("\u0661\u0662\u066B\u0665"), 125'000,
         QStringLiteral("\u0661\u0662\u066B\u0665\u0660")},
        {"ar_EG Arabic-Indic digits", arEG, QStringLiteral("\u0663\u0660\u066B\u0662\u0665"),
         QStringLiteral("\u0663\u0660\u066B\u0662\u0665"), 302'500,
         QStringLiteral("\u0663\u0660\u066B\u0662\u0665")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* amount = new CurrencyEdit(&window);
        auto* other = new CurrencyEdit(&window);
        other->move(0, 40);
        amount->setLocale(c.locale);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        amount->setFocus();
        amount->selectAll();
        QTest::keyClick(amount, Qt::Key_Delete);
        TypeText(amount, c.typed);
        EXPECT_EQ(amount->text(), c.shown);
        EXPECT_EQ(amount->value(), c.value);
        other->setFocus();
        EXPECT_EQ(amount->text(), c.left);
    }
}

// Every field shows its value in the regional digits and decimal separator, as the grid and
// the summary write numbers, and follows a change of its locale.
TEST(NumberTyping, FieldsShowTheRegionalDigits)
{
    struct Case {
        const char* locale;
        QString rate;   // 6.5
        QString term;   // 30
        QString amount; // 250000
    };
    const Case cases[] = {
        {"en_US", QStringLiteral("6.5"), QStringLiteral("30"), QStringLiteral("250000.00")},
        {"de_DE", QStringLiteral("6,5"), QStringLiteral("30"), QStringLiteral("250000,00")},
        {"ar_EG", QStringLiteral("\u0666\u066B\u0665"), QStringLiteral("\u0663\u0660"),
         QStringLiteral("\u0662\u0665\u0660\u0660\u0660\u0660\u066B\u0660\u0660")},
        {"fa_IR", QStringLiteral("\u06F6\u066B\u06F5"), QStringLiteral("\u06F3\u06F0"),
         QStringLiteral("\u06F2\u06F5\u06F0\u06F0\u06F0\u06F0")},
        {"hi_IN", QStringLiteral("6.5"), QStringLiteral("30"), QStringLiteral("250000.00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        DecimalSpinEdit rate;
        WholeSpinEdit term;
        CurrencyEdit amount;
        rate.setLimits(0, 50);
        term.setLimits(1, 50);
        rate.setValue(6.5);
        term.setValue(30);
        amount.setValue(2'500'000'000);
        const QLocale locale(QString::fromLatin1(c.locale));
        rate.setLocale(locale);
        term.setLocale(locale);
        amount.setLocale(locale);
        EXPECT_EQ(rate.text(), c.rate);
        EXPECT_EQ(term.text(), c.term);
        EXPECT_EQ(amount.text(), c.amount);
    }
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
