// The loan as a document in the window: the File menu's New, Open, Save, Save As, recent
// loans and name dialog; the title; the unsaved-changes question; bad files; `fendrel FILE`.
#include "WindowTestSupport.h"

#include "CostsGroup.h"
#include "EscapedText.h"
#include "Error.h"
#include "EventLoopWait.h"
#include "ExtraPaymentsGroup.h"
#include "InputGroup.h"
#include "LoanDocumentController.h"
#include "LoanFile.h"
#include "LoanNameDialog.h"
#include "LoanViewModel.h"
#include "RateChangesGroup.h"
#include "SettingsStore.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>

#include <sys/stat.h>

namespace fendrel::test {
namespace {

// A loan with every feature the file keeps.
LoanDocument RichLoan()
{
    LoanDocument document;
    document.name = "Offer B";
    document.notes = "Fixed five years\nthen adjusting";
    LoanParameters& loan = document.loan;
    loan.amount = 3'123'456'700; // 312,345.67
    loan.annualRatePercent = 6.125;
    loan.startDate = {2027, 3, 15};
    loan.termYears = 25;
    loan.taxRatePercent = 1.2;
    loan.pmiRatePercent = 0.55;
    loan.extras.monthly = 1'500'000; // 150.00
    loan.extras.yearly = 10'000'000; // 1,000.00
    loan.extras.yearlyMonth = 7;
    loan.extras.oneTime = {{2029, 5, 50'000'000}, {2031, 1, 25'000'000}};
    loan.extras.homeValue = 4'000'000'000; // 400,000.00
    loan.extras.pmiEnds = PmiTermination::BorrowerRequested;
    loan.costs = {1250, 15'000'000, 32'500'000};
    loan.rateChanges = {{2032, 4, 7.125}, {2033, 4, 8.125}};
    loan.adjustableRate = AdjustableRate {5, 12, 9.5, 1, 1, 5, false};
    return document;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The text of `key`'s value in a loan file replaced by `value` (given as JSON).
std::string WithValue(std::string text, const std::string& key, const std::string& value)
{
    const std::string start = "\"" + key + "\": ";
    const std::size_t at = text.find(start);
    EXPECT_NE(at, std::string::npos) << key;
    const std::size_t from = at + start.size();
    const std::size_t to = text.find_first_of(",\n", from);
    return text.replace(from, to - from, value);
}

// What the window shows of a loan: the inputs and every figure.
struct Shown {
    LoanParameters inputs;
    std::vector<std::string> figures;
    friend bool operator==(const Shown&, const Shown&) = default;
};

class LoanDocumentTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        ASSERT_TRUE(files_.isValid());
    }

    std::string File(const std::string& name) const
    {
        return files_.filePath(QString::fromStdString(name)).toStdString();
    }

    std::string Write(const std::string& name, const LoanDocument& document) const
    {
        const std::string path = File(name);
        WriteLoanFile(document, path);
        return path;
    }

    LoanDocumentController& Document() const { return form->loanDocument(); }

    void Trigger(const char* action) { Find<QAction>(action)->trigger(); }

    // Opens `path` through File > Open.
    void OpenThroughMenu(const std::string& path)
    {
        desktop.openAnswers.push_back(path);
        Trigger("mnuOpen");
    }

    Shown WhatIsShown() const
    {
        Shown shown {form->readParameters(), {}};
        const LoanViewModel& model = *form->currentViewModel();
        for (const CaptionedText& line : model.summary())
            shown.figures.push_back(line.caption + line.text);
        for (const auto* lines : {&model.extraSummary(), &model.costSummary()})
            for (const CaptionedText& line : *lines)
                shown.figures.push_back(line.caption + line.text);
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < 8; ++column)
                shown.figures.push_back(model.cellText(row, column));
        return shown;
    }

    // A change of an input, as typing one does.
    void ChangeTerm(int years)
    {
        auto* term = Find<QWidget>("editTerm");
        term->setFocus();
        QTest::keyClick(term, Qt::Key_A, Qt::ControlModifier);
        TypeText(term, QString::number(years));
        QTest::keyClick(term, Qt::Key_Tab);
        ASSERT_EQ(form->readParameters().termYears, years);
    }

    QTemporaryDir files_;
};

