#include "AccessibleHeaders.h"
#include "BalanceComparisonChart.h"
#include "ComparePage.h"
#include "ComparisonDescription.h"
#include "ComparisonReportBuilder.h"
#include "Contrast.h"
#include "CurrencyEdit.h"
#include "DesignColours.h"
#include "Error.h"
#include "LimitedSpinEdit.h"
#include "LoanDocumentController.h"
#include "LoanFile.h"
#include "LoanViewModel.h"
#include "Refinance.h"
#include "RefinanceDialog.h"
#include "RefinanceSection.h"
#include "RefinanceView.h"
#include "StatusStrip.h"
#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace fendrel::test {
namespace {

constexpr const char* kHint = "To compare this loan with others, add up to three loans from loan files with "
                              "\u201CAdd loan\u2026\u201D.";
constexpr const char* kFull = "A comparison takes up to four loans. Remove one before adding another.";

QByteArray ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LoanDocument Offer(const char* name, double rate, int termYears)
{
    LoanDocument document {name, "", inputs::Defaults({2027, 3, 1})};
    document.loan.amount = 2'000'000'000; // 200,000.00
    document.loan.annualRatePercent = rate;
    document.loan.termYears = termYears;
    return document;
}

// The Compare page of a shown window, with loans written to files of a temporary folder and
// the open dialog answered by the recording desktop.
class ComparePageTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        desktop.executableFolder = exeFolder.path().toStdString() + "/";
        reports = desktop.executableFolder + "Reports/";
        offerB = WriteLoan("offer-b.fendrel", Offer("Offer B", 6.0, 30));
        // No name: the column takes the file's.
        cheap = WriteLoan("cheap.fendrel", Offer("", 5.5, 15));
        third = WriteLoan("third.fendrel", Offer("Third", 7.0, 20));
    }

    std::string WriteLoan(const char* name, const LoanDocument& loan)
    {
        const std::string path = files.filePath(QString::fromLatin1(name)).toStdString();
        WriteLoanFile(loan, path);
        return path;
    }

    ComparePage* page() const { return Find<ComparePage>("ComparePage"); }
    LoanDocumentController& Document() const { return form->loanDocument(); }

    // The refinance dialog that "Refinance…" opened; none while it is closed.
    static RefinanceDialog* shownRefinanceDialog()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<RefinanceDialog*>(top); found && found->isVisible())
                return found;
        return nullptr;
    }
    // "Refinance…" clicked and `terms` given with OK.
    void giveRefinanceTerms(const RefinanceTerms& terms) const
    {
        button("btnRefinance")->click();
        RefinanceDialog* dialog = shownRefinanceDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->setTerms(terms);
        dialog->accept();
    }
    QTableWidget* table() const { return Find<QTableWidget>("tblComparison"); }
    QAbstractButton* button(const char* name) const { return Find<QAbstractButton>(name); }
    void showPage() const { Find<QTabWidget>("ReportPages")->setCurrentWidget(Find("tabCompare")); }

    // "Add loan…" clicked, the dialog answering `path` ("" cancels).
    void add(const std::string& path)
    {
        desktop.openAnswers.push_back(path);
        button("btnAddLoan")->click();
    }

    // What the table must show: the window's loan, then the added ones as read back.
    LoanComparison expected(const std::vector<std::pair<std::string, const char*>>& added) const
    {
        std::vector<LoanDocument> loans {LoanDocument {"", "", form->readParameters()}};
        for (const auto& [path, name] : added) {
            LoanDocument loan = ReadLoanFile(path);
            loan.name = name;
            loans.push_back(loan);
        }
        return CompareLoans(loans, form->currentViewModel()->settings());
    }

    // Column headers, row headers and every cell as the comparison has them, the best bold.
    void expectTableShows(const LoanComparison& comparison) const
    {
        QTableWidget* t = table();
        ASSERT_TRUE(t->isVisible());
        const ComparisonRow& names = comparison.rows.front();
        ASSERT_EQ(t->columnCount(), static_cast<int>(names.cells.size()));
        ASSERT_EQ(t->rowCount(), static_cast<int>(comparison.rows.size()) - 1);
        for (int c = 0; c < t->columnCount(); ++c)
            EXPECT_EQ(t->horizontalHeaderItem(c)->text().toStdString(),
                      names.cells[static_cast<std::size_t>(c)].text);
        for (int r = 0; r < t->rowCount(); ++r) {
            const ComparisonRow& row = comparison.rows[static_cast<std::size_t>(r) + 1];
            SCOPED_TRACE(row.caption);
            EXPECT_EQ(t->verticalHeaderItem(r)->text().toStdString(), row.caption);
            for (int c = 0; c < t->columnCount(); ++c) {
                const ComparisonCell& cell = row.cells[static_cast<std::size_t>(c)];
                EXPECT_EQ(t->item(r, c)->text().toStdString(), MarkedText(cell)) << "column " << c;
                EXPECT_EQ(t->item(r, c)->font().bold(), cell.best) << "column " << c;
            }
        }
    }

    QStringList columnNames() const
    {
        QStringList names;
        for (int c = 0; c < table()->columnCount(); ++c)
            names << table()->horizontalHeaderItem(c)->text();
        return names;
    }

    QTemporaryDir files;
    QTemporaryDir exeFolder;
    std::string reports;
    std::string offerB, cheap, third;
};

