#include "WindowTestSupport.h"

#include "Contrast.h"
#include "CurrencyEdit.h"
#include "DesignColours.h"
#include "DesktopAppearance.h"
#include "LinkLabel.h"
#include "MonthYearDateEdit.h"
#include "PocketCalculator.h"
#include "RepaymentChart.h"
#include "SchemeFollower.h"
#include "SummaryPie.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPieSeries>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cctype>
#include <functional>

namespace fendrel::test {
namespace {

using colours::Scheme;
using ColorScheme = DesktopAppearance::ColorScheme;

QPalette PaletteOf(QColor window, QColor text, QColor base, QColor highlight, QColor link)
{
    QPalette palette;
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, base);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, window);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Highlight, highlight);
        palette.setColor(group, QPalette::HighlightedText, window);
        palette.setColor(group, QPalette::Link, link);
    }
    return palette;
}

// A dark desktop theme, as GTK's dark Adwaita gives it.
QPalette DarkPalette()
{
    QPalette dark = PaletteOf({43, 43, 43}, {238, 238, 238}, {30, 30, 30}, {42, 130, 218}, {120, 170, 255});
    dark.setColor(QPalette::AlternateBase, QColor(50, 50, 50));
    return dark;
}
// An ordinary light theme: grey window, black text on white fields.
QPalette GreyLightPalette()
{
    return PaletteOf({239, 239, 239}, Qt::black, Qt::white, {48, 140, 198}, {0, 0, 255});
}
QPalette BlackOnWhite() { return PaletteOf(Qt::white, Qt::black, Qt::white, {0, 0, 160}, {0, 0, 160}); }
QPalette WhiteOnBlack() { return PaletteOf(Qt::black, Qt::white, Qt::black, {255, 255, 0}, {255, 255, 0}); }

// The colour that covers most of the area: the background the text is drawn on.
QColor MostCommonColour(const QImage& image)
{
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor(best);
}

int PixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, y)).rgb() == colour.rgb();
    return count;
}

std::string Name(const QColor& colour) { return colour.name().toStdString(); }

// The desktop the test sets up: the application palette the platform theme would give and
// what the settings portal says.
struct Desktop {
    const char* name;
    std::function<QPalette()> palette; // empty: the platform's own (light) palette
    ColorScheme portal;
    bool portalContrast;
    Scheme expected;
};

void PrintTo(const Desktop& desktop, std::ostream* out) { *out << desktop.name; }

class ThemeTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        original_ = QApplication::palette();
    }
    void TearDown() override
    {
        form.reset();
        DesktopAppearance::Shared().setColorScheme(ColorScheme::NoPreference);
        DesktopAppearance::Shared().setHighContrast(false);
        QApplication::setPalette(original_);
        MainFormTest::TearDown();
    }

    void SetDesktop(const Desktop& desktop)
    {
        QApplication::setPalette(desktop.palette ? desktop.palette() : original_);
        DesktopAppearance::Shared().setColorScheme(desktop.portal);
        DesktopAppearance::Shared().setHighContrast(desktop.portalContrast);
    }

    // The window with an extra payment each month, so that every line and slice is drawn.
    void OpenWithExtras()
    {
        Open();
        QWidget* toggle = Find("btnExtrasToggle");
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Space);
        QWidget* monthly = Find("editExtraMonthly");
        monthly->setFocus(Qt::TabFocusReason);
        QTest::keyClick(monthly, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(monthly, QStringLiteral("300"));
        ASSERT_TRUE(Find<RepaymentChart>("PaymentChart")->seInterestWithoutExtras()->isVisible());
        // Closing costs large enough for their slice to be seen.
        QWidget* costs = Find("btnCostsToggle");
        costs->setFocus(Qt::TabFocusReason);
        QTest::keyClick(costs, Qt::Key_Space);
        QWidget* fees = Find("editLenderFees");
        fees->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(fees, QStringLiteral("40000"));
        ASSERT_EQ(Find<SummaryPie>("chTotal")->sePie()->count(), 6);
    }

    QImage GrabPage(const char* page, QWidget* content)
    {
        Find<QTabWidget>("ReportPages")->setCurrentWidget(Find(page));
        QCoreApplication::processEvents();
        return content->grab().toImage();
    }

    QPalette original_;
};

