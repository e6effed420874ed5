#include "CliOptions.h"

#include "CostFigures.h"
#include "UsageError.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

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

// Points: a percentage of the amount from 0 to 100 with at most 3 decimals, as thousandths.
std::optional<std::int32_t> ParsePoints(std::string_view text)
{
    if (!IsPlainDecimal(text))
        return std::nullopt;
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == text.npos ? "" : text.substr(point + 1);
    const std::size_t digits = whole.find_first_not_of('0');
    if (fraction.size() > 3 || (digits != whole.npos && whole.size() - digits > 3))
        return std::nullopt;
    std::int32_t value = 0;
    for (const char c : whole)
        value = value * 10 + (c - '0');
    for (std::size_t i = 0; i < 3; ++i)
        value = value * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    if (value > kMaxPoints)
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

// "YYYY-MM=RATE": one more rate change.
bool AddRateChange(CliOptions& options, std::string_view text)
{
    const std::size_t equals = text.find('=');
    if (equals != 7 || text[4] != '-')
        return false;
    const auto year = ParseWholeNumber(text.substr(0, 4), 1, 9999);
    const auto month = ParseWholeNumber(text.substr(5, 2), 1, 12);
    const auto rate = ParsePercent(text.substr(equals + 1));
    if (!year || !month || !rate)
        return false;
    options.loan.rateChanges.push_back({*year, *month, *rate});
    return true;
}

AdjustableRate& Arm(CliOptions& options)
{
    if (!options.arm)
        options.arm.emplace();
    return *options.arm;
}

// "F/M": fixed for F years, then adjusting every M months.
bool ApplyArm(CliOptions& options, std::string_view text)
{
    const std::size_t slash = text.find('/');
    if (slash == text.npos)
        return false;
    const auto years = ParseWholeNumber(text.substr(0, slash), 1, inputs::kMaxTermYears);
    const auto months = ParseWholeNumber(text.substr(slash + 1), 1, 12 * inputs::kMaxTermYears);
    if (!years || !months)
        return false;
    Arm(options).fixedYears = *years;
    Arm(options).adjustEveryMonths = *months;
    options.armGiven = true;
    return true;
}

// "C1/C2/CL": the first, periodic and lifetime caps.
bool ApplyArmCaps(CliOptions& options, std::string_view text)
{
    const std::size_t first = text.find('/');
    const std::size_t second = first == text.npos ? text.npos : text.find('/', first + 1);
    if (second == text.npos)
        return false;
    const auto firstCap = ParsePercent(text.substr(0, first));
    const auto periodicCap = ParsePercent(text.substr(first + 1, second - first - 1));
    const auto lifetimeCap = ParsePercent(text.substr(second + 1));
    if (!firstCap || !periodicCap || !lifetimeCap)
        return false;
    AdjustableRate& arm = Arm(options);
    arm.firstCapPercent = *firstCap;
    arm.periodicCapPercent = *periodicCap;
    arm.lifetimeCapPercent = *lifetimeCap;
    options.armCapsGiven = true;
    return true;
}

RefinanceTerms& Refi(CliOptions& options)
{
    if (!options.refinance)
        options.refinance.emplace();
    return *options.refinance;
}

// "YYYY-MM": a month and year.
std::optional<std::pair<int, int>> ParseMonth(std::string_view text)
{
    const bool shape = text.size() == 7 && text[4] == '-';
    const auto year = shape ? ParseWholeNumber(text.substr(0, 4), 1, 9999) : std::nullopt;
    const auto month = shape ? ParseWholeNumber(text.substr(5, 2), 1, 12) : std::nullopt;
    if (!year || !month)
        return std::nullopt;
    return std::pair {*year, *month};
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
    {"--pmi-ends", "auto or request",
     [](CliOptions& o, std::string_view v) {
         if (v != "auto" && v != "request")
             return false;
         o.loan.extras.pmiEnds = v == "auto" ? PmiTermination::Automatic : PmiTermination::BorrowerRequested;
         return true;
     }},
    {"--points", "a percentage of the amount from 0 to 100 with at most 3 decimals, such as 1.25",
     [](CliOptions& o, std::string_view v) { return Store(ParsePoints(v), o.loan.costs.points); }},
    {"--lender-fees", "an amount from 0 to 922337203685477.5807 with at most 4 decimals, such as 1500",
     [](CliOptions& o, std::string_view v) { return Store(ParseAmount(v), o.loan.costs.lenderFees); }},
    {"--other-costs", "an amount from 0 to 922337203685477.5807 with at most 4 decimals, such as 2500",
     [](CliOptions& o, std::string_view v) { return Store(ParseAmount(v), o.loan.costs.otherCosts); }},
    {"--save", "the path of the loan file to write, such as offer.fendrel",
     [](CliOptions& o, std::string_view v) {
         o.savePath = v;
         return !v.empty();
     },
     "a file name"},
    {"--pay-off-by", "a month YYYY-MM, such as 2045-06",
     [](CliOptions& o, std::string_view v) {
         o.payOffBy = ParseMonth(v);
         return o.payOffBy.has_value();
     }},
    {"--rate-change", "a month YYYY-MM, '=' and a percentage from 0 to 50, such as 2031-02=7.5",
     [](CliOptions& o, std::string_view v) { return AddRateChange(o, v); }},
    {"--arm", "fixed years from 1 to 50, '/' and months between adjustments from 1 to 600, such as 5/12",
     [](CliOptions& o, std::string_view v) { return ApplyArm(o, v); }},
    {"--arm-rate", "a percentage from 0 to 50, such as 7.5",
     [](CliOptions& o, std::string_view v) {
         const auto rate = ParsePercent(v);
         if (rate) {
             Arm(o).assumedRatePercent = *rate;
             o.armRateGiven = true;
         }
         return rate.has_value();
     }},
    {"--arm-caps", "three percentages from 0 to 50 separated by '/', such as 2/2/5",
     [](CliOptions& o, std::string_view v) { return ApplyArmCaps(o, v); }},
    {"--refinance", "a month YYYY-MM, such as 2031-02",
     [](CliOptions& o, std::string_view v) {
         const auto month = ParseMonth(v);
         if (month) {
             Refi(o).year = month->first;
             Refi(o).month = month->second;
             o.refinanceGiven = true;
         }
         return month.has_value();
     }},
    {"--refi-rate", "a percentage from 0 to 50, such as 5.5",
     [](CliOptions& o, std::string_view v) {
         o.refiRateGiven = Store(ParsePercent(v), Refi(o).annualRatePercent);
         return o.refiRateGiven;
     }},
    {"--refi-term", "whole years from 1 to 50",
     [](CliOptions& o, std::string_view v) {
         o.refiTermGiven =
             Store(ParseWholeNumber(v, inputs::kMinTermYears, inputs::kMaxTermYears), Refi(o).termYears);
         return o.refiTermGiven;
     }},
    {"--refi-points", "a percentage of the new loan amount from 0 to 100 with at most 3 decimals, such as 1",
     [](CliOptions& o, std::string_view v) { return Store(ParsePoints(v), Refi(o).costs.points); }},
    {"--refi-fees", "an amount from 0 to 922337203685477.5807 with at most 4 decimals, such as 1500",
     [](CliOptions& o, std::string_view v) { return Store(ParseAmount(v), Refi(o).costs.lenderFees); }},
    {"--refi-other", "an amount from 0 to 922337203685477.5807 with at most 4 decimals, such as 2500",
     [](CliOptions& o, std::string_view v) { return Store(ParseAmount(v), Refi(o).costs.otherCosts); }},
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
                     + EchoedValue(value) + "'");
}