// Every input, the name, the notes and the rate changes go through Save As and Open and come
// back the same, with the same figures.
TEST_F(LoanDocumentTest, ALoanWithEveryFeatureRoundTripsThroughSaveAndOpen)
{
    Open();
    const std::string original = Write("original.fendrel", RichLoan());
    OpenThroughMenu(original);
    EXPECT_TRUE(ShownErrors().isEmpty()) << ShownErrors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->readParameters(), RichLoan().loan);
    EXPECT_EQ(Document().name(), "Offer B");
    EXPECT_EQ(Document().notes(), RichLoan().notes);
    EXPECT_TRUE(Find<ExtraPaymentsGroup>("grpExtras")->isExpanded());
    EXPECT_TRUE(Find<CostsGroup>("grpCosts")->isExpanded());
    EXPECT_TRUE(Find<RateChangesGroup>("grpRateChanges")->isExpanded());
    EXPECT_EQ(Find<RateChangesGroup>("grpRateChanges")->adjustableRate(), RichLoan().loan.adjustableRate);
    EXPECT_FALSE(Document().isModified());
    const Shown opened = WhatIsShown();

    const std::string copy = File("copy.fendrel");
    desktop.saveAnswers.push_back(copy);
    Trigger("mnuSaveAs");
    ASSERT_EQ(desktop.saveQuestions.size(), 1u);
    EXPECT_EQ(desktop.saveQuestions[0].suggestedPath, File("Offer B.fendrel"));
    EXPECT_EQ(desktop.saveQuestions[0].filter, "Fendrel loan (*.fendrel)");
    EXPECT_EQ(ReadLoanFile(copy), RichLoan());
    EXPECT_EQ(ReadText(copy), ReadText(original));

    Trigger("mnuNew");
    EXPECT_FALSE(Find<ExtraPaymentsGroup>("grpExtras")->isExpanded());
    EXPECT_FALSE(Find<CostsGroup>("grpCosts")->isExpanded());
    EXPECT_TRUE(form->readParameters().rateChanges.empty());
    EXPECT_NE(WhatIsShown(), opened);
    OpenThroughMenu(copy);
    EXPECT_EQ(WhatIsShown(), opened);
    EXPECT_EQ(Document().path(), copy);
    // The figures are those of the loan computed on its own.
    EXPECT_EQ(form->currentViewModel()->summary()[0].text,
              LoanViewModel(RichLoan().loan, form->currentViewModel()->settings()).summary()[0].text);
    EXPECT_TRUE(ShownErrors().isEmpty());
}

// Every input group behind the one interface: a whole loan goes in (Open, New) without a
// change raised by any group, and each stands in the bar at the height it asks for.
TEST_F(LoanDocumentTest, EveryInputGroupTakesAWholeLoanQuietlyAtItsHeight)
{
    Open();
    const QList<InputGroup*> groups = form->findChildren<InputGroup*>();
    ASSERT_EQ(groups.size(), 4);
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (InputGroup* group : groups)
        spies.push_back(std::make_unique<QSignalSpy>(group, &InputGroup::changed));
    const auto expectQuietAtTheirHeights = [&] {
        for (qsizetype i = 0; i < groups.size(); ++i) {
            SCOPED_TRACE(groups[i]->objectName().toStdString());
            EXPECT_EQ(spies[static_cast<std::size_t>(i)]->count(), 0);
            EXPECT_EQ(groups[i]->height(), groups[i]->wantedHeight());
        }
    };
    OpenThroughMenu(Write("rich.fendrel", RichLoan()));
    EXPECT_EQ(form->readParameters(), RichLoan().loan);
    expectQuietAtTheirHeights();
    Trigger("mnuNew");
    EXPECT_EQ(form->readParameters(), inputs::Defaults(form->readParameters().startDate));
    expectQuietAtTheirHeights();
    EXPECT_FALSE(Document().isModified());
}

// A percentage takes as many decimals as the loan file keeps (4): a fifth typed is refused as
// the keystroke comes, as any other character the field does not take, so that every loan
// the window shows can be saved and opens with the same figures.
TEST_F(LoanDocumentTest, PercentagesTakeNoMoreDecimalsThanTheFileKeeps)
{
    const struct {
        const char* field;
        double LoanParameters::*percent;
    } cases[] = {{"editInterest", &LoanParameters::annualRatePercent},
                 {"editTax", &LoanParameters::taxRatePercent},
                 {"editPMI", &LoanParameters::pmiRatePercent}};
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto* field = Find<QAbstractSpinBox>(c.field);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        TypeText(field, QStringLiteral("1.23456"));
        EXPECT_EQ(field->text(), QStringLiteral("1.2345"));
        EXPECT_EQ(form->readParameters().*c.percent, 1.2345);
    }
    const std::string path = File("decimals.fendrel");
    desktop.saveAnswers.push_back(path);
    Trigger("mnuSaveAs");
    EXPECT_EQ(ShownErrors(), QStringList {});
    const Shown typed = WhatIsShown();
    Trigger("mnuNew");
    OpenThroughMenu(path);
    EXPECT_EQ(ShownErrors(), QStringList {});
    EXPECT_EQ(WhatIsShown(), typed);
}