TEST_F(ComparePageTest, WithTheWindowsLoanAloneThePageSaysHowToAddOne)
{
    Open();
    showPage();
    EXPECT_TRUE(page()->hint()->isVisible());
    EXPECT_EQ(page()->hint()->text(), QString::fromUtf8(kHint));
    EXPECT_FALSE(table()->isVisible());
    EXPECT_FALSE(page()->chart()->isVisible());
    EXPECT_TRUE(button("btnAddLoan")->isEnabled());
    EXPECT_FALSE(button("btnRemoveLoan")->isEnabled());
    EXPECT_FALSE(button("btnExportComparison")->isEnabled());
    EXPECT_EQ(page()->loanNames(), std::vector<std::string> {"Loan 1"});
}

// Each added file is a column beside the window's loan with the figures CompareLoans gives;
// the window's column follows its inputs.
TEST_F(ComparePageTest, AddedFilesStandBesideTheWindowsLoanWithTheirFigures)
{
    Open();
    showPage();
    add(offerB);
    add(cheap);
    EXPECT_EQ(ShownErrors(), QStringList {});
    ASSERT_EQ(desktop.openQuestions.size(), 2u);
    EXPECT_EQ(desktop.openQuestions[0].caption, "Add Loan");
    EXPECT_EQ(desktop.openQuestions[0].filter, "Fendrel loan (*.fendrel)");
    EXPECT_EQ(desktop.openQuestions[0].suggestedPath, QDir::homePath().toStdString());
    // The next dialog starts where the last loan came from.
    EXPECT_EQ(desktop.openQuestions[1].suggestedPath, files.path().toStdString());
    EXPECT_FALSE(page()->hint()->isVisible());
    EXPECT_EQ(columnNames(),
              (QStringList {QStringLiteral("Loan 1"), QStringLiteral("Offer B"), QStringLiteral("cheap")}));
    expectTableShows(expected({{offerB, "Offer B"}, {cheap, "cheap"}}));
    // The column added last is selected, ready for "Remove".
    EXPECT_EQ(table()->currentColumn(), 2);
    EXPECT_TRUE(button("btnRemoveLoan")->isEnabled());
    EXPECT_TRUE(button("btnExportComparison")->isEnabled());

    Find<LimitedSpinEdit>("editTerm")->setNumericValue(20);
    ASSERT_EQ(form->readParameters().termYears, 20);
    expectTableShows(expected({{offerB, "Offer B"}, {cheap, "cheap"}}));
    EXPECT_EQ(table()->currentColumn(), 2) << "a recalculation keeps the selected column";
}

// The window's column takes the loan's name as soon as it is given, and an opened file's.
TEST_F(ComparePageTest, TheWindowsColumnIsCalledByTheLoansName)
{
    Open();
    showPage();
    add(cheap);
    form->loanDocument().setNameAndNotes("My offer", "");
    EXPECT_EQ(columnNames(), (QStringList {QStringLiteral("My offer"), QStringLiteral("cheap")}));
    desktop.saveChanges.push_back(SaveChoice::Discard); // the name is a change of its own
    ASSERT_TRUE(form->loanDocument().openFile(offerB));
    EXPECT_EQ(columnNames(), (QStringList {QStringLiteral("Offer B"), QStringLiteral("cheap")}));
}

