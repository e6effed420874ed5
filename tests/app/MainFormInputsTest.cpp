#include "WindowTestSupport.h"

#include "CurrencyEdit.h"
#include "DecimalSpinEdit.h"
#include "LoanViewModel.h"
#include "MonthYearDateEdit.h"
#include "PocketCalculator.h"
#include "UiFont.h"
#include "WholeSpinEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <tuple>
#include <variant>
#include <vector>

namespace fendrel::test {
namespace {

const char* const kSummaryLabels[] = {"lblPaymentValue",  "lblDateValue", "lblPeriodsValue",
                                      "lblInterestValue", "lblTaxValue",  "lblPMIValue"};

// A keystroke: typed text or one key.
using Stroke = std::variant<const char*, Qt::Key>;

void Press(QWidget* widget, const std::vector<Stroke>& strokes)
{
    for (const Stroke& stroke : strokes) {
        if (const auto* text = std::get_if<const char*>(&stroke))
            QTest::keyClicks(widget, QString::fromLatin1(*text));
        else
            QTest::keyClick(widget, std::get<Qt::Key>(stroke));
    }
}

void SelectAll(QWidget* widget)
{
    widget->setFocus(Qt::TabFocusReason);
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
}

// The six inputs, to compare two readings.
auto Inputs(const LoanParameters& p)
{
    return std::make_tuple(p.amount, p.annualRatePercent, p.termYears, p.startDate.year, p.startDate.month,
                           p.startDate.day, p.taxRatePercent, p.pmiRatePercent);
}

QStringList ExpectedSummary(const LoanParameters& parameters)
{
    const LoanViewModel model(parameters, RegionalSettings {});
    QStringList texts;
    for (const CaptionedText& line : model.summary())
        texts << QString::fromStdString(line.text);
    return texts;
}

// The figures of the default loan: 250 000 at 6.5 % for 30 years, tax 1.25 %, PMI 0.5 %.
TEST_F(MainFormTest, ShowsTheSummaryOfTheInitialInputs)
{
    Open();
    const QDate start = Find<MonthYearDateEdit>("editDate")->date();
    EXPECT_EQ(start, QDate::currentDate());
    const QString expected[] = {
        QStringLiteral("$1,944.75"),  QLocale().toString(start.addMonths(360), QStringLiteral("MMM yyyy")),
        QStringLiteral("360"),        QStringLiteral("$318,861.22"),
        QStringLiteral("$93,750.00"), QStringLiteral("$37,500.00")};
    const char* const captions[] = {"Monthly payment:", "Pay-off date:", "Number of periods:",
                                    "Total interest:",  "Total tax:",    "Total PMI:"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kSummaryLabels[i]);
        EXPECT_EQ(Text(kSummaryLabels[i]), expected[i]);
        QString captionName = QString::fromLatin1(kSummaryLabels[i])
                                  .replace(QStringLiteral("Value"), QStringLiteral("Caption"));
        EXPECT_EQ(Text(captionName.toLatin1().constData()), QString::fromLatin1(captions[i]));
        // A screen reader meets the value named by its caption, which labels it, and the figure
        // as its description.
        QAccessibleInterface* value = QAccessible::queryAccessibleInterface(Find(kSummaryLabels[i]));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->text(QAccessible::Name), QString::fromLatin1(captions[i]).chopped(1));
        EXPECT_EQ(value->text(QAccessible::Description), expected[i]);
        EXPECT_GE(value->parent()->indexOfChild(value), 0) << "not among its panel's children";
        const auto labels = value->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.front().first->object(), Find(captionName.toLatin1().constData()));
        // The grid, the charts and the report read this same object.
        EXPECT_EQ(QString::fromStdString(form->currentViewModel()->summary()[i].text), expected[i]);
    }
    EXPECT_EQ(Find<CurrencyEdit>("editAmount")->text(), QStringLiteral("250000.00"));
    EXPECT_EQ(Find<DecimalSpinEdit>("editInterest")->text(), QStringLiteral("6.5"));
    EXPECT_EQ(Find<WholeSpinEdit>("editTerm")->text(), QStringLiteral("30"));
    EXPECT_EQ(Find<DecimalSpinEdit>("editTax")->text(), QStringLiteral("1.25"));
    EXPECT_EQ(Find<DecimalSpinEdit>("editPMI")->text(), QStringLiteral("0.5"));
}