// The window counting its recalculations.
class CountingForm : public RecordingMainForm {
public:
    using RecordingMainForm::RecordingMainForm;
    int calculations = 0;
    void btnCalculateClick() override
    {
        ++calculations;
        RecordingMainForm::btnCalculateClick();
    }
};

// A whole loan goes in with one recalculation, not one per input; so does opening a file.
TEST_F(LoanDocumentTest, PuttingALoanInRecalculatesOnce)
{
    desktop.answers = {false};
    auto counting = TMainForm::Create<CountingForm>(CreateUserSettingsStore(), desktop);
    CountingForm& window = *counting;
    form = std::move(counting);
    window.calculations = 0;
    window.applyParameters(RichLoan().loan);
    EXPECT_EQ(window.calculations, 1);
    EXPECT_EQ(window.readParameters(), RichLoan().loan);
    window.calculations = 0;
    desktop.openAnswers.push_back(Write("offer.fendrel", RichLoan()));
    Trigger("mnuOpen");
    EXPECT_EQ(window.calculations, 1);
    EXPECT_FALSE(Document().isModified());
}

// Rate changes have no inputs in the window yet: a loan put into it keeps them, its figures
// include them, and New drops them.
TEST_F(LoanDocumentTest, RateChangesOfALoanStayWithIt)
{
    Open();
    LoanParameters loan = RichLoan().loan;
    loan.rateChanges = {{2032, 3, 7.25}, {2033, 3, 7.75}};
    form->applyParameters(loan);
    EXPECT_EQ(form->readParameters(), loan);
    EXPECT_EQ(form->currentViewModel()->parameters().rateChanges, loan.rateChanges);
    ChangeTerm(26);
    EXPECT_EQ(form->readParameters().rateChanges, loan.rateChanges);
    Trigger("mnuNew");
    EXPECT_TRUE(form->readParameters().rateChanges.empty());
}

// An adjustable-rate loan saved before its rate was typed down to 3 %: opened and given the
// same rate, it shows what the window shows, whether this program saved it or an earlier
// one (with the preset's changes beside it). Saved again, it keeps the preset alone.
TEST_F(LoanDocumentTest, AnAdjustableRateLoanSavedBeforeAnEditShowsTheWindowsFigures)
{
    Open();
    LoanParameters loan = inputs::Defaults({2027, 3, 15});
    loan.adjustableRate = AdjustableRate {5, 12, 0, 2, 2, 5, true};
    form->applyParameters(loan);
    const std::string saved = File("arm.fendrel");
    desktop.saveAnswers.push_back(saved);
    Trigger("mnuSaveAs");
    ASSERT_EQ(ReadLoanFile(saved).loan, loan);
    LoanDocument earlier {"", "", loan};
    earlier.loan.rateChanges = EffectiveRateChanges(loan);
    std::string text = LoanFileText(earlier);
    text.replace(text.find("\"version\": 2"), 12, "\"version\": 1");
    const std::string legacy = File("legacy.fendrel");
    WriteText(legacy, text);

    const auto typeRate = [this] {
        auto* rate = Find<QWidget>("editInterest");
        rate->setFocus();
        QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
        TypeText(rate, QStringLiteral("3"));
        QTest::keyClick(rate, Qt::Key_Tab);
        ASSERT_EQ(form->readParameters().annualRatePercent, 3);
    };
    typeRate();
    const Shown edited = WhatIsShown();
    // 2 points at the first adjustment, 5 over the loan's life: 5 %, then 7 % and 8 %.
    const AmortizationSchedule& schedule = form->currentViewModel()->schedule();
    EXPECT_EQ(schedule.rows.at(59).annualRatePercent, 3);
    EXPECT_EQ(schedule.rows.at(60).annualRatePercent, 5);
    EXPECT_EQ(schedule.rows.back().annualRatePercent, 8);

    for (const std::string& file : {saved, legacy}) {
        SCOPED_TRACE(file);
        desktop.saveChanges.push_back(SaveChoice::Discard);
        ASSERT_TRUE(Document().openFile(file));
        EXPECT_EQ(form->readParameters(), loan) << "the changes stored beside the preset are dropped";
        typeRate();
        EXPECT_EQ(WhatIsShown(), edited);
    }
    Trigger("mnuSave");
    EXPECT_EQ(ReadLoanFile(legacy).loan, edited.inputs);
    EXPECT_EQ(ReadText(legacy).find("rate_changes"), std::string::npos) << ReadText(legacy);
    EXPECT_TRUE(ShownErrors().isEmpty()) << ShownErrors().join(QLatin1Char('\n')).toStdString();
}

