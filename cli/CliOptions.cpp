#include "CliOptions.h"

#include "CostFigures.h"
#include "DecimalText.h"
#include "EscapedText.h"
#include "UsageError.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace fendrel {
namespace {

// Amounts as ten-thousandths, with at most four decimals.
std::optional<std::int64_t> ParseAmount(std::string_view text) { return ParseFixedPoint(text, 4); }

// Percentages with the inputs' decimals and limits; the double nearest the decimal, as the
// loan file reads it.
std::optional<double> ParsePercent(std::string_view text)
{
    const auto count = ParseFixedPoint(text, inputs::kPercentDecimals);
    constexpr double kScale = 10'000;
    if (!count || *count > inputs::kMaxPercent * kScale)
        return std::nullopt;
    return static_cast<double>(*count) / kScale;
}

// Points: a percentage of the amount from 0 to 100 with at most 3 decimals, as thousandths.
std::optional<std::int32_t> ParsePoints(std::string_view text)
{
    const auto points = ParseFixedPoint(text, 3);
    if (!points || *points > kMaxPoints)
        return std::nullopt;
    return static_cast<std::int32_t>(*points);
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
    const auto date = ParseIsoDate(text);
    if (!date || *date < kMinStartDate || *date > kMaxStartDate)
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
    const auto month = ParseYearMonth(text.substr(0, equals));
    const auto amount = equals == text.npos ? std::nullopt : ParseAmount(text.substr(equals + 1));
    if (!month || !amount)
        return false;
    extras.oneTime.push_back({month->year, month->month, *amount});
    return true;
}

// "YYYY-MM=RATE": one more rate change.
bool AddRateChange(CliOptions& options, std::string_view text)
{
    const std::size_t equals = text.find('=');
    const auto month = ParseYearMonth(text.substr(0, equals));
    const auto rate = equals == text.npos ? std::nullopt : ParsePercent(text.substr(equals + 1));
    if (!month || !rate)
        return false;
    options.loan.rateChanges.push_back({month->year, month->month, *rate});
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
    {"--rate", "a percentage from 0 to 50 with at most 4 decimals, such as 6.5",
     [](CliOptions& o, std::string_view v) { return Store(ParsePercent(v), o.loan.annualRatePercent); }},
    {"--start", "a date YYYY-MM-DD from 0001-01-01 to 4637-11-25",
     [](CliOptions& o, std::string_view v) { return Store(ParseDate(v), o.loan.startDate); }},
    {"--term", "whole years from 1 to 50",
     [](CliOptions& o, std::string_view v) {
         return Store(ParseWholeNumber(v, inputs::kMinTermYears, inputs::kMaxTermYears), o.loan.termYears);
     }},
    {"--tax", "a percentage from 0 to 50 with at most 4 decimals, such as 1.25",
     [](CliOptions& o, std::string_view v) { return Store(ParsePercent(v), o.loan.taxRatePercent); }},
    {"--pmi", "a percentage from 0 to 50 with at most 4 decimals, such as 0.5",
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
         const auto month = ParseYearMonth(v);
         if (month)
             o.payOffBy = std::pair {month->year, month->month};
         return month.has_value();
     }},
    {"--rate-change",
     "a month YYYY-MM, '=' and a percentage from 0 to 50 with at most 4 decimals, such as 2031-02=7.5",
     [](CliOptions& o, std::string_view v) { return AddRateChange(o, v); }},
    {"--arm", "fixed years from 1 to 50, '/' and months between adjustments from 1 to 600, such as 5/12",
     [](CliOptions& o, std::string_view v) { return ApplyArm(o, v); }},
    {"--arm-rate", "a percentage from 0 to 50 with at most 4 decimals, such as 7.5",
     [](CliOptions& o, std::string_view v) {
         const auto rate = ParsePercent(v);
         if (rate) {
             Arm(o).assumedRatePercent = *rate;
             o.armRateGiven = true;
         }
         return rate.has_value();
     }},
    {"--arm-caps", "three percentages from 0 to 50 with at most 4 decimals separated by '/', such as 2/2/5",
     [](CliOptions& o, std::string_view v) { return ApplyArmCaps(o, v); }},
    {"--refinance", "a month YYYY-MM, such as 2031-02",
     [](CliOptions& o, std::string_view v) {
         const auto month = ParseYearMonth(v);
         if (month) {
             Refi(o).year = month->year;
             Refi(o).month = month->month;
             o.refinanceGiven = true;
         }
         return month.has_value();
     }},
    {"--refi-rate", "a percentage from 0 to 50 with at most 4 decimals, such as 5.5",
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

// An option as given: its name, its value (when it takes one) and how to apply it.
struct GivenOption {
    std::string_view name;
    const ValueOption* option;
    std::string_view value;
};

bool WasGiven(const std::vector<GivenOption>& given, std::string_view name)
{
    return std::any_of(given.begin(), given.end(), [name](const GivenOption& o) { return o.name == name; });
}

// The points and lender fees are paid out of the loan, so they must leave something financed.
// Each value is named where it came from: its option, or its key in the --loan file.
void CheckCosts(const CliOptions& options, const std::vector<GivenOption>& given)
{
    try {
        CheckLoanCosts(options.loan);
    } catch (const Error&) {
        const bool points = WasGiven(given, "--points");
        const bool fees = WasGiven(given, "--lender-fees");
        const bool amount = WasGiven(given, "--amount");
        if (!points && !fees && !amount && !options.loanPath.empty())
            throw UsageError("The loan file \"" + EchoedValue(options.loanPath)
                             + "\" cannot be used: \"costs.points\" and \"costs.lender_fees\" must come to "
                               "less than \"amount\"");
        // No file: every value is an option's or a default.
        if (options.loanPath.empty())
            throw UsageError("--points and --lender-fees must come to less than the loan amount (--amount)");
        const std::string in = " in \"" + EchoedValue(options.loanPath) + "\"";
        std::string costs;
        if (points == fees)
            costs = points ? "--points and --lender-fees" : "\"costs.points\" and \"costs.lender_fees\"" + in;
        else
            costs = points ? "--points and \"costs.lender_fees\"" + in
                           : "\"costs.points\"" + in + " and --lender-fees";
        throw UsageError(costs + " must come to less than the loan amount ("
                         + (amount ? std::string("--amount") : "\"amount\"" + in) + ")");
    }
}

// A comparison reads its loans from their files and prints nothing else.
void CheckCompare(const std::vector<GivenOption>& given)
{
    for (const GivenOption& option : given)
        if (option.name != "--compare" && option.name != "--locale" && option.name != "--format")
            throw UsageError("--compare cannot be used with " + std::string(option.name)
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
    // First which options were given and with which values, then the loan file, then the
    // options in their order: an option overrides the file wherever it stands.
    std::vector<GivenOption> given;
    std::optional<std::string> loanPath;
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
        if (argument == "--arm-worst-case" || argument == "--refi-finance-costs") {
            given.push_back({argument, nullptr, {}});
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        if (name == "--compare") {
            given.push_back({name, nullptr, {}});
            if (equals != argument.npos)
                options.comparePaths.emplace_back(argument.substr(equals + 1));
            while (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--"))
                options.comparePaths.push_back(arguments[++i]);
            if (options.comparePaths.size() < 2 || options.comparePaths.size() > 4)
                throw UsageError("--compare needs 2 to 4 loan files");
            continue;
        }
        if (name == "--loan") {
            given.push_back({name, nullptr, {}});
            const bool joined = equals != argument.npos;
            if ((!joined && i + 1 >= arguments.size()) || (!joined && arguments[i + 1].starts_with("--")))
                throw UsageError("--loan needs a file name");
            loanPath = joined ? std::string(argument.substr(equals + 1)) : arguments[++i];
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
        given.push_back({option->name, option, *value});
    }
    const auto applyAll = [&given](CliOptions& into) {
        for (const GivenOption& option : given) {
            if (option.name == "--arm-worst-case")
                Arm(into).worstCase = true;
            else if (option.name == "--refi-finance-costs")
                Refi(into).financeCosts = true;
            else if (option.option && !option.option->apply(into, option.value))
                Reject(*option.option, option.value);
        }
    };
    // A bad value is said before any file is read.
    CliOptions checked = options;
    applyAll(checked);
    if (!options.comparePaths.empty())
        CheckCompare(given);
    if (loanPath) {
        if (!readLoan)
            throw UsageError("--loan cannot read files here");
        try {
            LoanDocument document = readLoan(*loanPath);
            options.loan = std::move(document.loan);
            options.loanName = std::move(document.name);
            options.loanNotes = std::move(document.notes);
            options.loanPath = *loanPath;
        } catch (const UsageError&) {
            throw;
        } catch (const Error& e) {
            throw UsageError(e.what());
        }
    }
    applyAll(options);
    if (options.payOffBy)
        CheckPayOffBy(options);
    if (options.refinance)
        CheckRefinance(options);
    CheckStandardOutput(options);
    ApplyArmPreset(options);
    if (options.loan.costs.Used())
        CheckCosts(options, given);
    return options;
}

std::string CliUsage()
{
    return "Usage: fendrel-report [OPTION]...\n"
           "Prints the monthly payment, the totals and the amortization schedule of a loan.\n"
           "Amounts and percentages take up to 4 decimals, points up to 3.\n"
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
           "  --loan FILE       start from the loan in FILE (.fendrel); the other options\n"
           "                    override its values wherever they stand\n"
           "  --save FILE       write the loan the options describe to FILE (.fendrel);\n"
           "                    nothing is printed unless --format, nothing is written\n"
           "                    when the options are refused\n"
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
