#include "WindowTestSupport.h"

#include "LoanDocumentController.h"
#include "LoanViewModel.h"
#include "PaymentScheduleView.h"
#include "ReportBuilder.h"
#include "SettingsStore.h"
#include "StatusStrip.h"
#include "WholeSpinEdit.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <filesystem>

namespace fendrel::test {
namespace {

// The window's two report commands and the files they write.
struct ExportCommand {
    const char* action;
    ReportKind kind;
    const char* file;
};
constexpr ExportCommand kExportCommands[] = {{"actExportXLS", ReportKind::Excel, "Report.xls"},
                                             {"actExportHTML", ReportKind::Html, "Report.html"}};

QByteArray ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "To Excel" and "To HTML" from a window whose executable folder is a temporary one.
class ReportExportWindowTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        desktop.executableFolder = exeFolder.path().toStdString() + "/";
        reports = desktop.executableFolder + "Reports/";
    }

    // Through the event loop, as a click does, so that the application's exception
    // display sees what the command throws.
    void Trigger(const char* action)
    {
        QMetaObject::invokeMethod(Find<QAction>(action), &QAction::trigger, Qt::QueuedConnection);
        QCoreApplication::sendPostedEvents();
    }

    // The report the builder makes from the window's view model and the default grid.
    QByteArray Expected(ReportKind kind, const std::string& name)
    {
        ReportSource source;
        source.viewModel = form->currentViewModel().get();
        source.gridColumns = DefaultReportGridColumns();
        const std::string path = exeFolder.path().toStdString() + "/" + name;
        WriteReport(source, kind, path);
        return ReadFile(path);
    }

    QTemporaryDir exeFolder;
    std::string reports;
};

TEST_F(ReportExportWindowTest, BothCommandsWriteWhatTheWindowShowsAndOpenIt)
{
    std::filesystem::create_directory(reports);
    Open();
    for (const ExportCommand& c : kExportCommands) {
        SCOPED_TRACE(c.action);
        desktop.opened.clear();
        Trigger(c.action);
        EXPECT_EQ(ShownErrors(), QStringList {});
        ASSERT_EQ(desktop.opened.size(), 1u);
        EXPECT_EQ(desktop.opened[0].target, reports + c.file);
        EXPECT_EQ(desktop.opened[0].showMode, 1);
        const QByteArray written = ReadFile(reports + c.file);
        EXPECT_FALSE(written.isEmpty());
        EXPECT_EQ(written, Expected(c.kind, std::string("expected-") + c.file));
        // Exporting again overwrites the file with the same report.
        Trigger(c.action);
        EXPECT_EQ(ReadFile(reports + c.file), written);
    }
}

// The report follows the inputs; its columns are the core's, not read back from the grid:
// a column the grid hides by other means than the core's rules stays in the report.
TEST_F(ReportExportWindowTest, ReportFollowsTheInputsAndTheCoresColumns)
{
    std::filesystem::create_directory(reports);
    Open();
    auto* term = Find<WholeSpinEdit>("editTerm");
    ASSERT_NE(term, nullptr);
    term->setValue(1);
    ASSERT_EQ(form->currentViewModel()->rowCount(), 12);
    auto* grid = Find<PaymentScheduleView>("PaymentSchedule");
    ASSERT_NE(grid, nullptr);
    grid->setColumnHidden(2, true); // Interest paid

    Trigger("actExportHTML");
    const QByteArray html = ReadFile(reports + "Report.html");
    EXPECT_TRUE(html.contains("1 years"));
    EXPECT_TRUE(html.contains("Principal paid"));
    EXPECT_TRUE(html.contains("Interest paid"));
    EXPECT_TRUE(html.contains(QByteArray::fromStdString(form->currentViewModel()->cellText(11, 1))));
}