// Each way of leaving the loan (New, Open, a recent loan, Exit, closing the window) with each answer to
// "Save the changes?".
TEST_F(LoanDocumentTest, UnsavedChangesAskSaveDiscardOrCancel)
{
    struct Path {
        const char* label;
        std::function<void()> leave;
        std::function<void()> expectLeft;
    };
    const Path paths[] = {
        {"New", [this] { Trigger("mnuNew"); },
         [this] {
             EXPECT_EQ(form->windowTitle(), QStringLiteral("Fendrel 1.0"));
             EXPECT_EQ(form->readParameters().termYears, inputs::kDefaultTermYears);
             EXPECT_EQ(Document().path(), "");
         }},
        {"Open",
         [this] {
             desktop.openAnswers.push_back(File("other.fendrel"));
             Trigger("mnuOpen");
         },
         [this] {
             EXPECT_EQ(Document().path(), File("other.fendrel"));
             EXPECT_EQ(form->readParameters().termYears, 15);
         }},
        {"recent", [this] { Trigger("mnuRecent2"); },
         [this] {
             EXPECT_EQ(Document().path(), File("other.fendrel"));
             EXPECT_EQ(form->readParameters().termYears, 15);
         }},
        {"Exit", [this] { Trigger("mnuExit"); }, [this] { EXPECT_FALSE(form->isVisible()); }},
        {"close", [this] { form->close(); }, [this] { EXPECT_FALSE(form->isVisible()); }},
    };
    LoanDocument other = RichLoan();
    other.name = "Other";
    other.loan.termYears = 15;
    for (const Path& path : paths) {
        for (const SaveChoice choice : {SaveChoice::Save, SaveChoice::Discard, SaveChoice::Cancel}) {
            SCOPED_TRACE(std::string(path.label) + " " + std::to_string(static_cast<int>(choice)));
            Write("other.fendrel", other);
            const std::string file = Write("offer.fendrel", RichLoan());
            Open();
            OpenThroughMenu(File("other.fendrel")); // second of the recent loans
            OpenThroughMenu(file);
            ChangeTerm(20);
            EXPECT_TRUE(Document().isModified());
            desktop.saveChangesQuestions.clear();
            desktop.saveChanges.push_back(choice);
            path.leave();
            ASSERT_EQ(desktop.saveChangesQuestions.size(), 1u);
            EXPECT_EQ(desktop.saveChangesQuestions[0].text, "Save the changes to \"Offer B\"?");
            EXPECT_EQ(ReadLoanFile(file).loan.termYears, choice == SaveChoice::Save ? 20 : 25);
            if (choice == SaveChoice::Cancel) {
                EXPECT_TRUE(form->isVisible());
                EXPECT_EQ(Document().path(), file);
                EXPECT_EQ(form->readParameters().termYears, 20);
                EXPECT_TRUE(Document().isModified());
                EXPECT_TRUE(form->isWindowModified());
            } else {
                path.expectLeft();
            }
            desktop.openAnswers.clear();
            form.reset();
        }
    }
    EXPECT_TRUE(ShownErrors().isEmpty()) << ShownErrors().join(QLatin1Char('\n')).toStdString();
}

// A loan that never had a file saves through Save As; cancelling that dialog cancels the
// New it was asked for.
TEST_F(LoanDocumentTest, SavingALoanWithoutAFileAsksWhereAndCancellingKeepsIt)
{
    Open();
    Document().setNameAndNotes("Quote / March", "");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quote / March[*] - Fendrel 1.0"));
    EXPECT_TRUE(form->isWindowModified());
    ChangeTerm(12);
    desktop.saveChanges = {SaveChoice::Save, SaveChoice::Save};
    desktop.saveAnswers.push_back("");
    Trigger("mnuNew");
    ASSERT_EQ(desktop.saveQuestions.size(), 1u);
    // The name is the suggested file name, without its folder separator.
    EXPECT_TRUE(
        QString::fromStdString(desktop.saveQuestions[0].suggestedPath).endsWith("/Quote _ March.fendrel"))
        << desktop.saveQuestions[0].suggestedPath;
    EXPECT_EQ(form->readParameters().termYears, 12);
    EXPECT_EQ(Document().name(), "Quote / March");

    const std::string chosen = File("quote"); // the extension is added
    desktop.saveAnswers.push_back(chosen);
    Trigger("mnuNew");
    EXPECT_EQ(ReadLoanFile(chosen + ".fendrel").loan.termYears, 12);
    EXPECT_EQ(ReadLoanFile(chosen + ".fendrel").name, "Quote / March");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Fendrel 1.0"));
    EXPECT_EQ(Document().recentFiles(), std::vector<std::string> {chosen + ".fendrel"});
}