// A change of the window's locale rewrites every figure of the table and the chart at once.
TEST_F(ComparePageTest, ALocaleChangeRewritesTheComparison)
{
    Open();
    showPage();
    add(offerB);
    form->setLocale(QLocale(QLocale::German, QLocale::Germany));
    expectTableShows(expected({{offerB, "Offer B"}}));
    EXPECT_EQ(table()->item(3, 0)->text(), QStringLiteral("1.944,75\u00a0€"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(page()->chart())
                    ->text(QAccessible::Description)
                    .startsWith(QStringLiteral("Loan 1 from 250.000,00\u00a0€, paid off in ")));
}

// "Remove" takes the loan whose column is selected; the window's own column has nothing to
// remove, with the button or with Delete.
TEST_F(ComparePageTest, RemoveTakesTheSelectedAddedLoanButNeverTheWindowsOwn)
{
    Open();
    showPage();
    add(offerB);
    add(cheap);
    table()->setFocus(Qt::OtherFocusReason);
    table()->setCurrentCell(0, 0);
    EXPECT_FALSE(button("btnRemoveLoan")->isEnabled());
    QTest::keyClick(table(), Qt::Key_Delete);
    EXPECT_EQ(page()->addedLoanCount(), 2);

    table()->setCurrentCell(3, 1);
    ASSERT_TRUE(button("btnRemoveLoan")->isEnabled());
    button("btnRemoveLoan")->click();
    EXPECT_EQ(ShownErrors(), QStringList {});
    EXPECT_EQ(columnNames(), (QStringList {QStringLiteral("Loan 1"), QStringLiteral("cheap")}));
    expectTableShows(expected({{cheap, "cheap"}}));
    // The loan that took the removed one's place is selected.
    EXPECT_EQ(table()->currentColumn(), 1);

    button("btnRemoveLoan")->click();
    EXPECT_EQ(page()->addedLoanCount(), 0);
    EXPECT_TRUE(page()->hint()->isVisible());
    EXPECT_FALSE(table()->isVisible());
    EXPECT_FALSE(page()->chart()->isVisible());
    EXPECT_FALSE(button("btnRemoveLoan")->isEnabled());
    EXPECT_FALSE(button("btnExportComparison")->isEnabled());
}

// A file that cannot be read shows the reader's message and leaves the page as it was;
// cancelling the dialog does nothing at all.
TEST_F(ComparePageTest, BadFilesAreRefusedWithTheirMessageAndChangeNothing)
{
    const auto write = [this](const char* name, const QByteArray& text) {
        const QString path = files.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path.toStdString();
    };
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"not JSON", write("broken.fendrel", "{\"format\": \"fendrel-loan\",\n  \"version\": ")},
        {"newer version", write("newer.fendrel", "{\"format\": \"fendrel-loan\", \"version\": 2}\n")},
        {"value out of range",
         write("rate.fendrel",
               QByteArray(LoanFileText(Offer("R", 6.0, 30)).c_str())
                   .replace("\"term_years\": 30", "\"term_years\": 99"))},
        {"a folder", files.path().toStdString()},
        {"gone", files.filePath(QStringLiteral("missing.fendrel")).toStdString()},
    };
    Open();
    showPage();
    add(offerB);
    const QStringList names = columnNames();
    const LoanComparison before = expected({{offerB, "Offer B"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        try {
            ReadLoanFile(c.path);
        } catch (const Error& error) {
            message = error.what();
        }
        ASSERT_FALSE(message.empty());
        ClearShownErrors();
        add(c.path);
        EXPECT_EQ(ShownErrors(), QStringList {QString::fromStdString(message)});
        EXPECT_EQ(page()->addedLoanCount(), 1);
        EXPECT_EQ(columnNames(), names);
        expectTableShows(before);
    }
    EXPECT_NE(ShownErrors().value(0).indexOf(QStringLiteral("missing.fendrel")), -1);

    ClearShownErrors();
    add("");
    EXPECT_EQ(ShownErrors(), QStringList {});
    EXPECT_EQ(columnNames(), names);
}

// Three added loans fill the comparison: a fourth is refused before any dialog comes up.
TEST_F(ComparePageTest, AFourthAddedLoanIsRefusedWithAMessage)
{
    Open();
    showPage();
    for (const std::string& path : {offerB, cheap, third})
        add(path);
    ASSERT_EQ(page()->addedLoanCount(), 3);
    ASSERT_EQ(desktop.openQuestions.size(), 3u);
    button("btnAddLoan")->click();
    EXPECT_EQ(ShownErrors(), QStringList {QString::fromUtf8(kFull)});
    EXPECT_EQ(desktop.openQuestions.size(), 3u);
    EXPECT_EQ(page()->addedLoanCount(), 3);
    EXPECT_EQ(table()->columnCount(), 4);
    EXPECT_THROW(page()->addLoan(Offer("Fifth", 6.0, 30)), Error);
    expectTableShows(expected({{offerB, "Offer B"}, {cheap, "cheap"}, {third, "Third"}}));
}

// A screen reader meets a table: its rows and columns, the captions and names as row and
// column headers, and each cell's text with the best mark in words.
TEST_F(ComparePageTest, ScreenReadersMeetARealTableWithTheBestMarkedInWords)
{
    Open();
    showPage();
    add(offerB);
    add(cheap);
    const LoanComparison comparison = expected({{offerB, "Offer B"}, {cheap, "cheap"}});
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(table());
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::Table);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Loan comparison"));
    QAccessibleTableInterface* cells = spoken->tableInterface();
    ASSERT_NE(cells, nullptr);
    const int rows = static_cast<int>(comparison.rows.size()) - 1;
    ASSERT_EQ(cells->rowCount(), rows);
    ASSERT_EQ(cells->columnCount(), 3);
    int columnHeaders = 0;
    int rowHeaders = 0;
    for (int i = 0; i < spoken->childCount(); ++i) {
        columnHeaders += spoken->child(i)->role() == QAccessible::ColumnHeader;
        rowHeaders += spoken->child(i)->role() == QAccessible::RowHeader;
    }
    EXPECT_EQ(columnHeaders, 3);
    EXPECT_EQ(rowHeaders, rows);
    int marked = 0;
    for (int r = 0; r < rows; ++r) {
        const ComparisonRow& row = comparison.rows[static_cast<std::size_t>(r) + 1];
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(cells->rowDescription(r).toStdString(), row.caption);
        for (int c = 0; c < 3; ++c) {
            const ComparisonCell& expectedCell = row.cells[static_cast<std::size_t>(c)];
            QAccessibleInterface* cell = cells->cellAt(r, c);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            const QString text = cell->text(QAccessible::Name);
            EXPECT_EQ(text.toStdString(), MarkedText(expectedCell));
            EXPECT_EQ(text.endsWith(QStringLiteral(" (best)")), expectedCell.best);
            marked += expectedCell.best;
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->rowIndex(), r);
            EXPECT_EQ(place->columnIndex(), c);
            const QStringList column = HeaderNames(place->columnHeaderCells());
            ASSERT_EQ(column.size(), 1);
            EXPECT_EQ(column[0].toStdString(), comparison.rows[0].cells[c].text);
            const QStringList rowHeader = HeaderNames(place->rowHeaderCells());
            ASSERT_EQ(rowHeader.size(), 1);
            EXPECT_EQ(rowHeader[0].toStdString(), row.caption);
        }
    }
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(cells->columnDescription(c).toStdString(), comparison.rows[0].cells[c].text);
    EXPECT_GE(marked, 5);
    // The 15-year loan at 5.5 % pays the least interest, the 30-year loan at 6 % monthly the least.
    const auto textOf = [&](const char* caption, int column) {
        for (int r = 0; r < rows; ++r)
            if (table()->verticalHeaderItem(r)->text() == QLatin1String(caption))
                return table()->item(r, column)->text();
        return QString();
    };
    EXPECT_TRUE(textOf("Total interest", 2).endsWith(QStringLiteral(" (best)")));
    EXPECT_TRUE(textOf("Monthly payment", 1).endsWith(QStringLiteral(" (best)")));
    EXPECT_FALSE(textOf("Monthly payment", 2).endsWith(QStringLiteral(" (best)")));
}

