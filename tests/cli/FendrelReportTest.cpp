#include "DecimalText.h"
#include "EscapedText.h"
#include "LocaleSettings.h"
#include "ReportBuilder.h"
#include "TerminalWidth.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

Outcome RunReport(const std::vector<std::string>& arguments, const char* lcAll = "en_US.UTF-8")
{
    QStringList list;
    for (const std::string& a : arguments)
        list << QString::fromStdString(a);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(lcAll));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(FENDREL_REPORT_PATH), list);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

// The same run with the arguments handed over byte for byte: QProcess takes its arguments as
// text and would turn bytes that are not UTF-8 into replacement characters.
Outcome RunReportWithBytes(const std::vector<std::string>& arguments)
{
    QTemporaryDir dir;
    const std::string out = dir.filePath(QStringLiteral("out")).toStdString();
    const std::string err = dir.filePath(QStringLiteral("err")).toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = FENDREL_REPORT_PATH;
    std::vector<std::string> texts = arguments;
    std::vector<char*> argv {program.data()};
    for (std::string& a : texts)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string_view(*e).rfind("LC_ALL=", 0) != 0)
            environment.emplace_back(*e);
    environment.emplace_back("LC_ALL=en_US.UTF-8");
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return {};
    const auto contents = [](const std::string& path) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };
    return {WEXITSTATUS(status), contents(out), contents(err)};
}

std::vector<std::string> Lines(const std::string& text, const std::string& end = "\n")
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(end, from)) != std::string::npos; from = at + end.size())
        lines.push_back(text.substr(from, at - from));
    EXPECT_EQ(from, text.size()) << "last line without its line end";
    return lines;
}

const std::vector<std::string> kDefaults = {"--start", "2026-12-12", "--locale", "en_US"};

TEST(FendrelReport, TextOfTheDefaults)
{
    const Outcome run = RunReport(kDefaults);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 6u + 1 + 1 + 360);
    const char* const expected[] = {
        "Monthly payment:   $1,944.75",
        "Pay-off date:      Dec 2056",
        "Number of periods: 360",
        "Total interest:    $318,861.22",
        "Total tax:         $93,750.00",
        "Total PMI:         $37,500.00",
        "",
        "  Date    Interest paid  Principal paid  Remaining balance",
        "Jan 2027      $1,354.17         $226.00        $249,774.00",
    };
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(lines[i], expected[i]);
    EXPECT_EQ(lines.back(), "Dec 2056          $8.51       $1,571.66              $0.00");
}

// Money and month names follow the locale given, or the user's own without --locale.
TEST(FendrelReport, LocaleOfTheTexts)
{
    struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* environment;
        const char* paymentLine;
        const char* payoffLine;
    } const cases[] = {
        {"german",
         {"--start", "2026-03-01", "--locale", "de_DE"},
         "en_US.UTF-8",
         "Monthly payment:   1.944,75\u00a0€",
         "Pay-off date:      März 2056"},
        {"french",
         {"--start", "2026-02-01", "--locale", "fr_FR"},
         "en_US.UTF-8",
         "Monthly payment:   1\u202f944,75\u00a0€",
         "Pay-off date:      févr. 2056"},
        {"usersOwn",
         {"--start", "2026-03-01"},
         "de_DE.UTF-8",
         "Monthly payment:   1.944,75\u00a0€",
         "Pay-off date:      März 2056"},
        {"egyptian",
         {"--start", "2026-03-01", "--locale", "ar_EG"},
         "en_US.UTF-8",
         "Monthly payment:   ١٬٩٤٤٫٧٥\u00a0ج.م.\u200f",
         "Pay-off date:      مارس ٢٠٥٦"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = RunReport(c.arguments, c.environment);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], c.paymentLine);
        EXPECT_EQ(lines[1], c.payoffLine);
    }
}

// The display column where each text of a schedule line ends; columns are two spaces apart.
std::vector<int> ColumnEnds(const std::string& line, const TerminalWidth& width)
{
    std::vector<int> ends;
    for (std::size_t from = 0; from < line.size();) {
        const std::size_t start = line.find_first_not_of(' ', from);
        if (start == std::string::npos)
            break;
        std::size_t end = line.find("  ", start);
        end = end == std::string::npos ? line.size() : end;
        ends.push_back(width(line.substr(0, end)));
        from = end;
    }
    return ends;
}

// Full-width signs, Arabic digits and invisible direction marks: every right-aligned column
// (all but the centred date) ends where its header ends, measured in terminal columns.
TEST(FendrelReport, ScheduleColumnsLineUpByDisplayWidth)
{
    const TerminalWidth width;
    ASSERT_EQ(width("\uffe5\u200f1"), 3) << "the C library lacks its C.UTF-8 locale";
    for (const char* locale : {"ja_JP", "ar_EG", "fa_IR", "he_IL", "th_TH", "hi_IN"}) {
        SCOPED_TRACE(locale);
        const Outcome run = RunReport({"--start", "2026-12-12", "--term", "2", "--locale", locale});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 6u + 1 + 1 + 24);
        const std::vector<int> header = ColumnEnds(lines[7], width);
        ASSERT_EQ(header.size(), 4u) << lines[7];
        for (std::size_t i = 8; i < lines.size(); ++i) {
            const std::vector<int> ends = ColumnEnds(lines[i], width);
            ASSERT_EQ(ends.size(), 4u) << lines[i];
            for (std::size_t column = 1; column < 4; ++column)
                EXPECT_EQ(ends[column], header[column]) << "column " << column << ": " << lines[i];
        }
    }
}

// Figures published by other mortgage calculators, with no tax and no insurance.
TEST(FendrelReport, OptionsReachTheCalculation)
{
    struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* paymentLine;
    } const cases[] = {
        {"100kAt4",
         {"--amount", "100000", "--rate", "4", "--tax", "0", "--pmi", "0"},
         "Monthly payment:   $477.42"},
        {"equalsForm", {"--amount=200000", "--rate=6", "--tax=0", "--pmi=0"}, "Monthly payment:   $1,199.10"},
        {"fractionalAmount",
         {"--amount", "180000.0000", "--rate", "4.25", "--tax", "0", "--pmi", "0"},
         "Monthly payment:   $885.49"},
        {"zeroRateShortTerm",
         {"--amount", "120000", "--rate", "0", "--term", "10", "--tax", "1.2", "--pmi", "0.6"},
         "Monthly payment:   $1,180.00"},
        {"laterOptionWins", {"--rate", "50", "--rate", "6.5"}, "Monthly payment:   $1,944.75"},
        {"largestAmount",
         {"--amount", "922337203685477.5807", "--rate", "0", "--tax", "0", "--pmi", "0", "--term", "1"},
         "Monthly payment:   $76,861,433,640,456.47"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = kDefaults;
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Outcome run = RunReport(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Lines(run.out).at(0), c.paymentLine);
    }
}

TEST(FendrelReport, CsvOfTheDefaults)
{
    std::vector<std::string> arguments = kDefaults;
    arguments.insert(arguments.end(), {"--format", "csv"});
    const Outcome run = RunReport(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out, "\r\n");
    ASSERT_EQ(lines.size(), 361u);
    EXPECT_EQ(lines[0],
              "period,date,interest,principal,tax,pmi,balance,cumulative_interest,"
              "cumulative_principal,cumulative_paid,extra,rate");
    EXPECT_EQ(lines[1],
              "1,2027-01-12,1354.17,226.00,260.42,104.17,249774.00,1354.17,226.00,1580.17,0.00,6.5");
    EXPECT_EQ(lines[12],
              "12,2027-12-12,1340.33,239.84,260.42,104.17,247205.69,16167.73,2794.31,18962.04,0.00,6.5");
    EXPECT_EQ(lines[360],
              "360,2056-12-12,8.51,1571.66,260.42,104.17,0.00,318861.22,250000.00,568861.22,0.00,6.5");
}