// The status bar says where the report went; when no application opens it, a box says so
// too and offers its folder, and the status bar says when that cannot be opened either.
// Neither is an error.
TEST_F(ReportExportWindowTest, StatusBarTellsWhereTheReportWentAndABoxWhenNothingOpensIt)
{
    std::filesystem::create_directory(reports);
    const std::string folder = exeFolder.path().toStdString() + "/Reports";
    struct Case {
        const char* name;
        const char* action;
        const char* file;
        bool opens;
        bool folderOpens;
    };
    const Case cases[] = {
        {"Excel opened", "actExportXLS", "Report.xls", true, true},
        {"HTML opened", "actExportHTML", "Report.html", true, true},
        {"no application for xls", "actExportXLS", "Report.xls", false, true},
        {"no application for html", "actExportHTML", "Report.html", false, true},
        {"no application for xls, no file manager", "actExportXLS", "Report.xls", false, false},
        {"no application for html, no file manager", "actExportHTML", "Report.html", false, false},
    };
    Open();
    auto* status = Find<StatusStrip>("StatusBar");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->currentMessage(), QString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.opened.clear();
        desktop.unopenable.clear();
        if (!c.opens)
            desktop.unopenable.push_back(reports + c.file);
        if (!c.folderOpens)
            desktop.unopenable.push_back(folder);
        Trigger(c.action);
        EXPECT_EQ(ShownErrors(), QStringList {});
        const QString path = QString::fromStdString(reports + c.file);
        EXPECT_EQ(status->currentMessage(), QStringLiteral("Report saved to ") + path);
        auto* box = form->findChild<QMessageBox*>(QStringLiteral("ReportNotOpened"));
        if (c.opens) {
            EXPECT_EQ(box, nullptr);
            continue;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        const QString extension = QString::fromLatin1(std::strchr(c.file, '.'));
        EXPECT_EQ(box->text(),
                  QStringLiteral("The report was saved to ") + path
                      + QStringLiteral(", but no application is set to open ") + extension
                      + QStringLiteral(" files."));
        auto* openFolder = box->findChild<QPushButton*>(QStringLiteral("btnOpenFolder"));
        ASSERT_NE(openFolder, nullptr);
        EXPECT_EQ(openFolder->text(), QStringLiteral("&Open Folder"));
        QTest::mouseClick(openFolder, Qt::LeftButton);
        const std::vector<RecordingDesktopServices::Opened> expected {{reports + c.file, 1}, {folder, 1}};
        EXPECT_EQ(desktop.opened, expected);
        EXPECT_EQ(status->currentMessage(),
                  c.folderOpens
                      ? QStringLiteral("Report saved to ") + path
                      : QStringLiteral("Could not open the folder ") + QString::fromStdString(folder));
        EXPECT_EQ(ShownErrors(), QStringList {});
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return form->findChild<QMessageBox*>(QStringLiteral("ReportNotOpened")) == nullptr; }));
    }
    // The window keeps working.
    EXPECT_EQ(Text("lblPaymentValue"), QStringLiteral("$1,944.75"));
}

// A message gives way to the permanent text once its time is up.
TEST(StatusStrip, MessageGivesWayToThePermanentLabelWhenItsTimeIsUp)
{
    auto* site = new QLabel(QStringLiteral("site"));
    StatusStrip strip(site);
    strip.show();
    strip.showMessage(QStringLiteral("first"), 60000);
    strip.showMessage(QStringLiteral("second"), 20);
    EXPECT_EQ(strip.currentMessage(), QStringLiteral("second"));
    EXPECT_FALSE(site->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip.currentMessage().isEmpty(); }));
    EXPECT_TRUE(site->isVisible());
}

// An installed program has no Reports folder of its own: the reports go to the user's
// documents folder, which the first export creates without a word.
TEST_F(ReportExportWindowTest, WithoutReportsFolderBesideTheProgramReportsGoToTheDocumentsFolder)
{
    QTemporaryDir home;
    const std::string documents = home.path().toStdString() + "/Dokumente";
    const QByteArray savedDocuments = qgetenv("XDG_DOCUMENTS_DIR");
    const auto restore = qScopeGuard([&] { qputenv("XDG_DOCUMENTS_DIR", savedDocuments); });
    qputenv("XDG_DOCUMENTS_DIR", QByteArray::fromStdString(documents));
    Open();
    for (const char* action : {"actExportXLS", "actExportHTML"}) {
        SCOPED_TRACE(action);
        Trigger(action);
    }
    EXPECT_EQ(ShownErrors(), QStringList {});
    ASSERT_EQ(desktop.opened.size(), 2u);
    EXPECT_EQ(desktop.opened[0].target, documents + "/Fendrel/Report.xls");
    EXPECT_EQ(desktop.opened[1].target, documents + "/Fendrel/Report.html");
    EXPECT_EQ(ReadFile(documents + "/Fendrel/Report.xls"),
              Expected(ReportKind::Excel, "expected-Report.xls"));
    EXPECT_EQ(ReadFile(documents + "/Fendrel/Report.html"),
              Expected(ReportKind::Html, "expected-Report.html"));
    EXPECT_FALSE(std::filesystem::exists(reports));
}