// The best values are bold and in the look's colour for them, readable on the table's
// background; colour is never the only mark.
TEST_F(ComparePageTest, BestValuesAreBoldAndColouredInEveryLook)
{
    QPalette blackOnWhite(Qt::black, Qt::white);
    blackOnWhite.setColor(QPalette::Base, Qt::white);
    blackOnWhite.setColor(QPalette::Text, Qt::black);
    const auto restore = qScopeGuard([] { colours::SetCurrentLook(colours::LightLook()); });
    Open();
    showPage();
    add(offerB);
    add(cheap);
    for (const colours::Look& look :
         {colours::LightLook(), colours::DarkLook(), colours::HighContrastLook(blackOnWhite)}) {
        SCOPED_TRACE(static_cast<int>(look.scheme));
        colours::SetCurrentLook(look);
        EXPECT_GE(ContrastRatio(look.best, look.palette.color(QPalette::Base)), 4.5);
        int best = 0;
        for (int r = 0; r < table()->rowCount(); ++r)
            for (int c = 0; c < table()->columnCount(); ++c) {
                const QTableWidgetItem* item = table()->item(r, c);
                if (!item->text().endsWith(QStringLiteral(" (best)"))) {
                    EXPECT_FALSE(item->data(Qt::ForegroundRole).isValid());
                    continue;
                }
                ++best;
                EXPECT_TRUE(item->font().bold());
                EXPECT_EQ(item->foreground().color(), look.best);
            }
        EXPECT_GE(best, 5);
    }
}