// The untouched loan, a loan opened and not changed, and a loan that is no document (never
// saved, no name) leave without a question.
TEST_F(LoanDocumentTest, NothingToSaveAsksNothing)
{
    Open();
    EXPECT_FALSE(Document().isModified());
    Trigger("mnuNew");
    ChangeTerm(10); // a loan never saved and without a name closes as it always did
    Trigger("mnuNew");
    OpenThroughMenu(Write("offer.fendrel", RichLoan()));
    Trigger("mnuNew");
    OpenThroughMenu(File("offer.fendrel"));
    Close();
    EXPECT_TRUE(desktop.saveChangesQuestions.empty());
}

// The title is the program's caption until a loan is opened or saved; then the loan's name
// (or its file's base name) with the modified mark, which a change sets and a save clears.
TEST_F(LoanDocumentTest, TitleShowsTheLoanAndItsModifiedMark)
{
    Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Fendrel 1.0"));
    EXPECT_FALSE(form->isWindowModified());
    LoanDocument unnamed = RichLoan();
    unnamed.name.clear();
    OpenThroughMenu(Write("plain offer.fendrel", unnamed));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("plain offer[*] - Fendrel 1.0"));
    EXPECT_FALSE(form->isWindowModified());
    struct Change {
        const char* label;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"term", [&] { ChangeTerm(21); }},
        {"extra",
         [&] {
             auto* edit = Find<QWidget>("editExtraMonthly");
             edit->setFocus();
             QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
             TypeText(edit, QStringLiteral("75"));
             QTest::keyClick(edit, Qt::Key_Tab);
         }},
        {"points",
         [&] {
             auto* edit = Find<QWidget>("editPoints");
             edit->setFocus();
             QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
             TypeText(edit, QStringLiteral("2"));
             QTest::keyClick(edit, Qt::Key_Tab);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.label);
        change.make();
        EXPECT_TRUE(form->isWindowModified());
        EXPECT_TRUE(Document().isModified());
        // Ctrl+S from anywhere in the window saves.
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(form->isWindowModified());
        EXPECT_EQ(ReadLoanFile(File("plain offer.fendrel")).loan, form->readParameters());
    }
    Document().setNameAndNotes("Offer C", "");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Offer C[*] - Fendrel 1.0"));
    // What the desktop shows: the mark for the changes, a name's own "[*]" as it is.
    EXPECT_EQ(form->windowHandle()->title(), QStringLiteral("Offer C* - Fendrel 1.0"));
    Document().setNameAndNotes("Offer [*] C", "");
    EXPECT_EQ(form->windowHandle()->title(), QStringLiteral("Offer [*] C* - Fendrel 1.0"));
    // A name from a file shows its control characters escaped: a NUL no longer cuts the title.
    Document().setNameAndNotes(std::string("Offer\0\x1b[2J\aC", 12), "");
    EXPECT_EQ(form->windowHandle()->title(), QStringLiteral("Offer\\x00\\x1b[2J\\x07C* - Fendrel 1.0"));
    Document().setNameAndNotes("Offer C", "");
    EXPECT_TRUE(form->isWindowModified());
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(ReadLoanFile(File("plain offer.fendrel")).name, "Offer C");
    Trigger("mnuNew");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Fendrel 1.0"));
}