const Desktop kDesktops[] = {
    {"light theme", {}, ColorScheme::NoPreference, false, Scheme::Light},
    {"dark theme", DarkPalette, ColorScheme::NoPreference, false, Scheme::Dark},
    {"portal prefers dark over a light theme", {}, ColorScheme::PreferDark, false, Scheme::Dark},
    {"portal prefers light over a dark theme", DarkPalette, ColorScheme::PreferLight, false, Scheme::Light},
    {"black on white", BlackOnWhite, ColorScheme::NoPreference, false, Scheme::HighContrast},
    {"white on black", WhiteOnBlack, ColorScheme::PreferLight, false, Scheme::HighContrast},
    {"portal asks for contrast", WhiteOnBlack, ColorScheme::NoPreference, true, Scheme::HighContrast},
};

// Which look the window takes, from the override, the portal and the palette.
TEST(SchemeChoice, OverrideThenContrastThenPortalThenPalette)
{
    struct Case {
        const char* name;
        QString override;
        ColorScheme portal;
        bool contrast;
        QPalette palette;
        Scheme expected;
    };
    const Case cases[] = {
        {"grey light palette", {}, ColorScheme::NoPreference, false, GreyLightPalette(), Scheme::Light},
        {"dark palette", {}, ColorScheme::NoPreference, false, DarkPalette(), Scheme::Dark},
        {"portal dark wins over the palette",
         {},
         ColorScheme::PreferDark,
         false,
         GreyLightPalette(),
         Scheme::Dark},
        {"portal light wins over the palette",
         {},
         ColorScheme::PreferLight,
         false,
         DarkPalette(),
         Scheme::Light},
        {"portal contrast", {}, ColorScheme::PreferDark, true, DarkPalette(), Scheme::HighContrast},
        {"black on white palette", {}, ColorScheme::PreferDark, false, BlackOnWhite(), Scheme::HighContrast},
        {"white on black palette",
         {},
         ColorScheme::NoPreference,
         false,
         WhiteOnBlack(),
         Scheme::HighContrast},
        {"override dark", QStringLiteral("dark"), ColorScheme::PreferLight, false, GreyLightPalette(),
         Scheme::Dark},
        {"override light", QStringLiteral("light"), ColorScheme::NoPreference, true, WhiteOnBlack(),
         Scheme::Light},
        {"override high contrast", QStringLiteral("high-contrast"), ColorScheme::NoPreference, false,
         GreyLightPalette(), Scheme::HighContrast},
        {"unknown override is no override", QStringLiteral("sepia"), ColorScheme::NoPreference, false,
         DarkPalette(), Scheme::Dark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopAppearance desktop;
        desktop.setColorScheme(c.portal);
        desktop.setHighContrast(c.contrast);
        EXPECT_EQ(SchemeFollower::Choose(c.override, desktop, c.palette), c.expected);
    }
}

// Contrast ratios as WCAG 2.1 defines them (relative luminance, SC 1.4.3 for text at 4.5:1,
// SC 1.4.11 for graphical objects and focus indicators at 3:1), measured on the pixels of
// the window as it is drawn.
class ThemeContrastTest : public ThemeTest, public ::testing::WithParamInterface<Desktop> { };

TEST_P(ThemeContrastTest, EveryTextIsReadable)
{
    SetDesktop(GetParam());
    Open();
    EXPECT_EQ(colours::CurrentLook().scheme, GetParam().expected);
    const QImage shot = form->grab().toImage();
    struct Text {
        QWidget* widget;
        QColor colour;
    };
    std::vector<Text> texts;
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty() && label->pixmap().isNull())
            texts.push_back({label, label->palette().color(label->foregroundRole())});
    }
    for (QToolButton* button : form->findChildren<QToolButton*>()) {
        if (button->isVisible() && !button->text().isEmpty())
            texts.push_back({button, button->palette().color(QPalette::ButtonText)});
    }
    QHeaderView* header = Find<QTableView>("PaymentSchedule")->horizontalHeader();
    texts.push_back({header, header->palette().color(QPalette::ButtonText)});
    ASSERT_GT(texts.size(), 20u);
    for (const Text& text : texts) {
        const QRect area(text.widget->mapTo(form.get(), QPoint(0, 0)), text.widget->size());
        const QColor background = MostCommonColour(shot.copy(area));
        EXPECT_GE(ContrastRatio(text.colour, background), 4.5)
            << text.widget->metaObject()->className() << " " << text.widget->objectName().toStdString()
            << ": " << Name(text.colour) << " on " << Name(background);
    }
    // The links are drawn in the look's link colour, readable where they stand.
    for (const char* name : {"Site", "lblAllowContent"}) {
        auto* link = Find<LinkLabel>(name);
        const QImage drawn = link->grab().toImage();
        const QColor background = MostCommonColour(drawn);
        const QColor colour = colours::CurrentLook().link;
        EXPECT_GT(PixelsOf(drawn, colour), 3) << name << " has no pixel of " << Name(colour);
        EXPECT_GE(ContrastRatio(colour, background), 4.5)
            << name << ": " << Name(colour) << " on " << Name(background);
    }
    // The grid's rows, both stripes and the selection, which stands out from both.
    auto* grid = Find<QTableView>("PaymentSchedule");
    grid->selectRow(1);
    QCoreApplication::processEvents();
    const QPalette rows = grid->palette();
    for (auto stripe : {QPalette::Base, QPalette::AlternateBase})
        EXPECT_GE(ContrastRatio(rows.color(QPalette::Highlight), rows.color(stripe)), 3.0);
    for (auto [text, background] : {std::pair {QPalette::Text, QPalette::Base},
                                    {QPalette::Text, QPalette::AlternateBase},
                                    {QPalette::HighlightedText, QPalette::Highlight}}) {
        EXPECT_GE(ContrastRatio(rows.color(text), rows.color(background)), 4.5)
            << Name(rows.color(text)) << " on " << Name(rows.color(background));
        EXPECT_GT(PixelsOf(grid->viewport()->grab().toImage(), rows.color(background)), 100)
            << Name(rows.color(background)) << " is not drawn";
    }
}

