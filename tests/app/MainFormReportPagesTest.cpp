#include "CurrencyEdit.h"
#include "HtmlStatusBar.h"
#include "LimitedSpinEdit.h"
#include "MonthYearDateEdit.h"
#include "PaymentScheduleView.h"
#include "RepaymentChart.h"
#include "ScheduleColumnLayout.h"
#include "SchedulePane.h"
#include "SummaryPie.h"
#include "WindowTestSupport.h"

#include <QAccessible>
#include <QCategoryAxis>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPieSeries>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <functional>

namespace fendrel::test {
namespace {

// The schedule grid and the two charts as the main window hosts and feeds them.
class ReportPagesTest : public MainFormTest {
protected:
    PaymentScheduleView* grid() const { return Find<PaymentScheduleView>("PaymentSchedule"); }
    RepaymentChart* chart() const { return Find<RepaymentChart>("PaymentChart"); }
    SummaryPie* pie() const { return Find<SummaryPie>("chTotal"); }
    QWidget* strip() const { return Find("pnlStatus"); }
    QTabWidget* pages() const { return Find<QTabWidget>("ReportPages"); }

    void setTerm(int years) { Find<LimitedSpinEdit>("editTerm")->setNumericValue(years); }
    static QString Description(QWidget* widget)
    {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    }

    void clickRow(int row)
    {
        const QModelIndex index = grid()->model()->index(row, 1);
        grid()->scrollTo(index);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
    }
};

TEST_F(ReportPagesTest, EveryRecalculationRefillsGridSeriesAndPie)
{
    struct Case {
        int termYears;
        int rows;
    };
    const Case cases[] = {{30, 360}, {15, 180}, {1, 12}, {50, 600}};
    Open();
    for (const auto& c : cases) {
        setTerm(c.termYears);
        EXPECT_EQ(grid()->model()->rowCount(), c.rows) << c.termYears;
        EXPECT_EQ(chart()->sePrincipal()->count(), c.rows + 1) << c.termYears;
        EXPECT_EQ(chart()->seInterest()->count(), c.rows + 1) << c.termYears;
        EXPECT_EQ(chart()->seBalance()->count(), c.rows + 1) << c.termYears;
        EXPECT_EQ(chart()->bottomAxis()->max(), c.rows) << c.termYears;
        EXPECT_EQ(pie()->sePie()->count(), 4) << c.termYears;
    }
    setTerm(30);
    const char* marks[] = {"35.71%", "45.54%", "13.39%", "5.36%"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pie()->sePie()->slices()[i]->label(), marks[i]);
}

TEST_F(ReportPagesTest, RepaymentChartTabTakesTheFocusFromTheGrid)
{
    Open();
    clickRow(0);
    ASSERT_TRUE(strip()->isVisible());
    pages()->setCurrentWidget(Find("tabChart"));
    EXPECT_TRUE(Find("grpSummary")->hasFocus());
    EXPECT_FALSE(grid()->selectionModel()->hasSelection());
    pages()->setCurrentWidget(Find("tabSchedule"));
    EXPECT_FALSE(strip()->isVisible());
    clickRow(1);
    EXPECT_TRUE(strip()->isVisible());
}

TEST_F(ReportPagesTest, SummaryChartTabTurnsThePieOnlyTheFirstTime)
{
    Open();
    EXPECT_FALSE(pie()->PieTimer()->isActive());
    pages()->setCurrentWidget(Find("tabTotal"));
    EXPECT_TRUE(pie()->PieTimer()->isActive());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !pie()->PieTimer()->isActive(); }));
    EXPECT_EQ(pie()->rotationAngle(), 0);
    pages()->setCurrentWidget(Find("tabSchedule"));
    pages()->setCurrentWidget(Find("tabTotal"));
    EXPECT_FALSE(pie()->PieTimer()->isActive());
}

TEST_F(ReportPagesTest, ResizingKeepsTheVisibleColumnsFillingTheGrid)
{
    Open();
    for (const QSize size : {QSize(900, 700), QSize(1400, 900), QSize(650, 580)}) {
        form->resize(size);
        QApplication::processEvents();
        const auto expected = ScheduleColumnWidths(grid()->viewport()->width());
        const auto* panels = Find<HtmlStatusBar>("sbSchedule");
        for (int column : {1, 2, 3, 7}) {
            EXPECT_EQ(grid()->columnWidth(column), expected[column]) << size.width();
            EXPECT_EQ(panels->panel(column)->width(), expected[column]) << size.width();
        }
        const int used = expected[1] + expected[2] + expected[3] + expected[7];
        EXPECT_GE(used, grid()->viewport()->width() - 3) << size.width();
    }
}