// When the reports folder cannot be made, the status bar says why and a save dialog offers
// another place for that export: the report is written and opened there. Cancelled, nothing
// is written or opened and nothing more is said; a chosen place that fails too is an error.
TEST_F(ReportExportWindowTest, UncreatableReportsFolderOffersASaveDialog)
{
    QTemporaryDir home;
    const std::string documents = home.path().toStdString() + "/file";
    QFile(QString::fromStdString(documents)).open(QIODevice::WriteOnly);
    const QByteArray savedDocuments = qgetenv("XDG_DOCUMENTS_DIR");
    const auto restore = qScopeGuard([&] { qputenv("XDG_DOCUMENTS_DIR", savedDocuments); });
    qputenv("XDG_DOCUMENTS_DIR", QByteArray::fromStdString(documents));
    const QString why =
        QString::fromStdString("Cannot create folder \"" + documents + "/Fendrel\": Not a directory");
    QTemporaryDir elsewhere;
    const std::string chosenFolder = elsewhere.path().toStdString() + "/";
    const char* const xlsFilter = "Excel 97-2003 workbook (*.xls)";
    const char* const htmlFilter = "HTML page (*.html *.htm)";
    struct Case {
        const char* name;
        const char* action;
        ReportKind kind;
        std::string answer;
        const char* suggested;
        const char* filter;
        bool fails;
    };
    const Case cases[] = {
        {"xls cancelled", "actExportXLS", ReportKind::Excel, "", "Report.xls", xlsFilter, false},
        {"html cancelled", "actExportHTML", ReportKind::Html, "", "Report.html", htmlFilter, false},
        {"xls elsewhere", "actExportXLS", ReportKind::Excel, chosenFolder + "Mine.xls", "Report.xls",
         xlsFilter, false},
        {"html elsewhere", "actExportHTML", ReportKind::Html, chosenFolder + "Mine.html", "Report.html",
         htmlFilter, false},
        {"chosen place fails too", "actExportHTML", ReportKind::Html, chosenFolder + "missing/Mine.html",
         "Report.html", htmlFilter, true},
    };
    Open();
    auto* status = Find<StatusStrip>("StatusBar");
    ASSERT_NE(status, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearShownErrors();
        desktop.opened.clear();
        desktop.saveQuestions.clear();
        desktop.saveAnswers = {c.answer};
        Trigger(c.action);
        ASSERT_EQ(desktop.saveQuestions.size(), 1u);
        EXPECT_EQ(desktop.saveQuestions[0].caption, "Save Report As");
        EXPECT_EQ(desktop.saveQuestions[0].suggestedPath, QDir::homePath().toStdString() + "/" + c.suggested);
        EXPECT_EQ(desktop.saveQuestions[0].filter, c.filter);
        if (c.answer.empty() || c.fails) {
            EXPECT_TRUE(desktop.opened.empty());
            EXPECT_EQ(status->currentMessage(), why);
            EXPECT_EQ(ShownErrors().size(), c.fails ? 1 : 0)
                << ShownErrors().join(QLatin1Char('\n')).toStdString();
            continue;
        }
        EXPECT_EQ(ShownErrors(), QStringList {});
        const std::vector<RecordingDesktopServices::Opened> expected {{c.answer, 1}};
        EXPECT_EQ(desktop.opened, expected);
        EXPECT_EQ(ReadFile(c.answer), Expected(c.kind, std::string("expected-") + c.suggested));
        EXPECT_EQ(status->currentMessage(),
                  QStringLiteral("Report saved to ") + QString::fromStdString(c.answer));
    }
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList {QStringLiteral("Mine.html"), QStringLiteral("Mine.xls")}));
    EXPECT_FALSE(std::filesystem::exists(reports));
    // The window keeps working.
    EXPECT_EQ(Text("lblPaymentValue"), QStringLiteral("$1,944.75"));
}

// A report that cannot replace the one in the reports folder goes elsewhere the same way.
TEST_F(ReportExportWindowTest, UnreplaceableReportOffersASaveDialog)
{
    std::filesystem::create_directories(reports + "Report.html/inside");
    QTemporaryDir elsewhere;
    const std::string chosen = elsewhere.path().toStdString() + "/Report.html";
    desktop.saveAnswers = {chosen};
    Open();
    Trigger("actExportHTML");
    EXPECT_EQ(ShownErrors(), QStringList {});
    EXPECT_EQ(desktop.saveQuestions.size(), 1u);
    const std::vector<RecordingDesktopServices::Opened> expected {{chosen, 1}};
    EXPECT_EQ(desktop.opened, expected);
    EXPECT_EQ(ReadFile(chosen), Expected(ReportKind::Html, "expected-Report.html"));
    EXPECT_TRUE(std::filesystem::is_directory(reports + "Report.html/inside"));
}