TEST_P(ThemeContrastTest, ChartLinesSlicesAndTheirTextsStandOut)
{
    SetDesktop(GetParam());
    OpenWithExtras();
    const colours::Look& look = colours::CurrentLook();

    auto* chart = Find<RepaymentChart>("PaymentChart");
    const QImage lines = GrabPage("tabChart", chart);
    const QColor background = MostCommonColour(lines);
    EXPECT_EQ(background.rgb(), look.chartBackground.rgb());
    for (QLineSeries* series :
         {chart->sePrincipal(), chart->seInterest(), chart->seInterestWithoutExtras()}) {
        SCOPED_TRACE(series->name().toStdString());
        const QColor colour = series->pen().color();
        EXPECT_GT(PixelsOf(lines, colour), 20) << Name(colour) << " is not drawn";
        EXPECT_GE(ContrastRatio(colour, background), 3.0) << Name(colour) << " on " << Name(background);
    }
    EXPECT_GT(PixelsOf(lines, look.chartText), 20);
    EXPECT_GE(ContrastRatio(look.chartText, background), 4.5);
    // The line without extras differs from the interest line and is dashed in the legend too.
    const QPen plain = chart->seInterestWithoutExtras()->pen();
    EXPECT_EQ(plain.style(), Qt::DashLine);
    if (look.scheme != Scheme::HighContrast)
        EXPECT_NE(plain.color(), chart->seInterest()->pen().color());
    else
        EXPECT_NE(plain.style(), chart->seInterest()->pen().style());
    const auto markers = chart->chart()->legend()->markers(chart->seInterestWithoutExtras());
    ASSERT_EQ(markers.size(), 1);
    EXPECT_EQ(markers.front()->shape(), QLegend::MarkerShapeFromSeries);
    EXPECT_EQ(markers.front()->pen().style(), Qt::DashLine);

    auto* pie = Find<SummaryPie>("chTotal");
    const QImage slices = GrabPage("tabTotal", pie);
    // The pie's background runs from its centre colour to its edge colour.
    const std::vector<QColor> backgrounds {look.pieCentre, look.pieEdge, MostCommonColour(slices)};
    for (std::size_t i = 0; i < look.slices.size(); ++i) {
        SCOPED_TRACE(i);
        const QColor colour = look.slices[i];
        EXPECT_GT(PixelsOf(slices, colour), 20) << Name(colour) << " is not drawn";
        for (const QColor& behind : backgrounds)
            EXPECT_GE(ContrastRatio(colour, behind), 3.0) << Name(colour) << " on " << Name(behind);
    }
    EXPECT_GT(PixelsOf(slices, look.chartText), 20);
    for (const QColor& behind : backgrounds)
        EXPECT_GE(ContrastRatio(look.chartText, behind), 4.5)
            << Name(look.chartText) << " on " << Name(behind);
}