// A file that cannot be read says why, through the application's error display, and leaves
// the window's loan, document and title as they were.
TEST_F(LoanDocumentTest, ABadFileIsToldAndChangesNothing)
{
    const std::string good = LoanFileText(RichLoan());
    struct Case {
        const char* label;
        std::function<std::string()> make; // the path to open
        std::string fragment;
    };
    const auto file = [this](const char* name, std::string text) {
        return [this, name, text] {
            const std::string path = File(name);
            WriteText(path, text);
            return path;
        };
    };
    std::string large = good;
    large.insert(large.size() - 2, kLoanFileMaxBytes + 1 - good.size(), ' ');
    const Case cases[] = {
        {"newerVersion",
         file("newer.fendrel", WithValue(good, "version", std::to_string(kLoanFileVersion + 1))),
         "This loan was saved by a newer Fendrel"},
        {"truncated", file("truncated.fendrel", good.substr(0, good.size() / 2)),
         "it is not valid JSON (line"},
        {"oneMiBAndAByte", file("large.fendrel", large), "it is larger than 1 MiB"},
        {"folder",
         [this] {
             const std::string path = File("folder.fendrel");
             ::mkdir(path.c_str(), 0700);
             return path;
         },
         "it is a folder"},
        {"fifo",
         [this] {
             const std::string path = File("fifo.fendrel");
             EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
             return path;
         },
         "it is not a regular file"},
        {"numberForText", file("number.fendrel", WithValue(good, "amount", "312345.67")), "\"amount\""},
        {"exponent", file("exponenfendrel", WithValue(good, "amount", "\"1e3\"")), "\"amount\""},
        {"tooManyDecimals", file("decimals.fendrel", WithValue(good, "rate", "\"6.1234567\"")), "\"rate\""},
        {"missing", [this] { return File("missing.fendrel"); }, "No such file or directory"},
    };
    ASSERT_EQ(large.size(), kLoanFileMaxBytes + 1);
    Open();
    OpenThroughMenu(Write("offer.fendrel", RichLoan()));
    ChangeTerm(22); // a changed loan stays changed
    Document().setNameAndNotes("Offer B", "kept");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = c.make();
        std::string expected;
        try {
            ReadLoanFile(path);
        } catch (const Error& error) {
            expected = error.what();
        }
        EXPECT_NE(expected.find(c.fragment), std::string::npos) << expected;
        EXPECT_NE(expected.find(path), std::string::npos) << expected;
        const Shown before = WhatIsShown();
        const QString title = form->windowTitle();
        ClearShownErrors();
        desktop.saveChanges.push_back(SaveChoice::Discard);
        OpenThroughMenu(path);
        EXPECT_EQ(ShownErrors(), QStringList {QString::fromStdString(expected)});
        EXPECT_EQ(WhatIsShown(), before);
        EXPECT_EQ(form->windowTitle(), title);
        EXPECT_TRUE(form->isWindowModified());
        EXPECT_EQ(Document().path(), File("offer.fendrel"));
        EXPECT_EQ(Document().notes(), "kept");
        EXPECT_EQ(Document().recentFiles().front(), File("offer.fendrel"));
    }
}

// A save that fails keeps the earlier file whole and says why; the loan stays modified.
TEST_F(LoanDocumentTest, AFailedSaveKeepsTheEarlierFileAndSaysWhy)
{
    Open();
    const std::string path = Write("offer.fendrel", RichLoan());
    OpenThroughMenu(path);
    const std::string before = ReadText(path);
    ChangeTerm(18);
    ::chmod(files_.path().toLocal8Bit().constData(), 0500);
    Trigger("mnuSave");
    ::chmod(files_.path().toLocal8Bit().constData(), 0700);
    if (::geteuid() != 0) {
        ASSERT_EQ(ShownErrors().size(), 1);
        EXPECT_TRUE(ShownErrors()[0].contains(QStringLiteral("Permission denied")))
            << ShownErrors()[0].toStdString();
        EXPECT_EQ(ReadText(path), before);
        EXPECT_TRUE(form->isWindowModified());
    }
    // A value the file cannot keep exactly is refused before anything is written. The rate
    // field no longer takes one typed, so it goes in as a program would put it.
    ClearShownErrors();
    LoanParameters tooPrecise = form->readParameters();
    tooPrecise.annualRatePercent = 6.123456;
    form->applyParameters(tooPrecise);
    ChangeTerm(19);
    const std::string kept = ReadText(path);
    Trigger("mnuSave");
    ASSERT_EQ(ShownErrors().size(), 1);
    EXPECT_TRUE(ShownErrors()[0].startsWith(QStringLiteral("The loan cannot be saved")))
        << ShownErrors()[0].toStdString();
    EXPECT_EQ(ReadText(path), kept);
    EXPECT_TRUE(form->isWindowModified());
}