// One line per loan in its own dash pattern and colour, named as its column, and a
// description that tells each loan's start balance and pay-off month.
TEST_F(ComparePageTest, BalanceChartDrawsEachLoanAndTellsItsFigures)
{
    Open();
    showPage();
    add(offerB);
    add(cheap);
    const LoanComparison comparison = expected({{offerB, "Offer B"}, {cheap, "cheap"}});
    BalanceComparisonChart* chart = page()->chart();
    ASSERT_TRUE(chart->isVisible());
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(chart);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::Chart);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Balance comparison chart"));
    const QString description = spoken->text(QAccessible::Description);
    EXPECT_EQ(description.toStdString(),
              BalanceComparisonDescription(comparison, form->currentViewModel()->settings()));
    EXPECT_TRUE(description.contains(QStringLiteral("Offer B from $200,000.00, paid off in Mar 2057")))
        << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("; cheap from $200,000.00, paid off in Mar 2042")))
        << description.toStdString();
    EXPECT_TRUE(description.startsWith(QStringLiteral("Loan 1 from $250,000.00, paid off in ")));

    std::set<Qt::PenStyle> dashes;
    for (int i = 0; i < BalanceComparisonChart::kMaxLines; ++i) {
        SCOPED_TRACE(i);
        QLineSeries* line = chart->lines()[i];
        const bool shown = i < 3;
        EXPECT_EQ(line->isVisible(), shown);
        const QList<QLegendMarker*> markers = chart->chart()->legend()->markers(line);
        ASSERT_EQ(markers.size(), 1);
        EXPECT_EQ(markers[0]->isVisible(), shown);
        if (!shown)
            continue;
        dashes.insert(line->pen().style());
        EXPECT_EQ(line->name().toStdString(), comparison.rows[0].cells[static_cast<std::size_t>(i)].text);
        const AmortizationSchedule& schedule = comparison.schedules[static_cast<std::size_t>(i)];
        ASSERT_EQ(line->count(), static_cast<int>(schedule.rows.size()) + 1);
        EXPECT_EQ(line->at(0).y(), static_cast<double>(schedule.amount));
        EXPECT_NEAR(line->at(line->count() - 1).y(), 0.0, 0.005);
    }
    EXPECT_EQ(dashes.size(), 3u) << "each line its own dash pattern";

    // The description follows the window's loan.
    Find<LimitedSpinEdit>("editTerm")->setNumericValue(10);
    EXPECT_NE(spoken->text(QAccessible::Description), description);
    EXPECT_EQ(chart->lines()[0]->count(), 121);
}