TEST_F(MainFormTest, EveryInputRecalculatesAsItIsTyped)
{
    struct Case {
        const char* name;
        const char* control;
        std::vector<Stroke> strokes;
        std::function<void(LoanParameters&)> change;
    };
    const std::vector<Case> cases = {
        {"amount", "editAmount", {"120000"}, [](LoanParameters& p) { p.amount = 1'200'000'000; }},
        {"rate", "editInterest", {"7.25"}, [](LoanParameters& p) { p.annualRatePercent = 7.25; }},
        {"term", "editTerm", {"15"}, [](LoanParameters& p) { p.termYears = 15; }},
        {"tax", "editTax", {"2"}, [](LoanParameters& p) { p.taxRatePercent = 2; }},
        {"pmi", "editPMI", {"0.75"}, [](LoanParameters& p) { p.pmiRatePercent = 0.75; }},
        {"date",
         "editDate",
         {Qt::Key_Up},
         [](LoanParameters& p) {
             const QDate next = QDate(p.startDate.year, p.startDate.month, p.startDate.day).addMonths(1);
             p.startDate = Date {next.year(), next.month(), next.day()};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        const LoanParameters before = form->readParameters();
        LoanParameters expected = before;
        c.change(expected);
        QWidget* control = Find(c.control);
        SelectAll(control);
        Press(control, c.strokes);
        QStringList shown;
        for (const char* label : kSummaryLabels)
            shown << Text(label);
        EXPECT_EQ(shown, ExpectedSummary(expected));
        EXPECT_NE(shown, ExpectedSummary(before));
        Close();
    }
}

TEST_F(MainFormTest, SpinEditsKeepTheirLimits)
{
    struct Case {
        const char* name;
        const char* control;
        bool selectAll;
        std::vector<Stroke> strokes;
        const char* text; // the control's text afterwards
        double value;
    };
    const std::vector<Case> cases = {
        {"zero after six is undone", "editTerm", true, {"6", "0"}, "6", 6},
        {"step down from one stays one", "editTerm", true, {"1", Qt::Key_Down}, "1", 1},
        {"large step up stops at fifty", "editTerm", true, {"45", Qt::Key_PageUp}, "50", 50},
        {"rate steps up a quarter", "editInterest", false, {Qt::Key_Up}, "6.75", 6.75},
        {"second quarter drops the fraction", "editInterest", false, {Qt::Key_Up, Qt::Key_Up}, "7", 7},
        {"large step down stops at zero", "editInterest", false, {Qt::Key_PageDown}, "0", 0},
        {"rate above fifty is refused", "editInterest", true, {"5", "1"}, "5", 5},
        {"more decimals than the loan file keeps are refused",
         "editTax",
         true,
         {"1.123456789"},
         "1.1234",
         1.1234},
        {"empty text keeps the value", "editTax", true, {Qt::Key_Backspace}, "", 1.25},
        {"lone minus keeps the value", "editPMI", true, {"-"}, "-", 0.5},
        {"negative number is refused", "editPMI", true, {"-", "1"}, "-", 0.5},
        {"leaving an empty text shows the value",
         "editTax",
         true,
         {Qt::Key_Backspace, Qt::Key_Tab},
         "1.25",
         1.25},
        {"leaving a padded number tidies it", "editInterest", true, {"07.50", Qt::Key_Tab}, "7.5", 7.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        auto* spin = Find<LimitedSpinEdit>(c.control);
        spin->setFocus(Qt::TabFocusReason);
        if (c.selectAll)
            SelectAll(spin);
        Press(spin, c.strokes);
        EXPECT_EQ(spin->text(), QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(spin->numericValue(), c.value);
        Close();
    }
}

// Keystrokes typed over the selected start date: what the field shows, the date the
// calculation reads, and that no other field took a key. A text that is no month (yet)
// leaves the date as it was and marks the field invalid; leaving the field writes the date.
TEST_F(MainFormTest, TypingIntoTheStartDateChangesOnlyTheDate)
{
    struct Case {
        const char* name;
        const char* locale;
        QString typed;
        QDate date;   // invalid: the date stays
        QString left; // the text after Tab
    };
    const QDate march2030(2030, 3, 15);
    const QString mar2030 = QStringLiteral("Mar 2030");
    const Case cases[] = {
        {"abbreviated month name", "en_US", QStringLiteral("Mar 2030"), march2030, mar2030},
        {"full month name, any case", "en_US", QStringLiteral("march 2030"), march2030, mar2030},
        {"month and year", "en_US", QStringLiteral("3 2030"), march2030, mar2030},
        {"with a slash", "en_US", QStringLiteral("03/2030"), march2030, mar2030},
        {"one-digit month with a slash", "en_US", QStringLiteral("3/2030"), march2030, mar2030},
        {"year first", "en_US", QStringLiteral("2030-03"), march2030, mar2030},
        {"with a point", "en_US", QStringLiteral("03.2030"), march2030, mar2030},
        {"the day is kept where the month has it", "en_US", QStringLiteral("Feb 2031"), QDate(2031, 2, 15),
         QStringLiteral("Feb 2031")},
        {"first month of the range", "en_US", QStringLiteral("1/0001"), QDate(1, 1, 15),
         QStringLiteral("Jan 0001")},
        {"last month of the range", "en_US", QStringLiteral("11/4637"), QDate(4637, 11, 15),
         QStringLiteral("Nov 4637")},
        {"German month name", "de_DE", QStringLiteral("März 2030"), march2030, QStringLiteral("März 2030")},
        {"Arabic-Indic digits", "ar_EG", QStringLiteral("\u0663/\u0662\u0660\u0663\u0660"), march2030,
         QLocale(QStringLiteral("ar_EG")).toString(march2030, QStringLiteral("MMM yyyy"))},
        {"a word", "en_US", QStringLiteral("soon"), QDate(), QString()},
        {"a year not typed in full", "en_US", QStringLiteral("Mar 203"), QDate(), QString()},
        {"month 13", "en_US", QStringLiteral("13/2030"), QDate(), QString()},
        {"after the last month", "en_US", QStringLiteral("Dec 4637"), QDate(), QString()},
    };
    const char* const others[] = {"editAmount", "editInterest", "editTerm", "editTax", "editPMI"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        auto* date = Find<MonthYearDateEdit>("editDate");
        date->setLocale(QLocale(QString::fromLatin1(c.locale)));
        date->setDate(QDate(2026, 12, 15));
        const QString before = date->text();
        const LoanParameters parameters = form->readParameters();
        QStringList otherTexts;
        for (const char* other : others)
            otherTexts << Find<QWidget>(other)->property("text").toString();

        SelectAll(date);
        TypeText(date, c.typed);
        EXPECT_EQ(QApplication::focusWidget(), date);
        EXPECT_EQ(date->text(), c.typed);
        EXPECT_EQ(date->date(), c.date.isValid() ? c.date : QDate(2026, 12, 15));
        EXPECT_EQ(date->isInvalid(), !c.date.isValid());
        LoanParameters expected = parameters;
        if (c.date.isValid())
            expected.startDate = Date {c.date.year(), c.date.month(), c.date.day()};
        EXPECT_EQ(Inputs(form->readParameters()), Inputs(expected));
        QStringList nowOthers;
        for (const char* other : others)
            nowOthers << Find<QWidget>(other)->property("text").toString();
        EXPECT_EQ(nowOthers, otherTexts);

        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_EQ(date->text(), c.date.isValid() ? c.left : before);
        EXPECT_FALSE(date->isInvalid());
        EXPECT_EQ(QApplication::focusWidget(), Find("editTax"));
        EXPECT_EQ(Inputs(form->readParameters()), Inputs(expected));
        Close();
    }
}

// Up and Down move the start date by a month, Page Up and Page Down by a year, across the
// year's end and never beyond the range; Enter writes a typed month in the locale's form.
TEST_F(MainFormTest, DateKeysStepByMonthAndYear)
{
    struct Case {
        const char* name;
        QDate from;
        Qt::Key key;
        QDate to;
    };
    const Case cases[] = {
        {"Up", QDate(2030, 12, 31), Qt::Key_Up, QDate(2031, 1, 31)},
        {"Down keeps the day where it can", QDate(2030, 3, 31), Qt::Key_Down, QDate(2030, 2, 28)},
        {"Page Up", QDate(2030, 3, 1), Qt::Key_PageUp, QDate(2031, 3, 1)},
        {"Page Down", QDate(2030, 3, 1), Qt::Key_PageDown, QDate(2029, 3, 1)},
        {"stops at the last day", QDate(4637, 11, 1), Qt::Key_Up, QDate(4637, 11, 25)},
        {"not before the first day", QDate(1, 1, 1), Qt::Key_PageDown, QDate(1, 1, 1)},
    };
    Open();
    auto* date = Find<MonthYearDateEdit>("editDate");
    date->setFocus(Qt::TabFocusReason);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        date->setDate(c.from);
        QTest::keyClick(date, c.key);
        EXPECT_EQ(date->date(), c.to);
        EXPECT_EQ(date->text(), QLocale().toString(c.to, QStringLiteral("MMM yyyy")));
        EXPECT_EQ(form->readParameters().startDate, (Date {c.to.year(), c.to.month(), c.to.day()}));
    }
    // Enter shows how a typed month was read, and the field keeps the focus.
    SelectAll(date);
    QTest::keyClicks(date, QStringLiteral("3/2030"));
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(date->text(), QStringLiteral("Mar 2030"));
    EXPECT_EQ(QApplication::focusWidget(), date);
}

TEST_F(MainFormTest, ZeroRateGivesTheZeroRateSummary)
{
    Open();
    SelectAll(Find("editAmount"));
    QTest::keyClicks(Find("editAmount"), QStringLiteral("120000"));
    SelectAll(Find("editTerm"));
    QTest::keyClicks(Find("editTerm"), QStringLiteral("10"));
    SelectAll(Find("editTax"));
    QTest::keyClicks(Find("editTax"), QStringLiteral("1.2"));
    SelectAll(Find("editPMI"));
    QTest::keyClicks(Find("editPMI"), QStringLiteral("0.6"));
    SelectAll(Find("editInterest"));
    QTest::keyClicks(Find("editInterest"), QStringLiteral("0"));
    EXPECT_TRUE(ShownErrors().isEmpty());
    EXPECT_EQ(Text("lblPaymentValue"), QStringLiteral("$1,180.00"));
    EXPECT_EQ(Text("lblInterestValue"), QStringLiteral("$0.00"));
    EXPECT_EQ(Text("lblTaxValue"), QStringLiteral("$14,400.00"));
    EXPECT_EQ(Text("lblPMIValue"), QStringLiteral("$7,200.00"));
    EXPECT_EQ(Text("lblPeriodsValue"), QStringLiteral("120"));
}

TEST_F(MainFormTest, DecimalTextsDropTrailingZerosAndUseTheRegionalSeparator)
{
    struct Case {
        double value;
        const char* separator;
        const char* text;
    };
    const Case cases[] = {
        {6.5, ".", "6.5"},
        {1.25, ".", "1.25"},
        {7, ".", "7"},
        {0, ".", "0"},
        {50, ".", "50"},
        {1.25, ",", "1,25"},
        {0.123456789, ".", "0.12345679"},
        {10.1, ",", "10,1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecimalSpinEdit::FormatDecimal(c.value, QString::fromLatin1(c.separator)),
                  QString::fromLatin1(c.text))
            << c.value << " with '" << c.separator << "'";
    }
}

TEST_F(MainFormTest, AmountTakesUnitsAndTheRegionalFractionOnly)
{
    struct Case {
        const char* name;
        std::vector<Stroke> strokes;
        std::int64_t value;
        const char* textAfterLeaving;
    };
    const std::vector<Case> cases = {
        {"units and a fraction", {"1234.5"}, 12'345'000, "1234.50"},
        {"a third fraction digit is refused", {"12.345"}, 123'400, "12.34"},
        {"a sign is refused", {"-7"}, 70'000, "7.00"},
        {"an empty text is zero", {Qt::Key_Backspace}, 0, "0.00"},
        {"fifteen whole digits are refused",
         {"123456789012345"},
         12'345'678'901'234 * 10'000LL,
         "12345678901234.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        auto* amount = Find<CurrencyEdit>("editAmount");
        SelectAll(amount);
        Press(amount, c.strokes);
        EXPECT_EQ(amount->value(), c.value);
        EXPECT_EQ(form->readParameters().amount, c.value);
        QTest::keyClick(amount, Qt::Key_Tab);
        EXPECT_EQ(amount->text(), QString::fromLatin1(c.textAfterLeaving));
        Close();
    }
}

TEST_F(MainFormTest, AmountShowsTheCurrencySymbolRightOfTheNumber)
{
    Open();
    auto* amount = Find<CurrencyEdit>("editAmount");
    auto* symbol = amount->findChild<QLabel*>(QStringLiteral("currencySymbol"));
    auto* button = amount->findChild<QWidget*>(QStringLiteral("calculatorButton"));
    ASSERT_TRUE(symbol && button);
    EXPECT_EQ(symbol->text(), QStringLiteral("$"));
    EXPECT_EQ(button->width(), 16);
    EXPECT_EQ(button->geometry().right(), amount->width() - 2);
    EXPECT_LE(symbol->geometry().right(), button->geometry().left());
    EXPECT_GE(amount->textMargins().right(), symbol->width() + button->width());
}

TEST_F(MainFormTest, CalculatorResultBecomesTheAmount)
{
    struct Case {
        const char* name;
        void (*open)(CurrencyEdit*);
        const char* keys;
        std::int64_t value;
    };
    const Case cases[] = {
        {"Alt+Down", [](CurrencyEdit* e) { QTest::keyClick(e, Qt::Key_Down, Qt::AltModifier); }, "2*3",
         60'000},
        {"button",
         [](CurrencyEdit* e) {
             QTest::mouseClick(e->findChild<QWidget*>(QStringLiteral("calculatorButton")), Qt::LeftButton);
         },
         "+1000", 2'510'000'000},
        {"rounded to cents", [](CurrencyEdit* e) { e->showCalculator(); }, "/3", 833'333'300},
        {"negative leaves the amount", [](CurrencyEdit* e) { e->showCalculator(); }, "-300000",
         2'500'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        auto* amount = Find<CurrencyEdit>("editAmount");
        amount->setFocus(Qt::TabFocusReason);
        c.open(amount);
        PocketCalculator* calculator = amount->calculator();
        ASSERT_TRUE(calculator->isVisible());
        QTest::keyClicks(calculator, QString::fromLatin1(c.keys));
        QTest::keyClick(calculator, Qt::Key_Return);
        EXPECT_FALSE(calculator->isVisible());
        EXPECT_EQ(amount->value(), c.value);
        LoanParameters expected = inputs::Defaults(form->readParameters().startDate);
        expected.amount = c.value;
        EXPECT_EQ(Text("lblPaymentValue"), ExpectedSummary(expected).front());
        Close();
    }
}

TEST_F(MainFormTest, CalculatorButtonsGetTheWindowFonts)
{
    Open();
    PocketCalculator* calculator = Find<CurrencyEdit>("editAmount")->calculator();
    for (const char* key : {"calc 7", "calc MR", "calc +", "calc ="}) {
        const auto* button = calculator->findChild<QPushButton*>(QString::fromLatin1(key));
        ASSERT_NE(button, nullptr) << key;
        EXPECT_EQ(button->font().family(), UiFontFamily()) << key;
        EXPECT_EQ(button->font().pointSize(), 10) << key;
    }
    for (const char* service : {"calc OK", "calc C", "calc Back"}) {
        const auto* button = calculator->findChild<QPushButton*>(QString::fromLatin1(service));
        ASSERT_NE(button, nullptr) << service;
        EXPECT_EQ(button->font().family(), UiFontFamily()) << service;
    }
}

TEST_F(MainFormTest, TabMovesThroughTheInputsWithTheTermSecond)
{
    Open();
    EXPECT_EQ(QApplication::focusWidget(), Find("editAmount"));
    for (const char* next : {"editTerm", "editInterest", "editDate", "editTax", "editPMI"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Find(next)) << "expected " << next;
    }
}

TEST_F(MainFormTest, CaptionOfTheFocusedInputIsBlue)
{
    Open();
    auto colour = [this](const char* label) {
        return Find<QLabel>(label)->palette().color(QPalette::WindowText);
    };
    const QColor blue(0, 0, 255);
    const QColor black(Qt::black);
    EXPECT_EQ(colour("lblAmount"), blue);
    EXPECT_EQ(colour("lblTerm"), black);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(colour("lblAmount"), black);
    EXPECT_EQ(colour("lblTerm"), blue);

    // Dropping down the calendar neither leaves nor re-enters the date.
    auto* date = Find<MonthYearDateEdit>("editDate");
    date->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(colour("lblTerm"), black);
    EXPECT_EQ(colour("lblDate"), blue);
    QTest::keyClick(date, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(date->calendarWidget()->isVisible());
    EXPECT_EQ(colour("lblDate"), blue);
    QTest::keyClick(date->calendarWidget(), Qt::Key_Escape);
    EXPECT_EQ(colour("lblDate"), blue);
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(colour("lblDate"), black);
    EXPECT_EQ(colour("lblTax"), blue);
}

TEST_F(MainFormTest, InputsAreNamedByTheirCaptions)
{
    Open();
    const std::pair<const char*, const char*> inputs[] = {
        {"editAmount", "Loan amount"}, {"editInterest", "Annual interest rate"},
        {"editDate", "Start date"},    {"editTerm", "Loan term"},
        {"editTax", "Property tax"},   {"editPMI", "Insurance (PMI)"}};
    for (const auto& [name, caption] : inputs) {
        EXPECT_EQ(Find(name)->accessibleName(), QString::fromLatin1(caption)) << name;
        EXPECT_TRUE(Find(name)->toolTip().isEmpty()) << name;
    }
}

TEST_F(MainFormTest, DatePickerShowsMonthAndYearWithTheRegionalWeek)
{
    Open();
    auto* date = Find<MonthYearDateEdit>("editDate");
    date->setDate(QDate(2006, 1, 31));
    EXPECT_EQ(date->text(), QStringLiteral("Jan 2006"));
    EXPECT_EQ(date->calendarWidget()->firstDayOfWeek(), QLocale().firstDayOfWeek());
    EXPECT_EQ(date->minimumDate(), QDate(1, 1, 1));
    EXPECT_EQ(date->maximumDate(), QDate(4637, 11, 25));
    EXPECT_EQ(form->readParameters().startDate, (Date {2006, 1, 31}));
    EXPECT_EQ(Text("lblDateValue"), QStringLiteral("Jan 2036"));
    // The field's locale reaches the calendar, a window of its own.
    date->setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(date->text(), QStringLiteral("Jan. 2006"));
    EXPECT_EQ(date->calendarWidget()->locale(), date->locale());
    EXPECT_EQ(date->calendarWidget()->firstDayOfWeek(), Qt::Monday);
}

TEST_F(MainFormTest, NewPutsBackTheInitialInputs)
{
    Open();
    SelectAll(Find("editTerm"));
    QTest::keyClicks(Find("editTerm"), QStringLiteral("15"));
    SelectAll(Find("editAmount"));
    QTest::keyClicks(Find("editAmount"), QStringLiteral("99"));
    ASSERT_NE(Text("lblPaymentValue"), QStringLiteral("$1,944.75"));
    Find<QAction>("mnuNew")->trigger();
    EXPECT_EQ(Find<WholeSpinEdit>("editTerm")->text(), QStringLiteral("30"));
    EXPECT_EQ(Find<CurrencyEdit>("editAmount")->value(), inputs::kDefaultAmount);
    EXPECT_EQ(Text("lblPaymentValue"), QStringLiteral("$1,944.75"));
    EXPECT_EQ(Text("lblPeriodsValue"), QStringLiteral("360"));
}

} // namespace
} // namespace fendrel::test