// Regional settings of another locale for one test; English (United States) afterwards.
class DefaultLocale {
public:
    explicit DefaultLocale(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~DefaultLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;
};

// Egyptian Arabic writes Arabic-Indic digits: the input fields, the picker, the summary, the
// grid, the pie marks and both chart axes all show them, and the picker names a month as the
// grid does.
TEST_F(ReportPagesTest, OneDigitSystemUnderEgyptianArabic)
{
    const DefaultLocale arabic("ar_EG");
    Open();
    auto* date = Find<MonthYearDateEdit>("editDate");
    date->setDate(QDate(2026, 12, 12));
    const QString december = date->text();
    EXPECT_EQ(december, QStringLiteral("ديسمبر ٢٠٢٦"));

    date->setDate(QDate(2026, 11, 12));
    EXPECT_EQ(date->text(), QStringLiteral("نوفمبر ٢٠٢٦"));
    EXPECT_EQ(grid()->model()->index(0, 1).data().toString(), december);
    EXPECT_EQ(grid()->model()->index(0, 2).data().toString(), QStringLiteral("١٬٣٥٤٫١٧\u00a0ج.م.\u200f"));
    EXPECT_EQ(Text("lblDateValue"), QStringLiteral("نوفمبر ٢٠٥٦"));
    EXPECT_EQ(Text("lblPeriodsValue"), QStringLiteral("٣٦٠"));
    EXPECT_EQ(Text("lblPaymentValue"), QStringLiteral("١٬٩٤٤٫٧٥\u00a0ج.م.\u200f"));
    EXPECT_EQ(pie()->sePie()->slices().at(0)->label(), QStringLiteral("٣٥٫٧١%"));

    EXPECT_EQ(Find<CurrencyEdit>("editAmount")->text(), QStringLiteral("٢٥٠٠٠٠٫٠٠"));
    EXPECT_EQ(Find<QAbstractSpinBox>("editInterest")->text(), QStringLiteral("٦٫٥"));
    EXPECT_EQ(Find<QAbstractSpinBox>("editTerm")->text(), QStringLiteral("٣٠"));
    EXPECT_EQ(chart()->leftAxis()->categoriesLabels().last(), QStringLiteral("٤٠٠٬٠٠٠\u00a0ج.م.\u200f"));
    EXPECT_EQ(chart()->bottomAxis()->categoriesLabels().last(), QStringLiteral("٣٦٠"));
}

// The window reads the regional settings once; a change of its locale rewrites the figures,
// the fields and the charts in the new conventions at once, without a keystroke.
TEST_F(ReportPagesTest, ALocaleChangeRewritesEveryFigure)
{
    Open();
    EXPECT_EQ(Text("lblPaymentValue"), QStringLiteral("$1,944.75"));
    form->setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Text("lblPaymentValue"), QStringLiteral("1.944,75\u00a0€"));
    EXPECT_EQ(grid()->model()->index(0, 2).data().toString(), QStringLiteral("1.354,17\u00a0€"));
    EXPECT_EQ(Find<CurrencyEdit>("editAmount")->text(), QStringLiteral("250000,00"));
    EXPECT_EQ(Find<QAbstractSpinBox>("editInterest")->text(), QStringLiteral("6,5"));
    EXPECT_EQ(chart()->leftAxis()->categoriesLabels().last(), QStringLiteral("400.000\u00a0€"));
    // What a screen reader hears follows too: each summary value and both charts' figures.
    for (const char* label : {"lblPaymentValue", "lblDateValue", "lblPeriodsValue", "lblInterestValue",
                              "lblTaxValue", "lblPMIValue"}) {
        SCOPED_TRACE(label);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Find(label))->text(QAccessible::Description),
                  Text(label));
    }
    EXPECT_EQ(Description(Find("lblPaymentValue")), QStringLiteral("1.944,75\u00a0€"));
    EXPECT_TRUE(Description(chart()).startsWith(QStringLiteral("Balance from 250.000,00\u00a0€ in ")))
        << Description(chart()).toStdString();
    EXPECT_TRUE(Description(pie()).startsWith(QStringLiteral("Principal 250.000,00\u00a0€, 35,71%; ")))
        << Description(pie()).toStdString();
}

// A screen reader meets each chart as a chart named as its tab, described by its figures in
// the texts the window shows; every recalculation rewrites the description.
TEST_F(ReportPagesTest, ChartsTellScreenReadersTheirFigures)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        QString line;
        QString pie;
    };
    const Case cases[] = {
        {"start in January 2006",
         [this] { Find<MonthYearDateEdit>("editDate")->setDate(QDate(2006, 1, 15)); },
         QStringLiteral("Balance from $250,000.00 in Jan 2006 to $0.00 in Jan 2036; total interest "
                        "$318,861.22; total principal $250,000.00"),
         QStringLiteral("Principal $250,000.00, 35.71%; Interest $318,861.22, 45.54%; Tax $93,750.00, "
                        "13.39%; PMI $37,500.00, 5.36%")},
        {"a term of one year", [this] { setTerm(1); },
         QStringLiteral("Balance from $250,000.00 in Jan 2006 to $0.00 in Jan 2007; total interest "
                        "$8,889.25; total principal $250,000.00"),
         QStringLiteral("Principal $250,000.00, 94.96%; Interest $8,889.25, 3.38%; Tax $3,125.00, 1.19%; "
                        "PMI $1,250.00, 0.47%")},
        {"nothing borrowed", [this] { Find<CurrencyEdit>("editAmount")->setValue(0); },
         QStringLiteral("Balance from $0.00 in Jan 2006 to $0.00 in Jan 2007; total interest $0.00; total "
                        "principal $0.00"),
         QStringLiteral("Nothing to show")},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        struct Chart {
            QWidget* view;
            QString name;
            QString description;
        };
        for (const Chart& shown : {Chart {chart(), QStringLiteral("Repayment chart"), c.line},
                                   Chart {pie(), QStringLiteral("Summary chart"), c.pie}}) {
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(shown.view);
            ASSERT_NE(spoken, nullptr);
            EXPECT_EQ(spoken->role(), QAccessible::Chart);
            EXPECT_EQ(spoken->childCount(), 0);
            EXPECT_EQ(spoken->text(QAccessible::Name), shown.name);
            EXPECT_EQ(spoken->text(QAccessible::Description), shown.description);
        }
    }
}

} // namespace
} // namespace fendrel::test