// "Export comparison" writes what the table shows, with the report's writers, into the
// reports folder and opens it.
TEST_F(ComparePageTest, ExportWritesTheComparisonIntoTheReportsFolderAndOpensIt)
{
    std::filesystem::create_directory(reports);
    Open();
    showPage();
    add(offerB);
    add(cheap);
    const LoanComparison comparison = expected({{offerB, "Offer B"}, {cheap, "cheap"}});
    const struct {
        const char* action;
        ReportKind kind;
        const char* file;
    } cases[] = {{"actCompareXLS", ReportKind::Excel, "Comparison.xls"},
                 {"actCompareHTML", ReportKind::Html, "Comparison.html"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        desktop.opened.clear();
        Find<QAction>(c.action)->trigger();
        EXPECT_EQ(ShownErrors(), QStringList {});
        const std::vector<RecordingDesktopServices::Opened> opened {{reports + c.file, 1}};
        EXPECT_EQ(desktop.opened, opened);
        const std::string expectedPath = exeFolder.path().toStdString() + "/expected-" + c.file;
        WriteComparisonReport(comparison, c.kind, expectedPath);
        EXPECT_FALSE(ReadFile(reports + c.file).isEmpty());
        EXPECT_EQ(ReadFile(reports + c.file), ReadFile(expectedPath));
        EXPECT_EQ(Find<StatusStrip>("StatusBar")->currentMessage(),
                  QStringLiteral("Report saved to ") + QString::fromStdString(reports + c.file));
    }
}

// Where the reports folder cannot be made, the status bar says why and "Save Report As"
// offers another place, as for the report.
TEST_F(ComparePageTest, UnwritableReportsFolderOffersSaveReportAs)
{
    QTemporaryDir home;
    const std::string documents = home.path().toStdString() + "/file";
    QFile(QString::fromStdString(documents)).open(QIODevice::WriteOnly);
    const QByteArray savedDocuments = qgetenv("XDG_DOCUMENTS_DIR");
    const auto restore = qScopeGuard([&] { qputenv("XDG_DOCUMENTS_DIR", savedDocuments); });
    qputenv("XDG_DOCUMENTS_DIR", QByteArray::fromStdString(documents));
    const std::string chosen = home.path().toStdString() + "/Mine.xls";
    Open();
    showPage();
    add(offerB);
    desktop.saveAnswers = {chosen, ""};
    Find<QAction>("actCompareXLS")->trigger();
    Find<QAction>("actCompareHTML")->trigger();
    EXPECT_EQ(ShownErrors(), QStringList {});
    ASSERT_EQ(desktop.saveQuestions.size(), 2u);
    EXPECT_EQ(desktop.saveQuestions[0].caption, "Save Report As");
    EXPECT_EQ(desktop.saveQuestions[0].suggestedPath, QDir::homePath().toStdString() + "/Comparison.xls");
    EXPECT_EQ(desktop.saveQuestions[0].filter, "Excel 97-2003 workbook (*.xls)");
    EXPECT_EQ(desktop.saveQuestions[1].suggestedPath, QDir::homePath().toStdString() + "/Comparison.html");
    const std::vector<RecordingDesktopServices::Opened> opened {{chosen, 1}};
    EXPECT_EQ(desktop.opened, opened);
    EXPECT_FALSE(ReadFile(chosen).isEmpty());
    EXPECT_EQ(Find<StatusStrip>("StatusBar")->currentMessage(),
              QString::fromStdString("Cannot create folder \"" + documents + "/Fendrel\": Not a directory"));
}

// On a laptop at 150 % the window neither grows nor cuts a figure short: the page scrolls,
// and a column reached with the arrow keys is brought into view.
TEST_F(ComparePageTest, OnASmallScreenThePageScrollsRatherThanCutFigures)
{
    QScreen* screen = TestScreen(QStringLiteral("Laptop150"));
    ASSERT_NE(screen, nullptr);
    Open({false}, false);
    form->move(screen->availableGeometry().center() - form->rect().center());
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_EQ(form->screen(), screen);
    const QSize before = form->size();
    showPage();
    for (const std::string& path : {offerB, cheap, third})
        add(path);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->size(), before) << "the window grew";
    EXPECT_LE(form->layout()->totalMinimumSize().width(), form->minimumWidth());
    const QAbstractItemView& view = *table();
    for (int c = 0; c < table()->columnCount(); ++c)
        EXPECT_GE(table()->columnWidth(c), view.sizeHintForColumn(c)) << "column " << c;
    for (int r = 0; r < table()->rowCount(); ++r)
        EXPECT_GE(table()->rowHeight(r), view.sizeHintForRow(r)) << "row " << r;

    auto* scroll = Find<QScrollArea>("CompareScroll");
    const QRect shown(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
    ASSERT_LT(shown.width(), table()->width()) << "this screen is meant to be too narrow";
    table()->setFocus(Qt::TabFocusReason);
    for (const auto& [key, column] : {std::pair {Qt::Key_End, 3}, std::pair {Qt::Key_Home, 0}}) {
        SCOPED_TRACE(column);
        QTest::keyClick(table(), key);
        ASSERT_EQ(table()->currentColumn(), column);
        const QRect cell = table()->visualItemRect(table()->currentItem());
        const QRect onScreen(table()->viewport()->mapToGlobal(cell.topLeft()), cell.size());
        EXPECT_TRUE(shown.contains(onScreen));
    }
}

// "Refinance…" works with the window's loan alone: the dialog's terms give the figures of
// ComputeRefinance, they follow the window's next change, and terms that stop fitting the
// loan say why until they fit again.
TEST_F(ComparePageTest, RefinanceSetsKeepingAndRefinancingSideBySide)
{
    Open();
    showPage();
    auto* section = form->findChild<RefinanceSection*>(QStringLiteral("RefinanceSection"));
    ASSERT_NE(section, nullptr);
    EXPECT_FALSE(section->isVisible());
    button("btnRefinance")->click();
    RefinanceDialog* dialog = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<RefinanceDialog*>(top); found && found->isVisible())
            dialog = found;
    ASSERT_NE(dialog, nullptr);
    const Date start = form->readParameters().startDate;
    RefinanceTerms terms;
    terms.year = start.year + 3;
    terms.month = start.month;
    terms.annualRatePercent = 5;
    terms.termYears = 25;
    terms.costs.lenderFees = 40'000'000; // 4,000.00
    dialog->setTerms(terms);
    dialog->accept();
    EXPECT_EQ(ShownErrors(), QStringList {});
    ASSERT_TRUE(section->isVisible());
    EXPECT_TRUE(page()->hint()->isVisible()) << "no loan was added";
    const auto expectFigures = [&] {
        const RefinanceFigures figures = ComputeRefinance(form->readParameters(), terms);
        EXPECT_EQ(section->view()->sentence()->text().toStdString(),
                  RefinanceText(figures, form->currentViewModel()->settings()));
        EXPECT_EQ(section->view()->table()->model()->columnCount(), 2);
    };
    expectFigures();
    EXPECT_TRUE(section->terms() == terms);

    Find<LimitedSpinEdit>("editTerm")->setNumericValue(20);
    expectFigures();

    // Two years end the loan before the refinance month.
    Find<LimitedSpinEdit>("editTerm")->setNumericValue(2);
    EXPECT_TRUE(section->problem()->isVisible());
    EXPECT_FALSE(section->problem()->text().isEmpty());
    EXPECT_FALSE(section->view()->isVisible());
    Find<LimitedSpinEdit>("editTerm")->setNumericValue(30);
    EXPECT_FALSE(section->problem()->isVisible());
    expectFigures();
}

