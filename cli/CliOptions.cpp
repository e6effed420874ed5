#include "CliOptions.h"

#include "UsageError.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace fendrel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Plain decimal notation only: digits with at most one '.', no sign, no exponent.
bool IsPlainDecimal(std::string_view text)
{
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (IsDigit(c))
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// Ten-thousandths of a plain decimal with at most four decimals, if it fits in 64 bits.
std::optional<std::int64_t> ParseAmount(std::string_view text)
{
    if (!IsPlainDecimal(text))
        return std::nullopt;
    const std::size_t point = text.find('.');
    const std::string_view fraction = point == text.npos ? "" : text.substr(point + 1);
    if (fraction.size() > 4)
        return std::nullopt;
    std::int64_t value = 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    auto append = [&value](char c) {
        if (value > (kMax - (c - '0')) / 10)
            return false;
        value = value * 10 + (c - '0');
        return true;
    };
    for (const char c : text.substr(0, point))
        if (!append(c))
            return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i)
        if (!append(i < fraction.size() ? fraction[i] : '0'))
            return std::nullopt;
    return value;
}

std::optional<double> ParsePercent(std::string_view text)
{
    if (!IsPlainDecimal(text))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (value < inputs::kMinPercent || value > inputs::kMaxPercent)
        return std::nullopt;
    return value;
}

std::optional<int> ParseWholeNumber(std::string_view text, int min, int max)
{
    int value = 0;
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos)
        return std::nullopt;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<Date> ParseDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = ParseWholeNumber(text.substr(0, 4), 1, 9999);
    const auto month = ParseWholeNumber(text.substr(5, 2), 1, 12);
    const auto day = ParseWholeNumber(text.substr(8, 2), 1, 31);
    if (!year || !month || !day)
        return std::nullopt;
    const Date date {*year, *month, *day};
    if (!IsValidDate(date) || date < kMinStartDate || date > kMaxStartDate)
        return std::nullopt;
    return date;
}

// "AMOUNT" or "AMOUNT@MONTH": the yearly extra and, when given, its month.
bool ApplyYearlyExtra(ExtraPayments& extras, std::string_view text)
{
    const std::size_t at = text.find('@');
    const auto amount = ParseAmount(text.substr(0, at));
    std::optional<int> month = 0;
    if (at != text.npos)
        month = ParseWholeNumber(text.substr(at + 1), 1, 12);
    if (!amount || !month)
        return false;
    extras.yearly = *amount;
    extras.yearlyMonth = *month;
    return true;
}

// "YYYY-MM=AMOUNT": one more one-time payment.
bool AddOneTimeExtra(ExtraPayments& extras, std::string_view text)
{
    const std::size_t equals = text.find('=');
    if (equals != 7 || text[4] != '-')
        return false;
    const auto year = ParseWholeNumber(text.substr(0, 4), 1, 9999);
    const auto month = ParseWholeNumber(text.substr(5, 2), 1, 12);
    const auto amount = ParseAmount(text.substr(equals + 1));
    if (!year || !month || !amount)
        return false;
    extras.oneTime.push_back({*year, *month, *amount});
    return true;
}

// One option that takes a value. `apply` answers false when the value is not acceptable;
// `accepts` then completes the sentence "--name accepts ...".
struct ValueOption {
    std::string_view name;
    std::string_view accepts;
    bool (*apply)(CliOptions& options, std::string_view value);
    std::string_view needs = {}; // completes "--name needs ..." when the value is missing
};

// What an option says when its value is missing or looks like the next option.
std::string NeedsValue(const ValueOption& option)
{
    const std::string needs =
        option.needs.empty() ? "a value: " + std::string(option.accepts) : std::string(option.needs);
    return std::string(option.name) + " needs " + needs;
}

template <typename T>
bool Store(const std::optional<T>& parsed, T& field)
{
    if (parsed)
        field = *parsed;
    return parsed.has_value();
}