// Save over a file its owner made read-only says so, keeps the file, and offers Save As;
// whatever way the save was asked for, as the user answers that dialog.
TEST_F(LoanDocumentTest, SavingOverAReadOnlyFileSaysSoAndOffersSaveAs)
{
    struct Case {
        const char* label;
        std::function<void()> save;
        std::vector<std::string> answers; // to the Save As dialogs, in order; "" cancels
        bool saved;
    };
    const Case cases[] = {
        {"cancelled", [this] { Trigger("mnuSave"); }, {""}, false},
        {"anotherFile", [this] { Trigger("mnuSave"); }, {"copy.fendrel"}, true},
        {"keyboard",
         [this] { QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier); },
         {"copy.fendrel"},
         true},
        {"readOnlyAgainThenAnother", [this] { Trigger("mnuSave"); }, {"offer.fendrel", "copy.fendrel"}, true},
        {"closeQuestion",
         [this] {
             desktop.saveChanges.push_back(SaveChoice::Save);
             Trigger("mnuNew");
         },
         {"copy.fendrel"},
         true},
        {"closeQuestionCancelled",
         [this] {
             desktop.saveChanges.push_back(SaveChoice::Save);
             Trigger("mnuNew");
         },
         {""},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Open();
        const std::string path = Write("offer.fendrel", RichLoan());
        std::filesystem::remove(File("copy.fendrel"));
        OpenThroughMenu(path);
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        const std::string before = ReadText(path);
        ChangeTerm(18);
        ClearShownErrors();
        desktop.saveQuestions.clear();
        for (const std::string& answer : c.answers)
            desktop.saveAnswers.push_back(answer.empty() ? "" : File(answer));
        c.save();
        const QString refusal = QString::fromStdString(EchoedValue(path) + " is read-only");
        // One refusal for the file and one for each time the dialog chose it again.
        const auto again = std::count(c.answers.begin(), c.answers.end(), "offer.fendrel");
        EXPECT_EQ(ShownErrors(), QStringList(1 + again, refusal));
        EXPECT_EQ(desktop.saveQuestions.size(), c.answers.size());
        EXPECT_EQ(ReadText(path), before);
        struct stat info { };
        ::stat(path.c_str(), &info);
        EXPECT_EQ(info.st_mode & 07777, 0444u);
        if (c.saved) {
            EXPECT_EQ(ReadLoanFile(File("copy.fendrel")).loan.termYears, 18);
            EXPECT_EQ(Document().recentFiles().front(), File("copy.fendrel"));
        } else {
            EXPECT_EQ(Document().path(), path);
            EXPECT_TRUE(Document().isModified());
            EXPECT_EQ(form->readParameters().termYears, 18);
        }
        ::chmod(path.c_str(), 0644);
        form.reset();
    }
}

// The recent loans: most recent first, each once, at most eight, kept in the settings for
// the next window; one is opened from the menu by its number.
TEST_F(LoanDocumentTest, RecentLoansAreOrderedCappedAndKept)
{
    Open();
    EXPECT_FALSE(Find<QMenu>("mnuRecent")->isEnabled());
    std::vector<std::string> paths;
    for (int i = 0; i < 10; ++i) {
        LoanDocument loan = RichLoan();
        loan.name = "Loan " + std::to_string(i);
        loan.loan.termYears = 10 + i;
        // A space and a non-ASCII letter in the name: the list keeps any path.
        paths.push_back(Write("loan \xC3\xA9 " + std::to_string(i) + ".fendrel", loan));
        OpenThroughMenu(paths.back());
    }
    OpenThroughMenu(paths[4]);
    const std::vector<std::string> expected {paths[4], paths[9], paths[8], paths[7],
                                             paths[6], paths[5], paths[3], paths[2]};
    EXPECT_EQ(Document().recentFiles(), expected);
    auto* menu = Find<QMenu>("mnuRecent");
    EXPECT_TRUE(menu->isEnabled());
    ASSERT_EQ(menu->actions().size(), 8);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&1 ") + QString::fromStdString(paths[4]));
    Close();

    Open();
    EXPECT_EQ(Document().recentFiles(), expected);
    Find<QAction>("mnuRecent3")->trigger();
    EXPECT_EQ(Document().path(), paths[8]);
    EXPECT_EQ(form->readParameters().termYears, 18);
    EXPECT_EQ(Document().recentFiles().front(), paths[8]);
    EXPECT_EQ(Document().recentFiles().size(), 8u);
    // A file that no longer opens is told and stays in the lis
    std::filesystem::remove(paths[7]);
    Find<QAction>("mnuRecent4")->trigger();
    EXPECT_EQ(ShownErrors().size(), 1);
    EXPECT_EQ(Document().path(), paths[8]);
    EXPECT_EQ(Document().recentFiles()[3], paths[7]);
    EXPECT_TRUE(ShownErrors()[0].contains(QStringLiteral("No such file or directory")));
}