// A window's loan refused by its inputs (fees that leave nothing financed) stands on the page
// refused, with the comparison's own sentence, never with the figures it had before; there is
// nothing to export until the inputs are corrected.
TEST_F(ComparePageTest, ARefusedWindowsLoanIsShownRefusedAndNotExported)
{
    std::filesystem::create_directory(reports);
    Open();
    showPage();
    add(offerB);
    ASSERT_TRUE(table()->isVisible());
    // The window's loan under `name` beside the added one, as the page compares them.
    const auto loans = [this](const std::string& name) {
        LoanDocument added = ReadLoanFile(offerB);
        added.name = "Offer B";
        return std::vector<LoanDocument> {{name, "", form->readParameters()}, added};
    };
    const auto refusal = [&](const std::string& name) {
        try {
            CompareLoans(loans(name), RegionalSettings {});
        } catch (const Error& error) {
            return std::string(error.what());
        }
        return std::string("(compared)");
    };
    auto* fees = Find<CurrencyEdit>("editLenderFees");
    fees->setValue(form->readParameters().amount);
    ASSERT_EQ(form->currentViewModel(), nullptr) << "the window refuses the loan";

    EXPECT_FALSE(table()->isVisible());
    EXPECT_TRUE(page()->hint()->isVisible());
    EXPECT_EQ(page()->hint()->text().toStdString(), refusal(""));
    EXPECT_FALSE(button("btnExportComparison")->isEnabled());
    try {
        page()->exportComparison(ReportKind::Excel);
        ADD_FAILURE() << "exported a refused loan";
    } catch (const Error& error) {
        EXPECT_EQ(error.what(), refusal(""));
    }
    EXPECT_FALSE(std::filesystem::exists(reports + "Comparison.xls"));
    // A name given meanwhile reaches the page.
    Document().setNameAndNotes("Mine", "");
    EXPECT_EQ(page()->hint()->text().toStdString(), refusal("Mine"));

    fees->setValue(0);
    ASSERT_NE(form->currentViewModel(), nullptr);
    expectTableShows(CompareLoans(loans("Mine"), form->currentViewModel()->settings()));
    EXPECT_TRUE(button("btnExportComparison")->isEnabled());
}