// The points and lender fees are paid out of the loan, so they must leave something financed.
void CheckCosts(const CliOptions& options)
{
    try {
        CheckLoanCosts(options.loan);
    } catch (const Error&) {
        throw UsageError("--points and --lender-fees must come to less than the loan amount (--amount)");
    }
}

// A comparison reads its loans from their files and prints nothing else.
void CheckCompare(const std::vector<std::string_view>& given)
{
    for (const std::string_view name : given)
        if (name != "--compare" && name != "--locale" && name != "--format")
            throw UsageError("--compare cannot be used with " + std::string(name)
                             + "; it takes only --locale and --format");
}

void CheckPayOffBy(const CliOptions& options)
{
    if (!options.xlsPath.empty() || !options.htmlPath.empty() || options.formatGiven)
        throw UsageError(
            "--pay-off-by prints one sentence; it cannot be used with --xls, --html or --format");
}

// The new loan needs its month, rate and term; the comparison is all that is printed.
void CheckRefinance(const CliOptions& options)
{
    if (!options.refinanceGiven)
        throw UsageError("--refi-rate, --refi-term, --refi-points, --refi-fees, --refi-other and "
                         "--refi-finance-costs need --refinance");
    if (!options.refiRateGiven)
        throw UsageError("--refinance needs --refi-rate, such as 5.5");
    if (!options.refiTermGiven)
        throw UsageError("--refinance needs --refi-term, such as 25");
    if (!options.xlsPath.empty() || !options.htmlPath.empty() || options.payOffBy)
        throw UsageError("--refinance prints the current and the new loan side by side; it cannot be used "
                         "with --xls, --html or --pay-off-by");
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

// The adjustable-rate preset is an input of the loan: the schedule expands its steps from the
// loan's rate, start and term, so --rate, --start and --term after --loan move them too.
void ApplyArmPreset(CliOptions& options)
{
    if (!options.arm)
        return;
    const AdjustableRate& arm = *options.arm;
    if (!options.armGiven)
        throw UsageError("--arm-rate, --arm-caps and --arm-worst-case need --arm");
    if (arm.worstCase && options.armRateGiven)
        throw UsageError("--arm-rate and --arm-worst-case cannot be used together");
    if (!arm.worstCase && !options.armRateGiven)
        throw UsageError("--arm needs --arm-rate or --arm-worst-case");
    if (!options.armCapsGiven)
        throw UsageError("--arm needs --arm-caps, such as 2/2/5");
    try {
        CheckAdjustableRate(arm);
    } catch (const Error& e) {
        throw UsageError(e.what());
    }
    options.loan.adjustableRate = arm;
}

} // namespace