TEST(FendrelReport, CsvIsTheSameInEveryLocale)
{
    const std::vector<std::string> loan = {"--start",  "2028-01-31", "--format", "csv",
                                           "--amount", "1234567.89", "--term",   "5"};
    std::string first;
    for (const char* locale : {"en_US", "de_DE", "fr_FR", "de_CH"}) {
        SCOPED_TRACE(locale);
        std::vector<std::string> arguments = loan;
        arguments.insert(arguments.end(), {"--locale", locale});
        const Outcome run = RunReport(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        if (first.empty())
            first = run.out;
        EXPECT_EQ(run.out, first);
    }
    EXPECT_NE(first.find("\r\n2,2028-03-31,"), std::string::npos) << "dates count from the start";
    EXPECT_NE(first.find("\r\n1,2028-02-29,"), std::string::npos);
}

// This loan ends on a balance a few trillionths below zero.
TEST(FendrelReport, CsvResidueHasNoMinusSign)
{
    const Outcome run = RunReport({"--amount", "100000", "--rate", "0.5", "--term", "10", "--tax", "0",
                                   "--pmi", "0", "--start", "2026-01-01", "--format", "csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out, "\r\n");
    ASSERT_EQ(lines.size(), 121u);
    EXPECT_EQ(lines.back().rfind("120,2036-01-01,", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find(",0.00,"), std::string::npos) << lines.back();
    EXPECT_EQ(run.out.find(",-"), std::string::npos);
}

// 200,000 at 6 % for 30 years with 100 a month ends after 295 payments (the closed form
// ln(1299.10 / 299.10) / ln(1.005) = 294.4, worked out by hand).
TEST(FendrelReport, ExtraPaymentsShortenTheSchedule)
{
    const std::vector<std::string> loan = {
        "--start", "2026-01-15", "--locale", "en_US", "--amount", "200000",          "--rate",
        "6",       "--tax",      "0",        "--pmi", "0",        "--extra-monthly", "100"};
    std::vector<std::string> csv = loan;
    csv.insert(csv.end(), {"--format", "csv"});
    const Outcome rows = RunReport(csv);
    ASSERT_EQ(rows.exitCode, 0) << rows.err;
    const std::vector<std::string> lines = Lines(rows.out, "\r\n");
    ASSERT_EQ(lines.size(), 1u + 295);
    EXPECT_EQ(lines[1], "1,2026-02-15,1000.00,199.10,0.00,0.00,199700.90,1000.00,299.10,1299.10,100.00,6");
    EXPECT_EQ(lines.back().rfind("295,2050-08-15,", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find(",0.00,"), std::string::npos) << lines.back();

    const Outcome text = RunReport(loan);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::vector<std::string> summary = Lines(text.out);
    ASSERT_GT(summary.size(), 10u);
    EXPECT_EQ(summary[2], "Number of periods: 295");
    EXPECT_EQ(summary[6].rfind("Extra payments:", 0), 0u) << summary[6];
    EXPECT_EQ(summary[7].rfind("Interest saved:", 0), 0u) << summary[7];
    EXPECT_EQ(summary[8], "Time saved:        5 years 5 months");
    EXPECT_EQ(summary[9], "");
    EXPECT_NE(summary[10].find("Extra paid"), std::string::npos) << summary[10];
    EXPECT_EQ(text.out.find("PMI ends:"), std::string::npos);
}

TEST(FendrelReport, ExtraOptionsReachTheCalculation)
{
    struct {
        const char* name;
        std::vector<std::string> arguments;
        int rows;
        std::string line; // a CSV line the options must produce
    } const cases[] = {
        // Rows are dated the 15th from February 2026.
        {"yearlyInTheStartMonth", {"--extra-yearly", "1000"}, 0, "12,2027-01-15,"},
        {"yearlyInMarch", {"--extra-yearly=1000@3"}, 0, "2,2026-03-15,"},
        {"onceRepeated", {"--extra-once", "2026-03=500", "--extra-once=2026-03=250.5"}, 0, "2,2026-03-15,"},
        {"onceOutsideIsIgnored", {"--extra-once", "2020-01=500"}, 360, ""},
        {"homeValueEndsPmi", {"--home-value", "250000"}, 360, "157,2039-02-15,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = {"--start", "2026-01-15", "--format", "csv"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Outcome run = RunReport(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out, "\r\n");
        if (c.rows != 0)
            EXPECT_EQ(lines.size(), 1u + c.rows);
        else
            EXPECT_LT(lines.size(), 361u);
        if (c.line.empty())
            continue;
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return l.rfind(c.line, 0) == 0; });
        ASSERT_NE(line, lines.end());
        if (std::string(c.name) == "homeValueEndsPmi")
            EXPECT_NE(line->find(",260.42,0.00,"), std::string::npos) << *line;
        else
            EXPECT_FALSE(line->ends_with(",0.00,6.5")) << *line;
    }
}

// 200,000 at 6 % for 30 years with 1 point and 1,500.00 of lender fees: the summary gains the
// window's cost lines; the CSV stays the schedule it was.
TEST(FendrelReport, CostOptionsAddTheCostLines)
{
    const std::vector<std::string> loan = {"--start", "2026-01-15", "--locale", "en_US", "--amount", "200000",
                                           "--rate",  "6",          "--tax",    "0",     "--pmi",    "0"};
    std::vector<std::string> withCosts = loan;
    withCosts.insert(withCosts.end(), {"--points", "1", "--lender-fees=1500", "--other-costs", "800"});

    const Outcome text = RunReport(withCosts);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::vector<std::string> lines = Lines(text.out);
    ASSERT_GT(lines.size(), 13u);
    // Captions are padded to the longest one, "Total interest percentage:".
    const auto line = [](const std::string& caption, const std::string& value) {
        return caption + std::string(27 - caption.size(), ' ') + value;
    };
    EXPECT_EQ(lines[0], line("Monthly payment:", "$1,199.10"));
    EXPECT_EQ(lines[6], line("APR:", "6.165%"));
    // 359 payments of 1,199.10 and a last one of 1,200.16 (12 CFR 1026.18(g)).
    EXPECT_EQ(lines[7], line("Finance charge:", "$235,177.06"));
    EXPECT_EQ(lines[8], line("Amount financed:", "$196,500.00"));
    EXPECT_EQ(lines[9], line("Total of payments:", "$431,677.06"));
    EXPECT_EQ(lines[10], line("Total interest percentage:", "115.838%"));
    EXPECT_EQ(lines[11], line("Closing costs:", "$4,300.00"));
    EXPECT_EQ(lines[12], "");

    std::vector<std::string> german = withCosts;
    german.insert(german.end(), {"--locale", "de_DE"});
    const Outcome de = RunReport(german);
    ASSERT_EQ(de.exitCode, 0) << de.err;
    EXPECT_NE(de.out.find("\nAPR:                       6,165\u00a0%\n"), std::string::npos)
        << de.out.substr(0, 600);

    std::vector<std::string> csvPlain = loan;
    csvPlain.insert(csvPlain.end(), {"--format", "csv"});
    std::vector<std::string> csvCosts = withCosts;
    csvCosts.insert(csvCosts.end(), {"--format", "csv"});
    const Outcome plain = RunReport(csvPlain);
    const Outcome costs = RunReport(csvCosts);
    ASSERT_EQ(costs.exitCode, 0) << costs.err;
    EXPECT_EQ(costs.out, plain.out);
}

// The issue's loans whose disclosure a reader could not recompute: the last payment is what
// the whole-cent payments leave, with its interest (12 CFR 1026.18(g)), so an interest-free
// loan has no finance charge and an APR of 0 (Appendix J); the total interest percentage is
// the summary's "Total interest" over the amount given (1026.37(l)(3)); "Highest payment"
// names the first month showing it.
TEST(FendrelReport, DisclosedFiguresFollowTheShownOnes)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> lines;
    } const cases[] = {
        {"interestFree",
         {"--amount", "1000", "--rate", "0", "--term", "1", "--other-costs", "100", "--tax", "0", "--pmi",
          "0"},
         {"APR:                       0.000%", "Finance charge:            $0.00",
          "Total of payments:         $1,000.00"}},
        {"totalInterestPercentage",
         {"--amount", "1113.643", "--rate", "14.5", "--term", "35", "--tax", "2.1119", "--pmi", "1.9511",
          "--other-costs", "1"},
         {"Total interest:            $4,574.75", "Total interest percentage: 410.791%"}},
        {"sameRateAgain",
         {"--amount", "250000", "--rate", "6.5", "--tax", "0", "--pmi", "0", "--start", "2026-01-15",
          "--rate-change", "2031-02=6.5"},
         {"Highest payment:   $1,580.17 in Feb 2026"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> options = {"--locale", "en_US"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const Outcome run = RunReport(options);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        for (const std::string& line : c.lines)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << run.out;
    }
}

// The PMI rows of the CSV end where each rule says: on request (80 %, the balance owed with
// the extras paid) before automatically (78 %, the original schedule).
TEST(FendrelReport, PmiEndsOption)
{
    const auto lastPmiPeriod = [](const std::string& rule) {
        const Outcome run =
            RunReport({"--start", "2026-01-15", "--format", "csv", "--amount", "225000", "--rate", "6.5",
                       "--home-value", "250000", "--extra-monthly", "300", "--pmi-ends", rule});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        int last = 0;
        for (const std::string& l : Lines(run.out, "\r\n"))
            if (l.find(",93.75,") != std::string::npos)
                last = std::stoi(l);
        return last;
    };
    const int automatic = lastPmiPeriod("auto");
    EXPECT_EQ(automatic, 109); // the original schedule's 78 % crossing, extras or not
    EXPECT_LT(lastPmiPeriod("request"), automatic);
}

// 200,000 at 6 % for 30 years from January 2026: period 61 is February 2031. The CSV's last
// column is the rate of each period; the summary gains the highest payment.
TEST(FendrelReport, RateChangeOptions)
{
    const std::vector<std::string> loan = {"--start", "2026-01-15", "--locale", "en_US", "--amount", "200000",
                                           "--rate",  "6",          "--tax",    "0",     "--pmi",    "0"};
    struct {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::pair<int, std::string>> rates; // period, the rate column
    } const cases[] = {
        {"none", {}, {{1, "6"}, {360, "6"}}},
        {"repeated",
         {"--rate-change", "2031-02=7.5", "--rate-change=2033-02=6.125", "--rate-change", "2020-01=3"},
         {{60, "6"}, {61, "7.5"}, {84, "7.5"}, {85, "6.125"}, {360, "6.125"}}},
        {"armAssumedRate",
         {"--arm", "5/12", "--arm-rate", "9.5", "--arm-caps", "2/1/5"},
         {{60, "6"}, {61, "8"}, {73, "9"}, {85, "9.5"}, {360, "9.5"}}},
        {"armWorstCase",
         {"--arm=7/6", "--arm-worst-case", "--arm-caps=5/2/5"},
         {{84, "6"}, {85, "11"}, {91, "11"}, {360, "11"}}},
        // The entry takes the first adjustment's place; the next one steps from it.
        {"armWithAnEntry",
         {"--arm", "5/12", "--arm-rate", "9.5", "--arm-caps", "2/1/5", "--rate-change", "2031-02=6.5"},
         {{60, "6"}, {61, "6.5"}, {73, "7.5"}, {85, "8.5"}, {97, "9.5"}, {360, "9.5"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = loan;
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.insert(arguments.end(), {"--format", "csv"});
        const Outcome run = RunReport(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out, "\r\n");
        ASSERT_EQ(lines.size(), 361u);
        for (const auto& [period, rate] : c.rates) {
            const std::string& line = lines[static_cast<std::size_t>(period)];
            EXPECT_EQ(line.substr(line.rfind(',') + 1), rate) << line;
        }
    }

    std::vector<std::string> changed = loan;
    changed.insert(changed.end(), {"--rate-change", "2031-02=7.5", "--rate-change", "2020-01=3"});
    const Outcome text = RunReport(changed);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::vector<std::string> lines = Lines(text.out);
    ASSERT_GT(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Monthly payment:   $1,199.10");
    EXPECT_EQ(lines[6], "Highest payment:   $1,375.33 in Feb 2031");
    EXPECT_EQ(lines[7], "");
}

TEST(FendrelReport, HelpAndVersion)
{
    const Outcome help = RunReport({"--help", "--no-such-option"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: fendrel-report", 0), 0u);
    for (const char* option :
         {"--amount", "--points", "--lender-fees", "--other-costs", "--pmi-ends", "--rate-change", "--arm",
          "--arm-rate", "--arm-caps", "--arm-worst-case", "--refinance", "--refi-rate", "--refi-term",
          "--refi-points", "--refi-fees", "--refi-other", "--refi-finance-costs"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_NE(help.out.find("in one month add up"), std::string::npos);
    const Outcome version = RunReport({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "fendrel-report 1.0\n");
}

TEST(FendrelReport, RejectsBadInput)
{
    const std::string amount = "--amount accepts an amount from 0 to 922337203685477.5807 with at "
                               "most 4 decimals, such as 250000; got '";
    const std::string percent = " accepts a percentage from 0 to 50 with at most 4 decimals, such as ";
    const std::string start = "--start accepts a date YYYY-MM-DD from 0001-01-01 to 4637-11-25; got '";
    const std::string yearly = "--extra-yearly accepts an amount with at most 4 decimals, optionally "
                               "followed by @ and a month from 1 to 12, such as 1200@3; got '";
    const std::string once = "--extra-once accepts a month YYYY-MM, '=' and an amount with at most 4 "
                             "decimals, such as 2027-06=5000; got '";
    const std::string points = "--points accepts a percentage of the amount from 0 to 100 with at most 3 "
                               "decimals, such as 1.25; got '";
    const std::string rateChange =
        "--rate-change accepts a month YYYY-MM, '=' and a percentage from 0 to 50 with at most 4 "
        "decimals, such as 2031-02=7.5; got '";
    const std::string arm =
        "--arm accepts fixed years from 1 to 50, '/' and months between adjustments from 1 "
        "to 600, such as 5/12; got '";
    const std::string caps =
        "--arm-caps accepts three percentages from 0 to 50 with at most 4 decimals separated by '/', "
        "such as 2/2/5; got '";
    const std::string nothingFinanced =
        "--points and --lender-fees must come to less than the loan amount (--amount)";
    struct {
        std::vector<std::string> arguments;
        std::string message;
    } const cases[] = {
        {{"--amount", "abc"}, amount + "abc'"},
        {{"--amount", "-5"}, amount + "-5'"},
        {{"--amount", "1.23456"}, amount + "1.23456'"},
        {{"--amount", "922337203685477.5808"}, amount + "922337203685477.5808'"},
        {{"--amount", "1e5"}, amount + "1e5'"},
        {{"--amount", "250,000"}, amount + "250,000'"},
        {{"--amount="}, amount + "'"},
        {{"--rate", "50.01"}, "--rate" + percent + "6.5; got '50.01'"},
        {{"--rate", "-1"}, "--rate" + percent + "6.5; got '-1'"},
        {{"--rate", "6,5"}, "--rate" + percent + "6.5; got '6,5'"},
        {{"--rate", "nan"}, "--rate" + percent + "6.5; got 'nan'"},
        {{"--tax", "51"}, "--tax" + percent + "1.25; got '51'"},
        {{"--pmi", "x"}, "--pmi" + percent + "0.5; got 'x'"},
        // Four decimals, as the window and the loan file keep them.
        {{"--rate", "6.12345"}, "--rate" + percent + "6.5; got '6.12345'"},
        {{"--tax", "1.00001"}, "--tax" + percent + "1.25; got '1.00001'"},
        {{"--pmi", "0.50000"}, "--pmi" + percent + "0.5; got '0.50000'"},
        {{"--rate-change", "2031-02=7.00001"}, rateChange + "2031-02=7.00001'"},
        {{"--arm", "5/12", "--arm-rate", "7", "--arm-caps", "2/2/5.00001"}, caps + "2/2/5.00001'"},
        {{"--term", "0"}, "--term accepts whole years from 1 to 50; got '0'"},
        {{"--term", "51"}, "--term accepts whole years from 1 to 50; got '51'"},
        {{"--term", "30.5"}, "--term accepts whole years from 1 to 50; got '30.5'"},
        {{"--term", "99999999999999999999"},
         "--term accepts whole years from 1 to 50; got '99999999999999999999'"},
        {{"--start", "2026-02-30"}, start + "2026-02-30'"},
        {{"--start", "2027-02-29"}, start + "2027-02-29'"},
        {{"--start", "4637-11-26"}, start + "4637-11-26'"},
        {{"--start", "0000-12-31"}, start + "0000-12-31'"},
        {{"--start", "2026/01/01"}, start + "2026/01/01'"},
        {{"--start", "2026-1-1"}, start + "2026-1-1'"},
        {{"--format", "xml"}, "--format accepts text or csv; got 'xml'"},
        {{"--extra-monthly", "-1"},
         "--extra-monthly accepts an amount from 0 to 922337203685477.5807 "
         "with at most 4 decimals, such as 100; got '-1'"},
        {{"--home-value", "1e6"},
         "--home-value accepts an amount from 0 to 922337203685477.5807 "
         "with at most 4 decimals, such as 300000; got '1e6'"},
        {{"--extra-yearly", "100@13"}, yearly + "100@13'"},
        {{"--extra-yearly", "100@"}, yearly + "100@'"},
        {{"--extra-yearly", "@3"}, yearly + "@3'"},
        {{"--extra-once", "2027-06"}, once + "2027-06'"},
        {{"--extra-once", "2027-13=5"}, once + "2027-13=5'"},
        {{"--extra-once", "2027-6=5"}, once + "2027-6=5'"},
        {{"--extra-once=2027-06=-5"}, once + "2027-06=-5'"},
        {{"--locale", "klingon"}, "--locale accepts a locale name such as en_US or de_DE; got 'klingon'"},
        {{"--rate"}, "--rate needs a value: a percentage from 0 to 50 with at most 4 decimals, such as 6.5"},
        {{"--xls"}, "--xls needs a file name"},
        {{"--xls", "--html", "r.html"}, "--xls needs a file name"},
        {{"--html=--xls"}, "--html needs a file name"},
        {{"--amount", "--rate", "5"},
         "--amount needs a value: an amount from 0 to 922337203685477.5807 with at most 4 "
         "decimals, such as 250000"},
        {{"--html="},
         "--html accepts the path of the HTML report to write, such as Report.html, "
         "or - for standard output; got ''"},
        {{"--locale", "en\nUS"}, "--locale accepts a locale name such as en_US or de_DE; got 'en\\nUS'"},
        {{"--amount", "\x1b[2J1"}, amount + "\\x1b[2J1'"},
        {{"--term=\t\r\x7f"}, "--term accepts whole years from 1 to 50; got '\\t\\r\\x7f'"},
        {{"--x\x07"}, "unknown option '--x\\x07'; run fendrel-report --help for the options it accepts"},
        {{"--xls", "-", "--html", "-"}, "--xls - and --html - cannot both write to standard output"},
        {{"--html", "-", "--format", "csv"},
         "--format cannot be used with --html -, which writes the report file to standard output"},
        {{"--foo"}, "unknown option '--foo'; run fendrel-report --help for the options it accepts"},
        {{"--points", "-1"}, points + "-1'"},
        {{"--points", "1.2345"}, points + "1.2345'"},
        {{"--points", "100.001"}, points + "100.001'"},
        {{"--points", "101"}, points + "101'"},
        {{"--points", "1e1"}, points + "1e1'"},
        {{"--lender-fees", "-5"},
         "--lender-fees accepts an amount from 0 to 922337203685477.5807 with at most 4 decimals, "
         "such as 1500; got '-5'"},
        {{"--other-costs", "1.23456"},
         "--other-costs accepts an amount from 0 to 922337203685477.5807 with at most 4 decimals, "
         "such as 2500; got '1.23456'"},
        {{"--pmi-ends", "never"}, "--pmi-ends accepts auto or request; got 'never'"},
        {{"--amount", "1000", "--points", "50", "--lender-fees", "500"}, nothingFinanced},
        {{"--lender-fees", "250000"}, nothingFinanced},
        {{"--points", "100"}, nothingFinanced},
        {{"--rate-change", "2031-02"}, rateChange + "2031-02'"},
        {{"--rate-change", "2031-13=5"}, rateChange + "2031-13=5'"},
        {{"--rate-change", "2031-2=5"}, rateChange + "2031-2=5'"},
        {{"--rate-change", "2031-02=50.5"}, rateChange + "2031-02=50.5'"},
        {{"--rate-change", "2031-02=-1"}, rateChange + "2031-02=-1'"},
        {{"--arm", "5"}, arm + "5'"},
        {{"--arm", "0/12"}, arm + "0/12'"},
        {{"--arm", "5/0"}, arm + "5/0'"},
        {{"--arm", "5/12", "--arm-rate", "7", "--arm-caps", "2/2"}, caps + "2/2'"},
        {{"--arm", "5/12", "--arm-rate", "7", "--arm-caps", "2/2/x"}, caps + "2/2/x'"},
        {{"--arm", "5/12", "--arm-rate", "51", "--arm-caps", "2/2/5"},
         "--arm-rate accepts a percentage from 0 to 50 with at most 4 decimals, such as 7.5; got '51'"},
        {{"--arm", "5/12", "--arm-rate", "7", "--arm-worst-case", "--arm-caps", "2/2/5"},
         "--arm-rate and --arm-worst-case cannot be used together"},
        {{"--arm", "5/12", "--arm-caps", "2/2/5"}, "--arm needs --arm-rate or --arm-worst-case"},
        {{"--arm", "5/12", "--arm-rate", "7"}, "--arm needs --arm-caps, such as 2/2/5"},
        {{"--arm-worst-case", "--arm-caps", "2/2/5"},
         "--arm-rate, --arm-caps and --arm-worst-case need --arm"},
        {{"--amount", "0", "--other-costs", "1"}, nothingFinanced},
        // Echoed values: bytes that are not UTF-8 and C1 controls escaped, cut at 60 characters.
        {{"--amount", "12\xff\xfe"}, amount + "12\\xff\\xfe'"},
        {{"--amount",
          "\xc3\xa9\xc2\x9b"
          "2J\xe2\x82"},
         amount + "\xc3\xa9\\xc2\\x9b2J\\xe2\\x82'"},
        {{"--amount", std::string(61, '9')}, amount + std::string(59, '9') + "\u2026'"},
        {{"--amount", std::string(60, '9')}, amount + std::string(60, '9') + "'"},
        {{"--amount", std::string(57, '9') + "\x1b[2J"}, amount + std::string(57, '9') + "\u2026'"},
        {{"--amount", std::string(56, '9') + "\x1b" + "[2J"}, amount + std::string(56, '9') + "\u2026'"},
        {{"--locale", std::string(70, 'q')},
         "--locale accepts a locale name such as en_US or de_DE; got '" + std::string(59, 'q') + "\u2026'"},
        {{"--q\xff" + std::string(70, 'x')},
         "unknown option '--q\\xff" + std::string(52, 'x')
             + "\u2026'; run fendrel-report --help for the options it accepts"},
        {{"extra"}, "unknown option 'extra'; run fendrel-report --help for the options it accepts"},
        {{"-rate", "5"}, "unknown option '-rate'; run fendrel-report --help for the options it accepts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        std::vector<std::string> arguments = kDefaults;
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Outcome run = RunReportWithBytes(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "fendrel-report: " + c.message + "\n");
    }
}

TEST(FendrelReport, AcceptsTheLimits)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--start", "0001-01-01", "--term", "50"},
        {"--start", "4637-11-25", "--term", "50"},
        {"--rate", "0", "--tax", "0", "--pmi", "0", "--term", "1"},
        {"--rate", "50", "--tax", "50", "--pmi", "50", "--amount", "0"},
        {"--amount", ".5", "--rate", "6."},
        {"--rate", "6.1234", "--tax", "0.0001", "--pmi", "49.9999", "--rate-change", "2030-01=7.0625"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        std::vector<std::string> all = {"--locale", "en_US", "--format", "csv"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const Outcome run = RunReport(all);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_FALSE(run.out.empty());
    }
}

} // namespace

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The window writes its reports through the same builder; a report made here must equal it.
QByteArray LibraryReport(fendrel::ReportKind kind, const QString& path)
{
    const fendrel::LoanViewModel model(fendrel::inputs::Defaults({2026, 12, 12}),
                                       fendrel::RegionalSettingsFromLocale(QLocale("de_DE")));
    fendrel::ReportSource source;
    source.viewModel = &model;
    source.gridColumns = fendrel::DefaultReportGridColumns();
    fendrel::WriteReport(source, kind, path.toStdString());
    return ReadFile(path);
}

TEST(FendrelReportExport, WritesBothReportsIdenticalToTheWindowsAndPrintsNothing)
{
    QTemporaryDir dir;
    const QString xls = dir.filePath("cli.xls");
    const QString html = dir.filePath("cli.html");
    const Outcome run = RunReport({"--start", "2026-12-12", "--locale", "de_DE", "--xls", xls.toStdString(),
                                   "--html=" + html.toStdString()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const QByteArray xlsBytes = ReadFile(xls);
    EXPECT_TRUE(xlsBytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    EXPECT_EQ(xlsBytes, LibraryReport(fendrel::ReportKind::Excel, dir.filePath("lib.xls")));
    const QByteArray htmlBytes = ReadFile(html);
    EXPECT_TRUE(htmlBytes.contains("1.944,75\xC2\xA0\xE2\x82\xAC"));
    EXPECT_EQ(htmlBytes, LibraryReport(fendrel::ReportKind::Html, dir.filePath("lib.html")));
}

// "-" sends a report file to standard output: the same bytes as the file, nothing else.
TEST(FendrelReportExport, DashWritesTheReportFileToStandardOutput)
{
    QTemporaryDir dir;
    for (const char* option : {"--xls", "--html"}) {
        SCOPED_TRACE(option);
        const std::string file = dir.filePath("report").toStdString() + option;
        ASSERT_EQ(RunReport({"--start", "2026-12-12", "--locale", "de_DE", option, file}).exitCode, 0);
        const Outcome run = RunReport({"--start", "2026-12-12", "--locale", "de_DE", option, "-"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, ReadFile(QString::fromStdString(file)).toStdString());
        EXPECT_FALSE(QFile::exists(QStringLiteral("-")));
    }
}

TEST(FendrelReportExport, FormatStillPrintsWhenAskedFor)
{
    QTemporaryDir dir;
    const Outcome run = RunReport({"--start", "2026-12-12", "--locale", "en_US", "--format", "csv", "--html",
                                   dir.filePath("r.html").toStdString()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind("period,date,interest,principal", 0), 0u);
    EXPECT_TRUE(QFile::exists(dir.filePath("r.html")));
}

TEST(FendrelReportExport, WriteErrorsGiveTheWritersMessageAndExitOne)
{
    QTemporaryDir dir;
    const std::string missing = dir.filePath("Reports").toStdString();
    const struct {
        const char* option;
        std::string path;
        std::string message;
    } cases[] = {
        {"--xls", missing + "/Report.xls",
         "StgCreateDocFile error -2147287037: No such file or directory (" + missing + "/Report.xls)"},
        {"--html", missing + "/Report.html",
         "Cannot create file \"" + missing + "/Report.html\": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const Outcome run = RunReport({"--locale", "en_US", c.option, c.path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "fendrel-report: " + c.message + "\n");
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));
}

// --save writes the loan the options describe; --loan reads it back and the options after it
// override its values, so the report equals the one of the same options.
TEST(FendrelReportLoanFiles, SaveThenLoanGivesTheSameReport)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("offer.fendrel").toStdString();
    const std::vector<std::string> loan = {
        "--amount",        "180000.25", "--rate",       "4.125",        "--term",        "20",
        "--extra-monthly", "150",       "--extra-once", "2030-06=5000", "--home-value",  "240000",
        "--pmi-ends",      "request",   "--points",     "0.5",          "--other-costs", "2500"};
    std::vector<std::string> save = kDefaults;
    save.insert(save.end(), loan.begin(), loan.end());
    save.insert(save.end(), {"--save", file});
    const Outcome saved = RunReport(save);
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(saved.out, "") << "nothing printed without --format";
    const std::string text = ReadFile(QString::fromStdString(file)).toStdString();
    EXPECT_NE(text.find("\"rate\": \"4.125\""), std::string::npos) << text;

    std::vector<std::string> direct = kDefaults;
    direct.insert(direct.end(), loan.begin(), loan.end());
    direct.insert(direct.end(), {"--term", "25"});
    const Outcome expected = RunReport(direct);
    const Outcome opened = RunReport({"--locale", "en_US", "--loan", file, "--term", "25"});
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_EQ(opened.out, expected.out);
    // An option overrides the file wherever it stands.
    EXPECT_EQ(RunReport({"--locale", "en_US", "--term", "25", "--loan", file}).out, expected.out);
    const Outcome amountFirst = RunReport({"--locale", "en_US", "--amount", "100000", "--loan", file});
    ASSERT_EQ(amountFirst.exitCode, 0) << amountFirst.err;
    EXPECT_EQ(amountFirst.out, RunReport({"--locale", "en_US", "--loan", file, "--amount", "100000"}).out);
    EXPECT_NE(amountFirst.out, RunReport({"--locale", "en_US", "--loan", file}).out);
}

// The order of the options never matters for the file: a rate change before --loan counts
// as one after it, with an adjustable-rate preset too.
TEST(FendrelReportLoanFiles, ARateChangeBeforeTheLoanCountsAsAfterIt)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("offer.fendrel").toStdString();
    ASSERT_EQ(RunReport({"--start", "2027-03-01", "--save", file}).exitCode, 0);
    const Outcome before = RunReport({"--locale", "en_US", "--rate-change", "2031-02=7.5", "--loan", file});
    ASSERT_EQ(before.exitCode, 0) << before.err;
    EXPECT_EQ(before.out,
              RunReport({"--locale", "en_US", "--loan", file, "--rate-change", "2031-02=7.5"}).out);
    EXPECT_NE(before.out.find("7.5%"), std::string::npos);
    const std::vector<std::string> arm = {"--arm", "5/12", "--arm-rate", "7", "--arm-caps", "2/2/5"};
    std::vector<Outcome> runs;
    for (const std::vector<std::string>& order :
         {std::vector<std::string> {"--rate-change", "2031-02=7.5", "--loan", file},
          std::vector<std::string> {"--loan", file, "--rate-change", "2031-02=7.5"}}) {
        std::vector<std::string> arguments = order;
        arguments.insert(arguments.end(), arm.begin(), arm.end());
        runs.push_back(RunReport(arguments));
        EXPECT_EQ(runs.back().exitCode, 0) << runs.back().err;
    }
    EXPECT_EQ(runs[0].out, runs[1].out);
}

// Everything that can refuse the command line is checked before a file is written: a
// refused --refinance leaves the --save file (and a report file) as it was.
TEST(FendrelReportLoanFiles, NothingIsWrittenWhenTheCommandLineIsRefused)
{
    QTemporaryDir dir;
    const std::string kept = dir.filePath("kept.fendrel").toStdString();
    const std::string html = dir.filePath("report.html").toStdString();
    {
        QFile earlier(QString::fromStdString(kept));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    const std::string fresh = dir.filePath("partial.fendrel").toStdString();
    const std::vector<std::string> refinance = {"--refinance", "2020-01",     "--refi-rate",
                                                "5",           "--refi-term", "20"};
    for (const std::string& path : {fresh, kept}) {
        std::vector<std::string> arguments = {"--start", "2027-03-01", "--save", path};
        arguments.insert(arguments.end(), refinance.begin(), refinance.end());
        const Outcome run = RunReport(arguments);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.err.rfind("fendrel-report: --refinance accepts a month of the loan's payments", 0), 0u)
            << run.err;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(fresh)));
    EXPECT_EQ(ReadFile(QString::fromStdString(kept)), "earlier");
    // A report that cannot be made (figures too large to show) writes no loan file either.
    const Outcome huge = RunReport({"--amount", "922337203685477.5807", "--other-costs", "1", "--save", fresh,
                                    "--html", html, "--format", "csv"});
    EXPECT_EQ(huge.exitCode, 1) << huge.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(fresh)));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(html)));
}

// What --save writes, --loan reads: thousands of one-time payments are written compactly,
// and a loan too large for the reader is refused before anything is written.
TEST(FendrelReportLoanFiles, ALargeSaveReadsBackOrIsRefused)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("many.fendrel").toStdString();
    const auto payments = [](int count) {
        std::vector<std::string> arguments = {"--start", "2027-03-01", "--term", "50"};
        for (int i = 0; i < count; ++i) {
            arguments.push_back("--extra-once");
            arguments.push_back(fendrel::YearMonthText(2027 + i % 600 / 12, i % 12 + 1) + "=0.01");
        }
        return arguments;
    };
    std::vector<std::string> save = payments(16'000);
    save.insert(save.end(), {"--save", file});
    const Outcome saved = RunReport(save);
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const Outcome opened = RunReport({"--locale", "en_US", "--loan", file, "--format", "csv"});
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    std::vector<std::string> direct = payments(16'000);
    direct.insert(direct.end(), {"--locale", "en_US", "--format", "csv"});
    EXPECT_EQ(opened.out, RunReport(direct).out);

    const std::string larger = dir.filePath("larger.fendrel").toStdString();
    save = payments(30'000);
    save.insert(save.end(), {"--save", larger});
    const Outcome refused = RunReport(save);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "fendrel-report: The loan cannot be saved: its file would be larger than 1 MiB, the "
              "most Fendrel opens (fewer one-time payments, rate changes or a shorter note make it "
              "smaller)\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(larger)));
}

// The file keeps the preset, not the changes it makes; --loan then --save keeps it as it was.
TEST(FendrelReportLoanFiles, SaveKeepsThePresetNotItsChanges)
{
    QTemporaryDir dir;
    const std::string first = dir.filePath("arm.fendrel").toStdString();
    const std::string second = dir.filePath("again.fendrel").toStdString();
    std::vector<std::string> save = kDefaults;
    save.insert(save.end(), {"--arm", "5/12", "--arm-rate", "9.5", "--arm-caps", "2/1/5", "--save", first});
    ASSERT_EQ(RunReport(save).exitCode, 0);
    const std::string text = ReadFile(QString::fromStdString(first)).toStdString();
    EXPECT_NE(text.find("\"assumed_rate\": \"9.5\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"rate_changes\""), std::string::npos) << text;
    const Outcome again = RunReport({"--locale", "en_US", "--loan", first, "--save", second});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(ReadFile(QString::fromStdString(second)).toStdString(), text);
}

// A file its owner made read-only is refused, loan and report alike, and stays as it was;
// a loan file with a second name keeps it.
TEST(FendrelReportLoanFiles, ReadOnlyFilesAreRefusedAndHardLinksKept)
{
    QTemporaryDir dir;
    const std::string loan = dir.filePath("offer.fendrel").toStdString();
    ASSERT_EQ(RunReport({"--start", "2027-03-01", "--save", loan}).exitCode, 0);
    const std::string earlier = ReadFile(QString::fromStdString(loan)).toStdString();
    const std::string html = dir.filePath("Report.html").toStdString();
    const std::string xls = dir.filePath("Report.xls").toStdString();
    for (const std::string& report : {html, xls})
        QFile(QString::fromStdString(report)).open(QIODevice::WriteOnly);
    const struct {
        const char* label;
        std::string path;
        std::vector<std::string> arguments;
    } cases[] = {
        {"save", loan, {"--term", "20", "--save", loan}},
        {"html", html, {"--html", html}},
        {"xls", xls, {"--xls", xls}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string before = ReadFile(QString::fromStdString(c.path)).toStdString();
        ASSERT_EQ(::chmod(c.path.c_str(), 0444), 0);
        const Outcome refused = RunReport(c.arguments);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, "fendrel-report: " + fendrel::EchoedValue(c.path) + " is read-only\n");
        EXPECT_EQ(ReadFile(QString::fromStdString(c.path)).toStdString(), before);
        struct stat info { };
        ::stat(c.path.c_str(), &info);
        EXPECT_EQ(info.st_mode & 07777, 0444u);
        ::chmod(c.path.c_str(), 0644);
    }

    const std::string other = dir.filePath("shared.fendrel").toStdString();
    ASSERT_EQ(::link(loan.c_str(), other.c_str()), 0);
    ASSERT_EQ(RunReport({"--loan", loan, "--term", "20", "--save", loan}).exitCode, 0);
    const std::string saved = ReadFile(QString::fromStdString(other)).toStdString();
    EXPECT_NE(saved, earlier);
    EXPECT_NE(saved.find("\"term_years\": 20"), std::string::npos) << saved;
    EXPECT_EQ(ReadFile(QString::fromStdString(loan)).toStdString(), saved);
}

// A loan saved with `--arm 5/12 --arm-caps 2/2/5 --arm-worst-case` (6.5 % from Jan 2025), opened
// with other inputs: its adjustments are those of the same options given afresh, within the
// caps and after the fixed period. The CSV's last column is each period's rate.
TEST(FendrelReportLoanFiles, APresetFollowsTheOptionsAfterLoan)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("arm.fendrel").toStdString();
    const std::vector<std::string> loan = {"--locale", "en_US", "--start", "2025-01-15"};
    const std::vector<std::string> arm = {"--arm", "5/12", "--arm-caps", "2/2/5", "--arm-worst-case"};
    std::vector<std::string> save = loan;
    save.insert(save.end(), arm.begin(), arm.end());
    save.insert(save.end(), {"--save", file});
    ASSERT_EQ(RunReport(save).exitCode, 0);

    struct {
        const char* name;
        std::vector<std::string> edit;
        std::vector<std::pair<int, std::string>> steps; // every period whose rate differs from the one before
    } const cases[] = {
        {"asSaved", {}, {{1, "6.5"}, {61, "8.5"}, {73, "10.5"}, {85, "11.5"}}},
        // Not 8.5 % then 11.5 %: 2 points at first, 5 over the life of the loan.
        {"lowerRate", {"--rate", "3"}, {{1, "3"}, {61, "5"}, {73, "7"}, {85, "8"}}},
        // The first adjustment after the 60 fixed months, not in period 32.
        {"laterStart", {"--start", "2027-06-01"}, {{1, "6.5"}, {61, "8.5"}, {73, "10.5"}, {85, "11.5"}}},
        {"shorterTerm", {"--term", "6"}, {{1, "6.5"}, {61, "8.5"}}},
        {"fixedForTheWholeTerm", {"--term", "5"}, {{1, "6.5"}}},
        {"anotherPreset",
         {"--rate", "3", "--arm", "7/6", "--arm-caps", "1/1/2", "--arm-worst-case"},
         {{1, "3"}, {85, "4"}, {91, "5"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> opened = {"--locale", "en_US", "--loan", file};
        opened.insert(opened.end(), c.edit.begin(), c.edit.end());
        opened.insert(opened.end(), {"--format", "csv"});
        const Outcome run = RunReport(opened);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::pair<int, std::string>> steps;
        const std::vector<std::string> lines = Lines(run.out, "\r\n");
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string rate = lines[i].substr(lines[i].rfind(',') + 1);
            if (steps.empty() || steps.back().second != rate)
                steps.emplace_back(static_cast<int>(i), rate);
        }
        EXPECT_EQ(steps, c.steps);

        std::vector<std::string> afresh = loan;
        afresh.insert(afresh.end(), arm.begin(), arm.end());
        afresh.insert(afresh.end(), c.edit.begin(), c.edit.end());
        afresh.insert(afresh.end(), {"--format", "csv"});
        EXPECT_EQ(run.out, RunReport(afresh).out);
    }
}

// A named loan's reports say its name and notes under the title, as the window's do; the
// same loan without a name gives the plain report.
TEST(FendrelReportLoanFiles, ANamedLoanCarriesItsNameIntoTheReport)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("offer.fendrel").toStdString();
    ASSERT_EQ(RunReport({"--start", "2027-03-01", "--save", file}).exitCode, 0);
    const std::string html = dir.filePath("named.html").toStdString();
    const std::string plainHtml = dir.filePath("plain.html").toStdString();
    ASSERT_EQ(RunReport({"--loan", file, "--html", plainHtml}).exitCode, 0);
    QFile named(QString::fromStdString(file));
    ASSERT_TRUE(named.open(QIODevice::ReadWrite));
    QByteArray json =
        named.readAll().replace("\"name\": \"\"", "\"name\": \"Offer <B>\", \"notes\": \"Call Tuesday\"");
    named.resize(0);
    named.write(json);
    named.close();
    const Outcome run = RunReport({"--loan", file, "--html", html});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QByteArray text = ReadFile(QString::fromStdString(html));
    for (const char* part : {"Loan:", "Offer &lt;B&gt;", "Notes:", "Call Tuesday"})
        EXPECT_TRUE(text.contains(part)) << part;
    const QByteArray plain = ReadFile(QString::fromStdString(plainHtml));
    EXPECT_FALSE(plain.contains("Loan:"));
    EXPECT_TRUE(plain.contains("Mortgage Amortization Report"));
}

TEST(FendrelReportLoanFiles, CompareAsTextAndCsv)
{
    QTemporaryDir dir;
    const std::string a = dir.filePath("a.fendrel").toStdString();
    const std::string b = dir.filePath("b.fendrel").toStdString();
    ASSERT_EQ(RunReport({"--start", "2027-03-01", "--rate", "6", "--save", a}).exitCode, 0);
    ASSERT_EQ(RunReport({"--start", "2027-03-01", "--rate", "5.5", "--term", "15", "--save", b}).exitCode, 0);
    const Outcome text = RunReport({"--locale", "en_US", "--compare", a, b});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::vector<std::string> lines = Lines(text.out);
    ASSERT_EQ(lines.size(), 12u) << text.out;
    EXPECT_EQ(lines[0], "                      a             b") << "unnamed loans go by their files";
    EXPECT_EQ(lines[2], "Annual interest rate           6%          5.5%*");
    EXPECT_EQ(lines[4], "Monthly payment         $1,863.46*    $2,407.29");
    EXPECT_EQ(lines[6], "Pay-off date             Mar 2057      Mar 2042*");
    EXPECT_EQ(lines[10], "Total cost            $670,845.47   $433,312.55*");
    EXPECT_EQ(lines.back(), "* the lowest of its row");
    const Outcome csv = RunReport({"--locale", "de_DE", "--compare", a, b, "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const std::vector<std::string> rows = Lines(csv.out, "\r\n");
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0], "figure,a,b");
    EXPECT_EQ(rows[2], "rate,6,5.5");
    EXPECT_EQ(rows[4], "monthly_payment,1863.46,2407.29");

    // A name from a file reaches the terminal escaped and the CSV quoted.
    QFile named(QString::fromStdString(a));
    ASSERT_TRUE(named.open(QIODevice::ReadWrite));
    QByteArray json = named.readAll().replace("\"name\": \"\"", "\"name\": \"Offer \\\"A\\\",\\u001b[2J\"");
    named.resize(0);
    named.write(json);
    named.close();
    EXPECT_EQ(Lines(RunReport({"--locale", "en_US", "--compare", a, b}).out)[0],
              "                      Offer \"A\",\\x1b[2J   b");
    EXPECT_EQ(Lines(RunReport({"--compare", a, b, "--format", "csv"}).out, "\r\n")[0],
              "figure,\"Offer \"\"A\"\",\\x1b[2J\",b");
}

// A loan's name is text from a file: in CSV its control characters are escaped as in the
// text table, and a leading =, +, - or @ cannot start a formula. Numbers keep their form.
TEST(FendrelReportLoanFiles, CompareCsvNamesAreNeitherControlsNorFormulas)
{
    QTemporaryDir dir;
    const std::string a = dir.filePath("a.fendrel").toStdString();
    const std::string b = dir.filePath("b.fendrel").toStdString();
    ASSERT_EQ(RunReport({"--start", "2027-03-01", "--rate", "6", "--save", a}).exitCode, 0);
    ASSERT_EQ(RunReport({"--start", "2027-03-01", "--rate", "5.5", "--save", b}).exitCode, 0);
    const QByteArray original = ReadFile(QString::fromStdString(a));
    const struct {
        const char* name;
        QByteArray json; // the name as the file holds it
        std::string cell;
    } cases[] = {
        {"Formula", R"(=HYPERLINK(\"http://x\"))", R"c("'=HYPERLINK(""http://x"")")c"},
        {"Plus", "+1", "'+1"},
        {"Minus", "-5", "'-5"},
        {"At", "@SUM(A1)", "'@SUM(A1)"},
        {"Controls", R"(A\u001bB\u0007C\rD)", R"(A\x1bB\x07C\rD)"},
        {"Nul", R"(cut\u0000here)", R"(cut\x00here)"},
        {"EscapedFormula", R"(\u001b=1)", R"(\x1b=1)"},
        {"InnerSign", "A-1", "A-1"},
    };
    for (const auto& c : cases) {
        QFile named(QString::fromStdString(a));
        ASSERT_TRUE(named.open(QIODevice::WriteOnly));
        named.write(QByteArray(original).replace("\"name\": \"\"", "\"name\": \"" + c.json + "\""));
        named.close();
        const Outcome run = RunReport({"--compare", a, b, "--format", "csv"});
        ASSERT_EQ(run.exitCode, 0) << c.name << run.err;
        const std::vector<std::string> rows = Lines(run.out, "\r\n");
        EXPECT_EQ(rows[0], "figure," + c.cell + ",b") << c.name;
        EXPECT_EQ(rows[2], "rate,6,5.5") << c.name;
    }
}

// A message about a file's values names the file and its keys; one about an option names
// the option; a long path is cut as an option's value is.
TEST(FendrelReportLoanFiles, MessagesNameTheFileAndItsKeys)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("fees.fendrel").toStdString();
    ASSERT_EQ(RunReport({"--start", "2027-03-01", "--points", "1", "--lender-fees", "1000", "--save", file})
                  .exitCode,
              0);
    {
        QFile costly(QString::fromStdString(file));
        ASSERT_TRUE(costly.open(QIODevice::ReadWrite));
        const QByteArray json = costly.readAll().replace("\"1000.00\"", "\"300000.00\"");
        costly.resize(0);
        costly.write(json);
    }
    const std::string in = " in \"" + file + "\"";
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--loan", file},
         "The loan file \"" + file
             + "\" cannot be used: \"costs.points\" and \"costs.lender_fees\" must come to less than "
               "\"amount\""},
        {{"--loan", file, "--points", "2"},
         "--points and \"costs.lender_fees\"" + in + " must come to less than the loan amount (\"amount\""
             + in + ")"},
        {{"--lender-fees", "1", "--loan", file, "--amount", "1000", "--points", "100"},
         "--points and --lender-fees must come to less than the loan amount (--amount)"},
        {{"--loan", file, "--amount", "200000"},
         "\"costs.points\" and \"costs.lender_fees\"" + in
             + " must come to less than the loan amount (--amount)"},
        {{"--loan", file, "--lender-fees", "250000"},
         "\"costs.points\"" + in + " and --lender-fees must come to less than the loan amount (\"amount\""
             + in + ")"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunReport(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_EQ(run.err, "fendrel-report: " + c.message + "\n");
    }

    // A loan whose figures are too large to show is named by its file in a comparison.
    const std::string big = dir.filePath("big.fendrel").toStdString();
    const std::string good = dir.filePath("good.fendrel").toStdString();
    ASSERT_EQ(RunReport({"--save", good}).exitCode, 0);
    {
        QFile huge(QString::fromStdString(big));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write(
            ReadFile(QString::fromStdString(good)).replace("\"250000.00\"", "\"922337203685477.5807\""));
    }
    const Outcome compared = RunReport({"--compare", good, big});
    EXPECT_EQ(compared.exitCode, 1);
    EXPECT_EQ(compared.err,
              "fendrel-report: Cannot compare the loan file \"" + big
                  + "\": The amount is too large to show.\n");

    // A path longer than 60 characters is cut, in the reader's messages too.
    const std::string deep = dir.filePath(QString(70, 'd') + ".fendrel").toStdString();
    const Outcome missing = RunReport({"--loan", deep});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err,
              "fendrel-report: Cannot open the loan file \"" + deep.substr(0, 59)
                  + "\u2026\": No such file or directory\n");
}

// A loan without costs has an APR (12 CFR 1026.22; with no costs and no PMI, the note rate):
// the comparison shows it and marks it when it is the lowest.
TEST(FendrelReportLoanFiles, CompareGivesEveryLoanItsApr)
{
    QTemporaryDir dir;
    const std::string a = dir.filePath("A.fendrel").toStdString();
    const std::string b = dir.filePath("B.fendrel").toStdString();
    const std::string c = dir.filePath("C.fendrel").toStdString();
    const std::vector<std::string> loan = {"--start", "2027-03-01", "--pmi", "0"};
    const auto save = [&](std::vector<std::string> options, const std::string& file) {
        options.insert(options.begin(), loan.begin(), loan.end());
        options.insert(options.end(), {"--save", file});
        return RunReport(options).exitCode;
    };
    ASSERT_EQ(save({"--rate", "6", "--points", "1", "--lender-fees", "1500"}, a), 0);
    ASSERT_EQ(save({"--rate", "5.875", "--points", "2"}, b), 0);
    ASSERT_EQ(save({"--rate", "5.5"}, c), 0);
    const Outcome text = RunReport({"--locale", "en_US", "--compare", a, b, c});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::vector<std::string> lines = Lines(text.out);
    ASSERT_EQ(lines.size(), 13u) << text.out;
    EXPECT_EQ(lines[10], "APR                        6.151%        6.063%        5.500%*");
    const Outcome csv = RunReport({"--compare", a, b, c, "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const std::vector<std::string> rows = Lines(csv.out, "\r\n");
    ASSERT_GE(rows.size(), 11u);
    EXPECT_EQ(rows[10], "apr,6.151,6.063,5.500");
}

TEST(FendrelReportLoanFiles, PayOffBySaysTheExtra)
{
    const auto run = [](const char* month) {
        return RunReport({"--locale", "en_US", "--start", "2027-03-01", "--pay-off-by", month});
    };
    const Outcome found = run("2045-06");
    ASSERT_EQ(found.exitCode, 0) << found.err;
    EXPECT_EQ(found.out.rfind("An extra of $", 0), 0u) << found.out;
    EXPECT_NE(found.out.find(" each month pays the loan off by Jun 2045.\n"), std::string::npos) << found.out;
    EXPECT_EQ(run("2060-01").out, "The loan is paid off by Jan 2060 without an extra each month.\n");
    EXPECT_EQ(run("2027-03").out,
              "No extra payment can pay the loan off by Mar 2027: the first payment is due in Apr 2027.\n");
}

// A loan file that cannot be read is bad input: its message, nothing printed, status 2.
TEST(FendrelReportLoanFiles, FileErrorsExitTwoWithTheReadersMessage)
{
    QTemporaryDir dir;
    const std::string bad = dir.filePath("bad.fendrel").toStdString();
    QFile file(QString::fromStdString(bad));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"format\": \"fendrel-loan\", \"version\": 1,\n  \"amount\": 250000}");
    file.close();
    const std::string good = dir.filePath("good.fendrel").toStdString();
    ASSERT_EQ(RunReport({"--save", good}).exitCode, 0);
    const std::string missing = dir.filePath("missing.fendrel").toStdString();
    const std::string amount = "Cannot open the loan file \"" + bad
        + "\": \"amount\" must be an amount from 0 to 922337203685477.5807 with at most 4 decimals, as a "
          "text "
          "such as \"250000.00\"";
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--loan", bad}, amount},
        {{"--compare", good, bad}, amount},
        {{"--loan", missing}, "Cannot open the loan file \"" + missing + "\": No such file or directory"},
        {{"--loan"}, "--loan needs a file name"},
        {{"--compare", good}, "--compare needs 2 to 4 loan files"},
        {{"--compare", good, good, good, good, good}, "--compare needs 2 to 4 loan files"},
        {{"--compare", good, good, "--rate", "5"},
         "--compare cannot be used with --rate; it takes only --locale and --format"},
        {{"--pay-off-by", "2045-13"}, "--pay-off-by accepts a month YYYY-MM, such as 2045-06; got '2045-13'"},
        {{"--pay-off-by", "2045-06", "--format", "csv"},
         "--pay-off-by prints one sentence; it cannot be used with --xls, --html or --format"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunReport(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "fendrel-report: " + c.message + "\n");
    }
}

// The worked example of the core's tests: 300,000 at 7 % from Jan 2026, refinanced in its
// 61st month at 5.5 % for 25 years with 4,000 of costs.
const std::vector<std::string> kRefinanced = {
    "--start", "2026-01-15", "--amount",    "300000",  "--rate",      "7",   "--tax",       "0",
    "--pmi",   "0",          "--refinance", "2031-02", "--refi-rate", "5.5", "--refi-term", "25"};

TEST(FendrelReportRefinance, SideBySideAsTextAndCsv)
{
    std::vector<std::string> arguments = kRefinanced;
    arguments.insert(arguments.end(), {"--locale", "en_US", "--refi-fees", "2500", "--refi-other=1500"});
    const Outcome text = RunReport(arguments);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.err, "");
    const std::vector<std::string> lines = Lines(text.out);
    ASSERT_EQ(lines.size(), 16u) << text.out;
    // The headers stand right-aligned over columns as wide as the words in them.
    EXPECT_EQ(lines[0], "                      Keep current loan          Refinance");
    EXPECT_EQ(lines[1], "Loan amount                 $282,394.77        $282,394.77");
    EXPECT_EQ(lines[4], "Monthly payment               $1,995.91          $1,734.15*");
    EXPECT_EQ(lines[5], "Monthly difference                    \u2014   lower by $261.76");
    EXPECT_EQ(lines[8], "Break-even month                      \u2014           Jan 2032");
    EXPECT_EQ(lines[11], "Total cost                  $598,772.25        $524,245.29*");
    EXPECT_EQ(lines[12], "Savings                               \u2014   saves $74,526.96");
    EXPECT_EQ(lines[13], "* the lower of its row");
    EXPECT_EQ(lines[15],
              "Refinancing pays for itself after 12 months and saves $74,527 over the remaining term.");

    // CSV: the same in every locale, costs added to the loan with a point on its amount.
    arguments = kRefinanced;
    arguments.insert(arguments.end(),
                     {"--locale", "ar_EG", "--refi-points", "1", "--refi-fees", "2500",
                      "--refi-finance-costs", "--format", "csv"});
    const Outcome csv = RunReport(arguments);
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const std::vector<std::string> rows = Lines(csv.out, "\r\n");
    ASSERT_EQ(rows.size(), 13u) << csv.out;
    EXPECT_EQ(rows[0], "figure,keep,refinance");
    EXPECT_EQ(rows[1], "loan_amount,282394.77,287772.49");
    EXPECT_EQ(rows[2], "rate,7,5.5");
    EXPECT_EQ(rows[5], "monthly_difference,,-228.74");
    EXPECT_EQ(rows[6], "closing_costs,,5377.72");
    EXPECT_EQ(rows[7], "cash_costs,,0.00");
    EXPECT_EQ(rows[8], "break_even,,2032-06");
    EXPECT_EQ(rows[12], "savings,,68619.79");
}

TEST(FendrelReportRefinance, AHigherRateNeverPaysForItself)
{
    std::vector<std::string> arguments = kRefinanced;
    arguments.insert(arguments.end(), {"--locale", "de_DE", "--refi-rate", "7.5", "--refi-fees", "2500"});
    const Outcome run = RunReport(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 16u) << run.out;
    EXPECT_NE(lines[8].find("Never"), std::string::npos) << lines[8];
    // A higher payment and a loss in words, not as brackets or signs.
    EXPECT_EQ(lines[5], "Monthly difference                    \u2014        higher by 90,96\u00a0\u20ac");
    EXPECT_EQ(lines[12], "Savings                               \u2014   costs 29.789,48\u00a0\u20ac more");
    EXPECT_EQ(lines[15],
              "Refinancing never pays for itself and costs 29.789\u00a0\u20ac more over the remaining term.");
}

TEST(FendrelReportRefinance, BadOrMissingValuesExitTwo)
{
    const std::string month = "--refinance accepts a month YYYY-MM, such as 2031-02; got '";
    const std::string outside =
        "--refinance accepts a month of the loan's payments, from 2026-02 to 2056-01; got '";
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--refinance", "2031-2"}, month + "2031-2'"},
        {{"--refinance", "2031-13"}, month + "2031-13'"},
        {{"--refinance", "2026-01"}, outside + "2026-01'"},
        {{"--refinance", "2056-02"}, outside + "2056-02'"},
        {{"--refi-rate", "50.5"},
         "--refi-rate accepts a percentage from 0 to 50 with at most 4 decimals, such as 5.5; got '50.5'"},
        {{"--refi-term", "0"}, "--refi-term accepts whole years from 1 to 50; got '0'"},
        {{"--refi-points", "101"},
         "--refi-points accepts a percentage of the new loan amount from 0 to 100 with at most 3 decimals, "
         "such as 1; got '101'"},
        {{"--refi-fees", "-1"},
         "--refi-fees accepts an amount from 0 to 922337203685477.5807 with at most 4 decimals, such as "
         "1500; got '-1'"},
        {{"--refi-other"},
         "--refi-other needs a value: an amount from 0 to 922337203685477.5807 with at most 4 decimals, "
         "such as 2500"},
        {{"--refi-fees", "282394.77"},
         "--refi-points, --refi-fees and --refi-other must come to less than the new loan amount"},
        {{"--refi-points", "100", "--refi-finance-costs"},
         "--refi-points, --refi-fees and --refi-other must come to less than the new loan amount"},
        {{"--xls", "r.xls"},
         "--refinance prints the current and the new loan side by side; it cannot be used with --xls, "
         "--html or --pay-off-by"},
        {{"--pay-off-by", "2040-01"},
         "--refinance prints the current and the new loan side by side; it cannot be used with --xls, "
         "--html or --pay-off-by"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> arguments = kRefinanced;
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Outcome run = RunReport(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "fendrel-report: " + c.message + "\n");
    }
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } alone[] = {
        {{"--refinance", "2031-02", "--refi-term", "25"}, "--refinance needs --refi-rate, such as 5.5"},
        {{"--refinance", "2031-02", "--refi-rate", "5"}, "--refinance needs --refi-term, such as 25"},
        {{"--refi-finance-costs"},
         "--refi-rate, --refi-term, --refi-points, --refi-fees, --refi-other and --refi-finance-costs need "
         "--refinance"},
        {{"--refi-rate", "5", "--refi-term", "25"},
         "--refi-rate, --refi-term, --refi-points, --refi-fees, --refi-other and --refi-finance-costs need "
         "--refinance"},
    };
    for (const auto& c : alone) {
        SCOPED_TRACE(c.message);
        const Outcome run = RunReport(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "fendrel-report: " + c.message + "\n");
    }
}

} // namespace
