#include "CliOptions.h"
#include "ComparisonReport.h"
#include "CsvReport.h"
#include "DecimalText.h"
#include "LoanComparison.h"
#include "LoanFile.h"
#include "LoanViewModel.h"
#include "LocaleSettings.h"
#include "PayOffBy.h"
#include "Refinance.h"
#include "RefinanceReport.h"
#include "ReportBuilder.h"
#include "ReportLocale.h"
#include "TextReport.h"
#include "UsageError.h"

#include <QDate>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

fendrel::Date Today()
{
    const QDate today = QDate::currentDate();
    return {today.year(), today.month(), today.day()};
}

// "-" names standard output, which the file writer writes through as it is (a pipe, a
// terminal, a file opened by the shell).
std::string ReportPath(const std::string& option)
{
    return option == fendrel::kStandardOutput ? "/dev/stdout" : option;
}

// The same report files the window writes for the same inputs and locale.
void WriteReportFiles(const fendrel::CliOptions& options, const fendrel::LoanViewModel& model)
{
    fendrel::ReportSource source;
    source.viewModel = &model;
    source.gridColumns = fendrel::ReportGridColumnsOf(model);
    // A loan read with --loan carries its name into the report, as in the window.
    source.loanName = options.loanName;
    source.loanNotes = options.loanNotes;
    if (!options.xlsPath.empty())
        fendrel::WriteReport(source, fendrel::ReportKind::Excel, ReportPath(options.xlsPath));
    if (!options.htmlPath.empty())
        fendrel::WriteReport(source, fendrel::ReportKind::Html, ReportPath(options.htmlPath));
}

// A loan file that cannot be read is bad input, as a bad option is. Its path is named as an
// option's value is: escaped and cut.
fendrel::LoanDocument ReadLoan(const std::string& path)
{
    try {
        return fendrel::ReadLoanFile(path, fendrel::EchoedValue(path));
    } catch (const fendrel::Error& e) {
        throw fendrel::UsageError(e.what());
    }
}

std::string Comparison(const fendrel::CliOptions& options)
{
    std::vector<fendrel::LoanDocument> loans;
    for (const std::string& path : options.comparePaths) {
        loans.push_back(ReadLoan(path));
        // A loan without a name goes by its file's name.
        if (loans.back().name.empty())
            loans.back().name = std::filesystem::path(path).stem().string();
    }
    const QLocale locale = fendrel::ReportLocale(options.locale);
    const fendrel::RegionalSettings regional = fendrel::RegionalSettingsFromLocale(locale);
    try {
        const fendrel::LoanComparison comparison = fendrel::CompareLoans(loans, regional);
        return options.format == fendrel::ReportFormat::Csv ? fendrel::ComparisonCsv(comparison)
                                                            : fendrel::ComparisonText(comparison);
    } catch (const fendrel::Error&) {
        // The loan that fails beside itself is the one to name (a figure too large to show).
        for (std::size_t i = 0; i < loans.size(); ++i) {
            try {
                fendrel::CompareLoans({loans[i], loans[i]}, regional);
            } catch (const fendrel::Error& e) {
                std::string_view reason = e.what();
                if (const std::string named = loans[i].name + ": "; reason.starts_with(named))
                    reason.remove_prefix(named.size());
                throw fendrel::Error("Cannot compare the loan file \""
                                     + fendrel::EchoedValue(options.comparePaths[i])
                                     + "\": " + std::string(reason));
            }
        }
        throw;
    }
}

// Keeping the loan against refinancing it; a month outside the loan's payments or costs that
// leave the new loan nothing are bad options.
std::string Refinance(const fendrel::CliOptions& options, const fendrel::RegionalSettings& regional)
{
    const fendrel::RefinanceTerms& terms = *options.refinance;
    const fendrel::AmortizationSchedule schedule = fendrel::ComputeSchedule(options.loan);
    fendrel::RefinanceFigures figures;
    try {
        figures = fendrel::ComputeRefinance(options.loan, schedule, terms);
    } catch (const fendrel::Error& e) {
        const std::string given = fendrel::YearMonthText(terms.year, terms.month);
        const int first = options.loan.startDate.year * 12 + options.loan.startDate.month;
        const int asked = terms.year * 12 + terms.month;
        if (!schedule.rows.empty()
            && (asked <= first || asked > first + static_cast<int>(schedule.rows.size()))) {
            const fendrel::Date from = schedule.rows.front().date;
            const fendrel::Date to = schedule.rows.back().date;
            throw fendrel::UsageError("--refinance accepts a month of the loan's payments, from "
                                      + fendrel::YearMonthText(from.year, from.month) + " to "
                                      + fendrel::YearMonthText(to.year, to.month) + "; got '" + given + "'");
        }
        if (std::string(e.what()) == fendrel::kRefinanceCostsTooHigh)
            throw fendrel::UsageError(
                "--refi-points, --refi-fees and --refi-other must come to less than the new loan amount");
        throw fendrel::UsageError("--refinance " + given + ": " + e.what());
    }
    const std::vector<fendrel::RefinanceRow> rows = fendrel::RefinanceRows(figures, regional);
    if (options.format == fendrel::ReportFormat::Csv)
        return fendrel::RefinanceReportCsv(rows);
    return fendrel::RefinanceReportText(rows, fendrel::RefinanceText(figures, regional));
}

// The whole report is built before anything is written, so a failure leaves stdout empty.
std::string Report(const fendrel::CliOptions& options)
{
    if (options.showHelp)
        return fendrel::CliUsage();
    if (options.showVersion)
        return "fendrel-report " FENDREL_VERSION "\n";
    if (!options.comparePaths.empty())
        return Comparison(options);
    const QLocale locale = fendrel::ReportLocale(options.locale);
    const fendrel::RegionalSettings regional = fendrel::RegionalSettingsFromLocale(locale);
    // Whatever can refuse the command line runs before anything is written.
    std::string printed;
    std::optional<fendrel::LoanViewModel> model;
    if (options.payOffBy) {
        const auto [year, month] = *options.payOffBy;
        const fendrel::PayOffByResult result = fendrel::PayOffBy(options.loan, year, month);
        printed = fendrel::PayOffByText(result, options.loan, year, month, regional) + "\n";
    } else if (options.refinance) {
        printed = Refinance(options, regional);
    } else {
        model.emplace(options.loan, regional);
        const bool exporting =
            !options.xlsPath.empty() || !options.htmlPath.empty() || !options.savePath.empty();
        if (exporting && !options.formatGiven)
            printed.clear();
        else if (options.format == fendrel::ReportFormat::Csv)
            printed = fendrel::CsvReport(model->schedule());
        else
            printed = fendrel::TextReport(*model);
    }
    if (!options.savePath.empty())
        fendrel::WriteLoanFile(options.Document(), options.savePath);
    if (model)
        WriteReportFiles(options, *model);
    return printed;
}

bool WriteAll(const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

// One line on standard error, whatever a path or value in the message holds.
int Fail(const char* message, int status)
{
    std::fprintf(stderr, "fendrel-report: %s\n", fendrel::EscapeControlCharacters(message).c_str());
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        const std::string report = Report(fendrel::ParseCliOptions(arguments, Today(), ReadLoan));
        if (!WriteAll(report)) {
            std::fputs("fendrel-report: cannot write the report to standard output\n", stderr);
            return 1;
        }
        return 0;
    } catch (const fendrel::UsageError& e) {
        return Fail(e.what(), 2);
    } catch (const std::exception& e) {
        return Fail(e.what(), 1);
    } catch (...) {
        return Fail("the report could not be made", 1);
    }
}