TEST_P(ThemeContrastTest, FocusIndicatorsStandOut)
{
    SetDesktop(GetParam());
    Open();
    const QColor focus = colours::CurrentLook().focus;
    auto* tabs = Find<QTabWidget>("ReportPages")->tabBar();
    auto* site = Find<LinkLabel>("Site");
    for (QWidget* stop : {static_cast<QWidget*>(tabs), static_cast<QWidget*>(site)}) {
        SCOPED_TRACE(stop->metaObject()->className());
        stop->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QImage drawn = stop->grab().toImage();
        if (stop == tabs)
            drawn = drawn.copy(tabs->tabRect(tabs->currentIndex()));
        const QColor background = MostCommonColour(drawn);
        EXPECT_GT(PixelsOf(drawn, focus), 5) << "no focus frame in " << Name(focus);
        EXPECT_GE(ContrastRatio(focus, background), 3.0) << Name(focus) << " on " << Name(background);
    }
    // The grid's current row, not selected, is framed on either stripe.
    auto* grid = Find<QTableView>("PaymentSchedule");
    grid->setFocus(Qt::TabFocusReason);
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        grid->selectionModel()->clearSelection();
        grid->selectionModel()->setCurrentIndex(grid->model()->index(row, 1), QItemSelectionModel::NoUpdate);
        QCoreApplication::processEvents();
        const QImage drawn = grid->viewport()->grab(grid->visualRect(grid->currentIndex())).toImage();
        const QColor stripe = MostCommonColour(drawn);
        EXPECT_GT(PixelsOf(drawn, focus), 10) << "no focus frame in " << Name(focus);
        EXPECT_GE(ContrastRatio(focus, stripe), 3.0) << Name(focus) << " on " << Name(stripe);
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, ThemeContrastTest, ::testing::ValuesIn(kDesktops), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// The desktop changes while the window is open: the window, its charts and its bar follow.
TEST_F(ThemeTest, SwitchesWhileRunning)
{
    struct Step {
        const char* name;
        std::function<void()> change;
        Scheme expected;
    };
    const Step steps[] = {
        {"portal turns dark", [] { DesktopAppearance::Shared().setColorScheme(ColorScheme::PreferDark); },
         Scheme::Dark},
        {"portal turns light", [] { DesktopAppearance::Shared().setColorScheme(ColorScheme::PreferLight); },
         Scheme::Light},
        {"portal forgets, theme turns dark",
         [] {
             DesktopAppearance::Shared().setColorScheme(ColorScheme::NoPreference);
             QApplication::setPalette(DarkPalette());
         },
         Scheme::Dark},
        {"portal asks for contrast", [] { DesktopAppearance::Shared().setHighContrast(true); },
         Scheme::HighContrast},
        {"contrast off, theme turns light",
         [this] {
             DesktopAppearance::Shared().setHighContrast(false);
             QApplication::setPalette(original_);
         },
         Scheme::Light},
    };
    Open();
    // A box already open when the desktop changes follows too.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Fendrel"), QStringLiteral("Text"),
                    QMessageBox::Ok, form.get());
    box.show();
    auto* chart = Find<RepaymentChart>("PaymentChart");
    auto* pie = Find<SummaryPie>("chTotal");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        QCoreApplication::processEvents();
        const colours::Look& look = colours::CurrentLook();
        EXPECT_EQ(look.scheme, step.expected);
        EXPECT_EQ(form->palette().color(QPalette::Window), look.palette.color(QPalette::Window));
        EXPECT_EQ(form->palette().color(QPalette::WindowText), look.palette.color(QPalette::WindowText));
        EXPECT_EQ(box.palette().color(QPalette::Window), look.palette.color(QPalette::Window));
        EXPECT_EQ(MostCommonColour(GrabPage("tabChart", chart)).rgb(), look.chartBackground.rgb());
        EXPECT_EQ(chart->sePrincipal()->pen().color(), look.principalLine);
        const QImage slices = GrabPage("tabTotal", pie);
        EXPECT_GT(PixelsOf(slices, look.slices[0]), 20);
        EXPECT_EQ(MostCommonColour(Find("barControl")->grab().toImage()).rgb(), look.bar.rgb());
        EXPECT_EQ(Find<QLabel>("lblTerm")->palette().color(QPalette::WindowText), look.text);
        EXPECT_EQ(Find<QLabel>("lblTermYears")->palette().color(QPalette::WindowText), look.text);
        Find<QTabWidget>("ReportPages")->setCurrentIndex(0);
    }
}

