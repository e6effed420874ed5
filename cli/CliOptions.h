#pragma once

#include "Date.h"
#include "LoanParameters.h"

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
    // --arm and its settings; expanded into loan.rateChanges once all options are read.
    std::optional<AdjustableRate> arm;
    bool armGiven = false;
    bool armRateGiven = false;
    bool armCapsGiven = false;
    bool rateChangeGiven = false;
    bool showHelp = false;
    bool showVersion = false;
};

// Reads the arguments after the program name. Options take their value as the next argument
// or after '='; a value starting with "--" is taken for a forgotten value, not a file name;
// a later option overrides an earlier one; --help and --version end the reading.
// Throws UsageError naming the option and what it accepts.
CliOptions ParseCliOptions(const std::vector<std::string>& arguments, const Date& today);

// The --help text.
std::string CliUsage();

// "-" as a report file: the file goes to standard output, which then holds nothing else.
inline constexpr std::string_view kStandardOutput = "-";

// The text with control characters shown as \n, \r, \t or \xNN, and bytes that are not
// UTF-8 as \xNN, so that an echoed value keeps a message on one line, readable, and never
// reaches the terminal as a control sequence.
std::string EscapeControlCharacters(std::string_view text);

// A value quoted back in an error message: escaped as above and cut to 60 characters, the
// last of them "…" when it was longer.
std::string EchoedValue(std::string_view text);

} // namespace fendrel