// The real update check, offline: the stored version alone decides the Update command.
class OfflineUpdateForm : public TMainForm {
public:
    OfflineUpdateForm(std::unique_ptr<SettingsStore> settings, DesktopServices& desktop)
        : TMainForm(std::move(settings), desktop)
    {
        updateSite_.baseAddress = "http://127.0.0.1:9";
        updateSite_.isOnline = [] { return false; };
    }

protected:
    void StartOnlineContent() override { }
};

TEST_F(ReportExportWindowTest, StoredNewerVersionShowsUpdateWhichOpensTheDownloadPage)
{
    const std::string header = "Windows Registry Editor Version 5.00\r\n\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Fendrel]\r\n"
                               "\"AllowContent\"=dword:00000001\r\n";
    const struct {
        const char* name;
        const char* latest;
        bool updateVisible;
    } cases[] = {{"newer", "\"LatestVersion\"=hex:00,00,00,00,00,00,f8,3f\r\n", true},
                 {"same", "\"LatestVersion\"=hex:00,00,00,00,00,00,f0,3f\r\n", false},
                 {"none", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(header + c.latest);
        desktop.opened.clear();
        form = TMainForm::Create<OfflineUpdateForm>(CreateUserSettingsStore(), desktop);
        QAction* update = Find<QAction>("actUpdate");
        ASSERT_NE(update, nullptr);
        EXPECT_EQ(update->isVisible(), c.updateVisible);
        EXPECT_EQ(ShownErrors(), QStringList {});
        update->trigger();
        ASSERT_EQ(desktop.opened.size(), 1u);
        EXPECT_EQ(desktop.opened[0].target, "http://127.0.0.1:9/software/download.php?version=1");
        EXPECT_EQ(desktop.opened[0].showMode, 5);
        form.reset();
    }
}

// The report takes its captions, columns and alignment from the core's column list, as
// fendrel-report does: with extras and a rate change the grid shows "Extra paid" and "Rate",
// and so do both reports, byte for byte the command line's.
TEST_F(ReportExportWindowTest, ReportsHaveTheCommandLinesColumns)
{
    std::filesystem::create_directory(reports);
    Open();
    LoanParameters loan = form->readParameters();
    loan.extras.monthly = 1'000'000; // 100.00
    loan.rateChanges = {{loan.startDate.year + 3, 1, 7.25}};
    form->applyParameters(loan);
    const LoanViewModel& model = *form->currentViewModel();
    ASSERT_TRUE(model.columnVisible(kExtraPaidColumn));
    ASSERT_TRUE(model.columnVisible(kRateColumn));
    for (const ExportCommand& c : kExportCommands) {
        SCOPED_TRACE(c.action);
        Trigger(c.action);
        ReportSource source;
        source.viewModel = &model;
        source.gridColumns = ReportGridColumnsOf(model);
        const std::string expected = exeFolder.path().toStdString() + "/columns-" + c.file;
        WriteReport(source, c.kind, expected);
        EXPECT_EQ(ReadFile(reports + c.file), ReadFile(expected));
    }
    const QByteArray html = ReadFile(reports + "Report.html");
    for (const char* header : {"Extra paid", "Rate"})
        EXPECT_TRUE(html.contains(header)) << header;
    EXPECT_EQ(ShownErrors(), QStringList {});
}

// A named loan's reports are the builder's with its name and notes (which the report tests
// read back with xlrd and LibreOffice); without a name they are byte for byte the plain ones.
TEST_F(ReportExportWindowTest, ANamedLoanCarriesItsNameIntoBothReports)
{
    std::filesystem::create_directory(reports);
    Open();
    for (const ExportCommand& c : kExportCommands) {
        SCOPED_TRACE(c.action);
        form->loanDocument().setNameAndNotes("Offer B", "Rate locked until May");
        Trigger(c.action);
        ReportSource source;
        source.viewModel = form->currentViewModel().get();
        source.gridColumns = DefaultReportGridColumns();
        source.loanName = "Offer B";
        source.loanNotes = "Rate locked until May";
        const std::string expected = exeFolder.path().toStdString() + "/named-" + c.file;
        WriteReport(source, c.kind, expected);
        const QByteArray named = ReadFile(reports + c.file);
        EXPECT_EQ(named, ReadFile(expected));
        form->loanDocument().setNameAndNotes("", "");
        Trigger(c.action);
        const QByteArray plain = Expected(c.kind, std::string("plain-") + c.file);
        EXPECT_EQ(ReadFile(reports + c.file), plain);
        EXPECT_NE(named, plain);
    }
    EXPECT_EQ(ShownErrors(), QStringList {});
}

} // namespace
} // namespace fendrel::test