// Two windows on one settings folder: each file opened goes in front of the list the
// settings hold at that moment, whichever window opened the others; each file once, at most
// eight, and a window started later reads the same list.
TEST_F(LoanDocumentTest, TwoWindowsKeepEachOthersRecentLoans)
{
    Open();
    desktop.standingAnswer = false;
    std::unique_ptr<TMainForm> second =
        TMainForm::Create<RecordingMainForm>(CreateUserSettingsStore(), desktop);
    std::vector<std::string> paths;
    for (int i = 0; i < 10; ++i) {
        LoanDocument loan = RichLoan();
        loan.loan.termYears = 10 + i;
        paths.push_back(Write("loan " + std::to_string(i) + ".fendrel", loan));
    }
    // Which window opens which file, in order; files 0 and 3 come again.
    const std::pair<int, int> opens[] = {{0, 0}, {1, 1}, {0, 2}, {1, 3}, {1, 0}, {0, 4},
                                         {1, 5}, {0, 6}, {1, 7}, {0, 8}, {0, 3}, {1, 9}};
    std::vector<std::string> expected;
    for (const auto& [window, file] : opens) {
        SCOPED_TRACE("window " + std::to_string(window) + " opens file " + std::to_string(file));
        TMainForm& opener = window == 0 ? *form : *second;
        desktop.openAnswers.push_back(paths[file]);
        opener.findChild<QAction*>(QStringLiteral("mnuOpen"))->trigger();
        ASSERT_EQ(opener.loanDocument().path(), paths[file]);
        expected.erase(std::remove(expected.begin(), expected.end(), paths[file]), expected.end());
        expected.insert(expected.begin(), paths[file]);
        if (expected.size() > 8)
            expected.pop_back();
        EXPECT_EQ(opener.loanDocument().recentFiles(), expected);
    }
    const std::unique_ptr<TMainForm> third =
        TMainForm::Create<RecordingMainForm>(CreateUserSettingsStore(), desktop);
    EXPECT_EQ(third->loanDocument().recentFiles(), expected);
    EXPECT_TRUE(ShownErrors().isEmpty()) << ShownErrors().join(QLatin1Char('\n')).toStdString();
}

// `fendrel FILE`: the loan is in the window from the start; a bad file is told once the
// window has been drawn, and the window keeps its initial loan.
TEST_F(LoanDocumentTest, StartingWithAFileOpensIt)
{
    const std::string path = Write("offer.fendrel", RichLoan());
    Open({false}, false);
    form->openAtStart(path);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->readParameters(), RichLoan().loan);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Offer B[*] - Fendrel 1.0"));
    EXPECT_TRUE(ShownErrors().isEmpty());
    form.reset();

    const std::string bad = File("bad.fendrel");
    WriteText(bad, "{\"format\": ");
    Open({false}, false);
    const LoanParameters initial = form->readParameters();
    form->openAtStart(bad);
    EXPECT_TRUE(ShownErrors().isEmpty()); // not before the window is there
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(test::WaitUntil([] { return !ShownErrors().isEmpty(); }));
    ASSERT_EQ(ShownErrors().size(), 1);
    EXPECT_TRUE(ShownErrors()[0].contains(QString::fromStdString(bad))) << ShownErrors()[0].toStdString();
    EXPECT_EQ(form->readParameters(), initial);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Fendrel 1.0"));
}

// Every File menu item has its own access key; Open, Save and Save As have their shortcuts.
TEST_F(LoanDocumentTest, TheFileMenuIsReachableByKeyboard)
{
    Open();
    auto* menu = Find<QMenu>("mnuFile");
    std::set<QChar> keys;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString text = action->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << text.toStdString();
        EXPECT_TRUE(keys.insert(text[amp + 1].toLower()).second) << text.toStdString();
    }
    EXPECT_EQ(Find<QAction>("mnuOpen")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(Find<QAction>("mnuSave")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(Find<QAction>("mnuSaveAs")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    desktop.openAnswers.push_back("");
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(desktop.openQuestions.size(), 1u);
    desktop.saveAnswers.push_back("");
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(desktop.saveQuestions.size(), 1u);
}

// The name dialog: named fields for a screen reader, Tab from the name to the notes, Enter
// in the name takes both; Escape keeps the old ones.
TEST_F(LoanDocumentTest, TheNameDialogTakesNameAndNotesByKeyboard)
{
    Open();
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        Trigger("mnuLoanName");
        auto* dialog = form->findChild<LoanNameDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        auto* name = dialog->findChild<QLineEdit*>("editLoanName");
        auto* notes = dialog->findChild<QPlainTextEdit*>("editLoanNotes");
        ASSERT_TRUE(name && notes);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(name)->text(QAccessible::Name),
                  QStringLiteral("Name"));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(notes)->text(QAccessible::Name),
                  QStringLiteral("Notes"));
        // The dialog's activation reaches the application a little later than the window's.
        EXPECT_TRUE(test::WaitUntil([name] { return QApplication::focusWidget() == name; }, 5000));
        TypeText(name, QStringLiteral("Offer D"));
        QTest::keyClick(name, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), notes);
        TypeText(notes, QStringLiteral("Call Tuesday"));
        name->setFocus();
        QTest::keyClick(name, accept ? Qt::Key_Return : Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(Document().name(), accept ? "Offer D" : "");
        EXPECT_EQ(Document().notes(), accept ? "Call Tuesday" : "");
        EXPECT_EQ(form->windowTitle(),
                  accept ? QStringLiteral("Offer D[*] - Fendrel 1.0") : QStringLiteral("Fendrel 1.0"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(form->findChild<LoanNameDialog*>(), nullptr);
    }
}

} // namespace
} // namespace fendrel::test