// Pop-ups are windows of their own: each takes the window's palette, whatever the theme's.
TEST_F(ThemeTest, PopUpsTakeTheWindowsPalette)
{
    struct Popup {
        const char* name;
        std::function<QWidget*()> open;
    };
    const Popup popups[] = {
        {"message box",
         [this] {
             auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Fendrel"),
                                         QStringLiteral("Text"), QMessageBox::Ok, form.get());
             box->setAttribute(Qt::WA_DeleteOnClose);
             box->show();
             return static_cast<QWidget*>(box);
         }},
        {"menu",
         [this] {
             auto* menu = Find<QMenu>("mnuFile");
             menu->popup(form->mapToGlobal(QPoint(10, 10)));
             return static_cast<QWidget*>(menu);
         }},
        {"date picker",
         [this] {
             auto* date = Find<MonthYearDateEdit>("editDate");
             date->setFocus(Qt::TabFocusReason);
             QTest::keyClick(date, Qt::Key_Down, Qt::AltModifier);
             return date->calendarWidget()->window();
         }},
        {"pocket calculator",
         [this] {
             auto* amount = Find<CurrencyEdit>("editAmount");
             amount->setFocus(Qt::TabFocusReason);
             QTest::keyClick(amount, Qt::Key_Down, Qt::AltModifier);
             return static_cast<QWidget*>(amount->calculator());
         }},
    };
    const Desktop desktops[] = {kDesktops[0], kDesktops[1], kDesktops[2], kDesktops[6]};
    for (const Desktop& desktop : desktops) {
        SetDesktop(desktop);
        Open();
        const QPalette& palette = colours::CurrentLook().palette;
        for (const Popup& popup : popups) {
            SCOPED_TRACE(std::string(desktop.name) + ", " + popup.name);
            QWidget* window = popup.open();
            ASSERT_TRUE(window->isVisible());
            for (auto role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                              QPalette::Button, QPalette::ButtonText, QPalette::Highlight})
                EXPECT_EQ(window->palette().color(role), palette.color(role)) << role;
            window->close();
        }
        Close();
    }
}

// The date picker's day names and numbers stand out from its fields in every look.
TEST_P(ThemeContrastTest, DatePickerIsReadable)
{
    SetDesktop(GetParam());
    Open();
    auto* date = Find<MonthYearDateEdit>("editDate");
    date->setFocus(Qt::TabFocusReason);
    QTest::keyClick(date, Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget* calendar = date->calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    const QImage drawn = days->viewport()->grab().toImage();
    const QPalette palette = calendar->palette();
    const QColor base = palette.color(QPalette::Base), header = palette.color(QPalette::AlternateBase);
    EXPECT_EQ(MostCommonColour(drawn).rgb(), base.rgb());
    const QColor weekend = calendar->weekdayTextFormat(Qt::Sunday).foreground().color();
    const QTextCharFormat monday = calendar->weekdayTextFormat(Qt::Monday);
    const QColor weekday = monday.hasProperty(QTextFormat::ForegroundBrush) ? monday.foreground().color()
                                                                            : palette.color(QPalette::Text);
    for (const QColor& text : {weekday, weekend}) {
        EXPECT_GT(PixelsOf(drawn, text), 10) << Name(text) << " is not drawn";
        for (const QColor& behind : {base, header})
            EXPECT_GE(ContrastRatio(text, behind), 4.5) << Name(text) << " on " << Name(behind);
    }
    calendar->window()->close();
}

} // namespace
} // namespace fendrel::test