CliOptions ParseCliOptions(const std::vector<std::string>& arguments, const Date& today,
                           LoanFileReader readLoan)
{
    CliOptions options;
    options.loan = inputs::Defaults(today);
    std::vector<std::string_view> given;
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
        if (argument == "--arm-worst-case") {
            Arm(options).worstCase = true;
            continue;
        }
        if (argument == "--refi-finance-costs") {
            Refi(options).financeCosts = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        if (name == "--compare") {
            given.push_back(name);
            if (equals != argument.npos)
                options.comparePaths.emplace_back(argument.substr(equals + 1));
            while (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--"))
                options.comparePaths.push_back(arguments[++i]);
            if (options.comparePaths.size() < 2 || options.comparePaths.size() > 4)
                throw UsageError("--compare needs 2 to 4 loan files");
            continue;
        }
        if (name == "--loan") {
            given.push_back(name);
            const bool joined = equals != argument.npos;
            if ((!joined && i + 1 >= arguments.size()) || (!joined && arguments[i + 1].starts_with("--")))
                throw UsageError("--loan needs a file name");
            const std::string path = joined ? std::string(argument.substr(equals + 1)) : arguments[++i];
            if (!readLoan)
                throw UsageError("--loan cannot read files here");
            try {
                const LoanDocument document = readLoan(path);
                options.loan = document.loan;
                options.loanName = document.name;
                options.loanNotes = document.notes;
            } catch (const UsageError&) {
                throw;
            } catch (const Error& e) {
                throw UsageError(e.what());
            }
            continue;
        }
        const ValueOption* option = argument.starts_with("--") ? FindValueOption(name) : nullptr;
        if (!option)
            throw UsageError("unknown option '" + EchoedValue(argument)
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
        given.push_back(option->name);
    }
    if (!options.comparePaths.empty())
        CheckCompare(given);
    if (options.payOffBy)
        CheckPayOffBy(options);
    if (options.refinance)
        CheckRefinance(options);
    CheckStandardOutput(options);
    ApplyArmPreset(options);
    if (options.loan.costs.Used())
        CheckCosts(options);
    return options;
}

namespace {

// The length of the UTF-8 sequence that starts `text`, 0 when it is not a well-formed one
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

// Visits the text as the pieces it is shown in: a printable character as it stands, a
// control character or a byte that is not UTF-8 as its escape.
template <typename Piece>
void VisitShown(std::string_view text, Piece&& piece)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const auto hex = [](unsigned char byte) {
        return std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
    };
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r' || c == '\t') {
            piece(c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t");
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            piece(hex(byte));
            ++i;
        } else if (byte < 0x80) {
            piece(std::string(1, c));
            ++i;
        } else if (const std::size_t length = Utf8SequenceLength(text.substr(i)); length == 0) {
            piece(hex(byte));
            ++i;
        } else if (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            piece(hex(byte) + hex(static_cast<unsigned char>(text[i + 1]))); // C1 controls
            i += 2;
        } else {
            piece(std::string(text.substr(i, length)));
            i += length;
        }
    }
}

std::size_t CodePoints(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace

std::string EscapeControlCharacters(std::string_view text)
{
    std::string shown;
    VisitShown(text, [&](const std::string& piece) { shown += piece; });
    return shown;
}

std::string EchoedValue(std::string_view text)
{
    constexpr std::size_t kLongest = 60;
    // The pieces shown, each with the characters it takes; an escape is never split.
    std::vector<std::pair<std::string, std::size_t>> pieces;
    std::size_t characters = 0;
    bool cut = false;
    VisitShown(text, [&](const std::string& piece) {
        const std::size_t more = CodePoints(piece);
        if (cut || characters + more > kLongest) {
            cut = true;
            return;
        }
        pieces.emplace_back(piece, more);
        characters += more;
    });
    // The ellipsis takes the place of what it follows, so the echo stays within 60.
    while (cut && characters + 1 > kLongest && !pieces.empty()) {
        characters -= pieces.back().second;
        pieces.pop_back();
    }
    std::string shown;
    for (const auto& piece : pieces)
        shown += piece.first;
    return cut ? shown + "\u2026" : shown;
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
           "                    paid once in that month; repeat for more payments (several\n"
           "                    in one month add up)\n"
           "  --home-value AMOUNT  ends PMI by the rule of --pmi-ends, at mid-term at the\n"
           "                    latest (default: not given)\n"
           "  --pmi-ends RULE   auto: at 78 % of the home value on the original schedule;\n"
           "                    request: at 80 % of it on the balance actually owed\n"
           "                    (default auto)\n"
           "  --points P        points, percent of the amount, 0 to 100 (default 0)\n"
           "  --lender-fees AMOUNT  lender fees, finance charges paid at closing (default 0)\n"
           "  --other-costs AMOUNT  other closing costs, not finance charges (default 0)\n"
           "  --rate-change YYYY-MM=PERCENT\n"
           "                    the annual rate from that month on, the payment recast on\n"
           "                    the balance; repeat for more changes\n"
           "  --arm F/M         adjustable rate: fixed for F years, then adjusting every M\n"
           "                    months toward --arm-rate within --arm-caps, from the\n"
           "                    loan's rate, start and term; a --rate-change in an\n"
           "                    adjustment's month takes its place\n"
           "  --arm-rate PERCENT  the assumed rate (index + margin)\n"
           "  --arm-caps C1/C2/CL  caps of the first adjustment, each later one, and over\n"
           "                    the life of the loan, in percentage points\n"
           "  --arm-worst-case  instead of --arm-rate: the rate rises as fast as the caps\n"
           "                    allow\n"
           "  --locale NAME     money and month names of this locale, e.g. de_DE\n"
           "                    (default: the user's locale)\n"
           "  --loan FILE       start from the loan in FILE (.fendrel); options after it\n"
           "                    override its values\n"
           "  --save FILE       write the loan the options describe to FILE (.fendrel);\n"
           "                    nothing is printed unless --format\n"
           "  --compare FILE... compare 2 to 4 loan files side by side (the lowest of a\n"
           "                    row marked *); only --locale and --format go with it\n"
           "  --pay-off-by YYYY-MM\n"
           "                    print the extra each month that pays the loan off by then\n"
           "  --refinance YYYY-MM\n"
           "                    compare keeping the loan with paying off its balance then\n"
           "                    by a new loan whose first payment is due that month; needs\n"
           "                    --refi-rate and --refi-term\n"
           "  --refi-rate PERCENT  the new loan's annual rate, 0 to 50\n"
           "  --refi-term YEARS    the new loan's term in whole years, 1 to 50\n"
           "  --refi-points P      points, percent of the new loan amount (default 0)\n"
           "  --refi-fees AMOUNT   the new loan's lender fees (default 0)\n"
           "  --refi-other AMOUNT  the new loan's other closing costs (default 0)\n"
           "  --refi-finance-costs add the costs to the new loan instead of paying them\n"
           "                    in cash\n"
           "  --format FORMAT   text (default) or csv\n"
           "  --xls FILE        also write the report as an Excel 97-2003 workbook\n"
           "  --html FILE       also write the report as an HTML page\n"
           "                    (with --xls or --html, nothing is printed unless --format;\n"
           "                    FILE - writes to standard output instead)\n"
           "  --help            show this help and exit\n"
           "  --version         show the version and exit\n"
           "\n"
           "Exit status: 0 on success, 1 when a report or loan file cannot be written, 2 on\n"
           "bad options or a loan file that cannot be read.\n";
}

} // namespace fendrel