// Refinancing terms belong to the loan they were given for: New and Open put another loan
// into the window and drop them, and the section hides until new terms are given.
TEST_F(ComparePageTest, NewAndOpenDropTheRefinancingTermsOfTheLoanBefore)
{
    const struct {
        const char* command;
        bool opensAFile;
    } cases[] = {{"mnuNew", false}, {"mnuOpen", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Open();
        showPage();
        auto* section = Find<RefinanceSection>("RefinanceSection");
        const Date start = form->readParameters().startDate;
        RefinanceTerms terms;
        terms.year = start.year + 3;
        terms.month = start.month;
        terms.annualRatePercent = 5;
        terms.termYears = 25;
        giveRefinanceTerms(terms);
        ASSERT_TRUE(section->isVisible());

        if (c.opensAFile)
            desktop.openAnswers.push_back(third);
        Find<QAction>(c.command)->trigger();
        EXPECT_EQ(ShownErrors(), QStringList {});
        EXPECT_FALSE(section->terms().has_value());
        EXPECT_FALSE(section->isVisible());
        // The dialog opens with its own defaults, not the dropped terms.
        button("btnRefinance")->click();
        RefinanceDialog* dialog = shownRefinanceDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->terms() == terms);
        dialog->reject();
        EXPECT_FALSE(section->isVisible());
        Close();
    }
}

// The whole path without a mouse: the page by its shortcut, Tab to "Add loan…", Space, the
// table's columns with the arrows, Delete, "Remove", and the export menu by its letter.
TEST_F(ComparePageTest, KeyboardAloneAddsRemovesAndExports)
{
    std::filesystem::create_directory(reports);
    Open();
    Find("editAmount")->setFocus(Qt::OtherFocusReason);
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    ASSERT_EQ(Find<QTabWidget>("ReportPages")->currentWidget(), Find("tabCompare"));

    // Only the page's enabled, shown stops: "Remove" and "Export comparison" wait for a loan.
    QStringList walk;
    for (int i = 0; i < 12; ++i) {
        Press(Qt::Key_Tab);
        walk << FocusName();
    }
    EXPECT_EQ(
        walk,
        (QStringList {QStringLiteral("editTerm"), QStringLiteral("editInterest"), QStringLiteral("editDate"),
                      QStringLiteral("editTax"), QStringLiteral("editPMI"), QStringLiteral("btnExtrasToggle"),
                      QStringLiteral("btnCostsToggle"), QStringLiteral("btnRateChangesToggle"),
                      QStringLiteral("btnAddLoan"), QStringLiteral("btnRefinance"),
                      QStringLiteral("ReportPages.tabs"), QStringLiteral("lblAllowContent")}));

    button("btnAddLoan")->setFocus(Qt::TabFocusReason);
    desktop.openAnswers = {offerB, cheap};
    Press(Qt::Key_Space);
    Press(Qt::Key_Space);
    EXPECT_EQ(ShownErrors(), QStringList {});
    ASSERT_EQ(page()->addedLoanCount(), 2);
    walk.clear();
    for (int i = 0; i < 5; ++i) {
        Press(Qt::Key_Tab);
        walk << FocusName();
    }
    EXPECT_EQ(walk,
              (QStringList {QStringLiteral("btnRemoveLoan"), QStringLiteral("btnExportComparison"),
                            QStringLiteral("btnRefinance"), QStringLiteral("tblComparison"),
                            QStringLiteral("ReportPages.tabs")}));

    // Back into the table, one column left ("Offer B"), Delete.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(FocusName(), QStringLiteral("tblComparison"));
    EXPECT_EQ(table()->currentColumn(), 2);
    Press(Qt::Key_Left);
    EXPECT_EQ(table()->currentColumn(), 1);
    Press(Qt::Key_Delete);
    EXPECT_EQ(columnNames(), (QStringList {QStringLiteral("Loan 1"), QStringLiteral("cheap")}));

    // "Export comparison", its menu, E for Excel.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(FocusName(), QStringLiteral("btnRefinance"));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(FocusName(), QStringLiteral("btnExportComparison"));
    bool menuShown = false;
    QTimer::singleShot(0, this->form.get(), [&menuShown] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menuShown = true;
            QTest::keyClick(menu, Qt::Key_E);
        }
    });
    Press(Qt::Key_Space);
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(ShownErrors(), QStringList {});
    const std::vector<RecordingDesktopServices::Opened> opened {{reports + "Comparison.xls", 1}};
    EXPECT_EQ(desktop.opened, opened);

    // The offscreen platform keeps the closed menu as the active window; the window's focus
    // is where it was.
    EXPECT_EQ(form->focusWidget(), button("btnExportComparison"));
    QApplication::setActiveWindow(form.get());
    ASSERT_EQ(FocusName(), QStringLiteral("btnExportComparison"));

    // "Remove" takes the selected "cheap"; the page is back to its sentence.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(FocusName(), QStringLiteral("btnRemoveLoan"));
    Press(Qt::Key_Space);
    EXPECT_EQ(page()->addedLoanCount(), 0);
    EXPECT_TRUE(page()->hint()->isVisible());
}

} // namespace
} // namespace fendrel::test
