#pragma once

#include "Date.h"
#include "EscapedText.h"
#include "LoanDocument.h"
#include "LoanParameters.h"
#include "Refinance.h"

#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace fendrel {

enum class ReportFormat { Text, Csv };

// What `fendrel-report` was asked to do. The loan starts from the window's initial values.
struct CliOptions {
    LoanParameters loan;
    std::string locale; // empty: the user's own locale
    ReportFormat format = ReportFormat::Text;
    bool formatGiven = false; // with --xls or --html, stdout stays empty unless --format
    std::string xlsPath;      // --xls: write the Excel report here
    std::string htmlPath;     // --html: write the HTML report here
    std::string loanPath;     // the --loan file, named in messages about its values
    std::string loanName;     // the name and notes of the --loan file, kept by --save
    std::string loanNotes;
    std::string savePath;                        // --save: write the loan file here
    std::vector<std::string> comparePaths;       // --compare: 2 to 4 loan files
    std::optional<std::pair<int, int>> payOffBy; // --pay-off-by: year and month
    // --arm and its settings; they become loan.adjustableRate once all options are read,
    // whatever the position of --loan.
    std::optional<AdjustableRate> arm;
    bool armGiven = false;
    bool armRateGiven = false;
    bool armCapsGiven = false;
    // --refinance and the --refi-* options; checked together once all options are read.
    std::optional<RefinanceTerms> refinance;
    bool refinanceGiven = false; // --refinance itself
    bool refiRateGiven = false;
    bool refiTermGiven = false;
    bool showHelp = false;
    bool showVersion = false;

    LoanDocument Document() const { return {loanName, loanNotes, loan}; }
};

// Reads a loan file for --loan; throws fendrel::Error with the file's fault.
using LoanFileReader = LoanDocument (*)(const std::string& path);

// Reads the arguments after the program name. Options take their value as the next argument
// or after '='; a value starting with "--" is taken for a forgotten value, not a file name;
// a later option overrides an earlier one; --help and --version end the reading.
// --loan reads its file through `readLoan` before any option is applied, so the options
// override the file's values wherever they stand; without a reader --loan is refused.
// --compare takes the arguments after it up to the next option. Throws UsageError naming
// the option and what it accepts, or with the reader's message for a loan file it cannot
// read.
CliOptions ParseCliOptions(const std::vector<std::string>& arguments, const Date& today,
                           LoanFileReader readLoan = nullptr);

// The --help text.
std::string CliUsage();

// "-" as a report file: the file goes to standard output, which then holds nothing else.
inline constexpr std::string_view kStandardOutput = "-";

} // namespace fendrel