constexpr ValueOption kValueOptions[] = {
    {"--amount", "an amount from 0 to 922337203685477.5807 with at most 4 decimals, such as 250000",
     [](CliOptions& o, std::string_view v) { return Store(ParseAmount(v), o.loan.amount); }},
    {"--rate", "a percentage from 0 to 50, such as 6.5",
     [](CliOptions& o, std::string_view v) { return Store(ParsePercent(v), o.loan.annualRatePercent); }},
    {"--start", "a date YYYY-MM-DD from 0001-01-01 to 4637-11-25",
     [](CliOptions& o, std::string_view v) { return Store(ParseDate(v), o.loan.startDate); }},
    {"--term", "whole years from 1 to 50",
     [](CliOptions& o, std::string_view v) {
         return Store(ParseWholeNumber(v, inputs::kMinTermYears, inputs::kMaxTermYears), o.loan.termYears);
     }},
    {"--tax", "a percentage from 0 to 50, such as 1.25",
     [](CliOptions& o, std::string_view v) { return Store(ParsePercent(v), o.loan.taxRatePercent); }},
    {"--pmi", "a percentage from 0 to 50, such as 0.5",
     [](CliOptions& o, std::string_view v) { return Store(ParsePercent(v), o.loan.pmiRatePercent); }},
    {"--extra-monthly", "an amount from 0 to 922337203685477.5807 with at most 4 decimals, such as 100",
     [](CliOptions& o, std::string_view v) { return Store(ParseAmount(v), o.loan.extras.monthly); }},
    {"--extra-yearly",
     "an amount with at most 4 decimals, optionally followed by @ and a month from 1 to 12, "
     "such as 1200@3",
     [](CliOptions& o, std::string_view v) { return ApplyYearlyExtra(o.loan.extras, v); }},
    {"--extra-once", "a month YYYY-MM, '=' and an amount with at most 4 decimals, such as 2027-06=5000",
     [](CliOptions& o, std::string_view v) { return AddOneTimeExtra(o.loan.extras, v); }},
    {"--home-value", "an amount from 0 to 922337203685477.5807 with at most 4 decimals, such as 300000",
     [](CliOptions& o, std::string_view v) { return Store(ParseAmount(v), o.loan.extras.homeValue); }},
    {"--locale", "a locale name such as en_US or de_DE",
     [](CliOptions& o, std::string_view v) {
         o.locale = v;
         return !v.empty();
     }},
    {"--format", "text or csv",
     [](CliOptions& o, std::string_view v) {
         if (v != "text" && v != "csv")
             return false;
         o.format = v == "csv" ? ReportFormat::Csv : ReportFormat::Text;
         o.formatGiven = true;
         return true;
     }},
    {"--xls", "the path of the Excel report to write, such as Report.xls, or - for standard output",
     [](CliOptions& o, std::string_view v) {
         o.xlsPath = v;
         return !v.empty();
     },
     "a file name"},
    {"--html", "the path of the HTML report to write, such as Report.html, or - for standard output",
     [](CliOptions& o, std::string_view v) {
         o.htmlPath = v;
         return !v.empty();
     },
     "a file name"},
};

const ValueOption* FindValueOption(std::string_view name)
{
    for (const ValueOption& option : kValueOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

[[noreturn]] void Reject(const ValueOption& option, std::string_view value)
{
    throw UsageError(std::string(option.name) + " accepts " + std::string(option.accepts) + "; got '"
                     + EscapeControlCharacters(value) + "'");
}

// Standard output holds one thing: the text report or one report file.
void CheckStandardOutput(const CliOptions& options)
{
    const bool xls = options.xlsPath == kStandardOutput;
    const bool html = options.htmlPath == kStandardOutput;
    if (xls && html)
        throw UsageError("--xls - and --html - cannot both write to standard output");
    if ((xls || html) && options.formatGiven)
        throw UsageError(std::string("--format cannot be used with ") + (xls ? "--xls" : "--html")
                         + " -, which writes the report file to standard output");
}

} // namespace

CliOptions ParseCliOptions(const std::vector<std::string>& arguments, const Date& today)
{
    CliOptions options;
    options.loan = inputs::Defaults(today);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.showHelp = true;
            return options;
        }
        if (argument == "--version") {
            options.showVersion = true;
            return options;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const ValueOption* option = argument.starts_with("--") ? FindValueOption(name) : nullptr;
        if (!option)
            throw UsageError("unknown option '" + EscapeControlCharacters(argument)
                             + "'; run fendrel-report --help for the options it accepts");
        std::optional<std::string_view> value;
        if (equals != argument.npos)
            value = argument.substr(equals + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        if (!value || value->starts_with("--"))
            throw UsageError(NeedsValue(*option));
        if (!option->apply(options, *value))
            Reject(*option, *value);
    }
    CheckStandardOutput(options);
    return options;
}

std::string EscapeControlCharacters(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else if (c == '\t')
            shown += "\\t";
        else if (byte < 0x20 || byte == 0x7F)
            shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
        else
            shown += c;
    }
    return shown;
}

std::string CliUsage()
{
    return "Usage: fendrel-report [OPTION]...\n"
           "Prints the monthly payment, the totals and the amortization schedule of a loan.\n"
           "\n"
           "  --amount AMOUNT   loan amount, up to 4 decimals (default 250000)\n"
           "  --rate PERCENT    annual interest rate, 0 to 50 (default 6.5)\n"
           "  --start DATE      start date YYYY-MM-DD, 0001-01-01 to 4637-11-25 (default today)\n"
           "  --term YEARS      loan term in whole years, 1 to 50 (default 30)\n"
           "  --tax PERCENT     annual property tax of the amount, 0 to 50 (default 1.25)\n"
           "  --pmi PERCENT     annual mortgage insurance of the amount, 0 to 50 (default 0.5)\n"
           "  --extra-monthly AMOUNT  paid on top of every monthly payment (default 0)\n"
           "  --extra-yearly AMOUNT[@MONTH]\n"
           "                    paid once a year in MONTH 1 to 12 (default: the start month)\n"
           "  --extra-once YYYY-MM=AMOUNT\n"
           "                    paid once in that month; repeat for more payments\n"
           "  --home-value AMOUNT  ends PMI at 78 % of it or at mid-term (default: not given)\n"
           "  --locale NAME     money and month names of this locale, e.g. de_DE\n"
           "                    (default: the user's locale)\n"
           "  --format FORMAT   text (default) or csv\n"
           "  --xls FILE        also write the report as an Excel 97-2003 workbook\n"
           "  --html FILE       also write the report as an HTML page\n"
           "                    (with --xls or --html, nothing is printed unless --format;\n"
           "                    FILE - writes to standard output instead)\n"
           "  --help            show this help and exit\n"
           "  --version         show the version and exit\n"
           "\n"
           "Exit status: 0 on success, 1 when the report cannot be written, 2 on bad options.\n";
}

} // namespace fendrel
