#include "LoanViewModel.h"

#include "DisplayFormat.h"

#include <stdexcept>

namespace fendrel {
namespace {

// Grid columns 0..7 carry text; column 8 ("id") is never written.
constexpr int kFilledColumns = 8;

// Tax and PMI are level, so their texts are formatted again only when the value changes.
void AppendRowTexts(const AmortizationSchedule& s, const RegionalSettings& settings,
                    std::vector<std::string>& cells)
{
    std::string taxText;
    std::string pmiText;
    const std::string noExtra = FormatMoney(0, settings);
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        const ScheduleRow& row = s.rows[i];
        if (i == 0 || row.tax != s.rows[i - 1].tax)
            taxText = FormatMoney(row.tax, settings);
        if (i == 0 || row.pmi != s.rows[i - 1].pmi)
            pmiText = FormatMoney(row.pmi, settings);
        cells.push_back(RegionalDigits(std::to_string(row.period), settings));
        cells.push_back(FormatMonthYear(row.date, settings));
        cells.push_back(FormatMoney(row.interest, settings));
        cells.push_back(FormatMoney(row.principal, settings));
        cells.push_back(taxText);
        cells.push_back(pmiText);
        cells.push_back(row.extra == 0 ? noExtra : FormatMoney(row.extra, settings));
        cells.push_back(FormatMoney(row.balance, settings));
    }
}

Extended FromCurrency(std::int64_t tenThousandths)
{
    return static_cast<Extended>(tenThousandths) * static_cast<Extended>(0.0001);
}

std::string Counted(int count, const char* unit, const RegionalSettings& settings)
{
    return RegionalDigits(std::to_string(count), settings) + " " + unit + (count == 1 ? "" : "s");
}

std::vector<CaptionedText> ExtraSummaryOf(const LoanParameters& p, const AmortizationSchedule& s,
                                          const RegionalSettings& settings)
{
    std::vector<CaptionedText> lines;
    if (p.extras.AnyExtra()) {
        lines.push_back({"Extra payments:", FormatMoney(s.totalExtra, settings)});
        lines.push_back(
            {"Interest saved:", FormatMoney(s.interestWithoutExtras - s.totalInterest, settings)});
        lines.push_back({"Time saved:", DurationText(s.periodsWithoutExtras - s.periodCount, settings)});
    }
    if (p.extras.homeValue > 0) {
        const std::size_t last = static_cast<std::size_t>(s.lastPmiPeriod);
        lines.push_back(
            {"PMI ends:",
             last == 0 ? std::string("No PMI") : FormatMonthYear(s.rows[last - 1].date, settings)});
    }
    return lines;
}

std::vector<CaptionedText> ExtraInputsOf(const LoanParameters& p, const AmortizationSchedule& s,
                                         const RegionalSettings& settings)
{
    const ExtraPayments& extras = p.extras;
    const auto caption = [](const char* text) { return std::string(text) + ":"; };
    std::vector<CaptionedText> lines;
    if (extras.monthly > 0)
        lines.push_back({caption(kExtraMonthlyCaption), FormatMoney(FromCurrency(extras.monthly), settings)});
    if (extras.yearly > 0) {
        const int month = YearlyExtraMonth(extras, p.startDate.month);
        lines.push_back({caption(kExtraYearlyCaption),
                         FormatMoney(FromCurrency(extras.yearly), settings) + " in "
                             + settings.shortMonthNames[static_cast<std::size_t>(month - 1)]});
    }
    for (std::size_t i = 0; i < extras.oneTime.size(); ++i) {
        const OneTimePayment& payment = extras.oneTime[i];
        if (payment.amount <= 0)
            continue;
        std::string text = FormatMoney(FromCurrency(payment.amount), settings) + " in "
            + FormatMonthYear({payment.year, payment.month, 1}, settings);
        if (i >= s.oneTimePeriods.size() || s.oneTimePeriods[i] == 0)
            text += " (ignored)";
        lines.push_back({"One-time payment:", text});
    }
    if (extras.homeValue > 0) {
        lines.push_back({caption(kHomeValueCaption), FormatMoney(FromCurrency(extras.homeValue), settings)});
        lines.push_back({caption(kPmiEndsCaption), PmiTerminationText(extras.pmiEnds)});
    }
    return lines;
}

// Points as typed, without trailing zeros: "1%", "1.25%", "0.125%".
std::string PointsText(std::int32_t thousandths, const RegionalSettings& settings)
{
    std::string plain = std::to_string(thousandths / 1000);
    if (thousandths % 1000 != 0) {
        std::string fraction = std::to_string(thousandths % 1000);
        fraction.insert(0, 3 - fraction.size(), '0');
        fraction.erase(fraction.find_last_not_of('0') + 1);
        plain += "." + fraction;
    }
    return RegionalDigits(plain, settings) + "%";
}

std::vector<CaptionedText> CostInputsOf(const LoanCosts& costs, const RegionalSettings& settings)
{
    const auto caption = [](const char* text) { return std::string(text) + ":"; };
    std::vector<CaptionedText> lines;
    if (costs.points > 0)
        lines.push_back({caption(kPointsCaption), PointsText(costs.points, settings)});
    if (costs.lenderFees > 0)
        lines.push_back({caption(kLenderFeesCaption), FormatMoney(FromCurrency(costs.lenderFees), settings)});
    if (costs.otherCosts > 0)
        lines.push_back({caption(kOtherCostsCaption), FormatMoney(FromCurrency(costs.otherCosts), settings)});
    return lines;
}

std::vector<CaptionedText> CostSummaryOf(const CostFigures& f, const RegionalSettings& settings)
{
    std::vector<CaptionedText> lines {
        {"APR:", FormatPercentThousandths(f.apr, settings)},
        {"Finance charge:", FormatCents(f.financeCharge, settings)},
        {"Amount financed:", FormatCents(f.amountFinanced, settings)},
        {"Total of payments:", FormatCents(f.totalOfPayments, settings)},
        {"Total interest percentage:", FormatPercentThousandths(f.totalInterestPercent, settings)},
        {"Closing costs:", FormatCents(f.closingCosts, settings)},
    };
    if (f.cashToClose)
        lines.push_back({"Cash to close:", FormatCents(*f.cashToClose, settings)});
    return lines;
}

} // namespace

const char* PmiTerminationText(PmiTermination rule)
{
    return rule == PmiTermination::BorrowerRequested ? "on request (80 % of value, actual balance)"
                                                     : "automatically (78 % of value, original schedule)";
}

std::string DurationText(int months, const RegionalSettings& settings)
{
    if (months <= 0)
        return Counted(0, "month", settings);
    std::string text;
    if (months >= 12)
        text = Counted(months / 12, "year", settings);
    if (months % 12 != 0)
        text += (text.empty() ? "" : " ") + Counted(months % 12, "month", settings);
    return text;
}

const std::array<ScheduleColumn, kScheduleColumnCount>& ScheduleColumns()
{
    using enum ColumnAlignment;
    static constexpr std::array<ScheduleColumn, kScheduleColumnCount> kColumns {{
        {"Period", false, Center},
        {"Date", true, Center},
        {"Interest paid", true, Right},
        {"Principal paid", true, Right},
        {"Tax paid", false, Right},
        {"PMI paid", false, Right},
        {"Extra paid", false, Right},
        {"Remaining balance", true, Right},
        {"id", false, Left},
    }};
    return kColumns;
}

LoanViewModel::LoanViewModel(const LoanParameters& parameters, const RegionalSettings& settings)
    : parameters_(parameters)
    , settings_(settings)
    , schedule_(ComputeSchedule(parameters))
{
    const AmortizationSchedule& s = schedule_;
    summary_ = {{
        {"Monthly payment:", FormatMoney(s.monthlyPayment, settings_)},
        {"Pay-off date:", FormatMonthYear(s.payoffDate, settings_)},
        {"Number of periods:", RegionalDigits(std::to_string(s.periodCount), settings_)},
        {"Total interest:", FormatMoney(s.totalInterest, settings_)},
        {"Total tax:", FormatMoney(s.totalTax, settings_)},
        {"Total PMI:", FormatMoney(s.totalPMI, settings_)},
    }};
    extraSummary_ = ExtraSummaryOf(parameters_, s, settings_);
    extraInputs_ = ExtraInputsOf(parameters_, s, settings_);
    if (parameters_.costs.Used()) {
        costFigures_ = ComputeCostFigures(parameters_, s);
        costSummary_ = CostSummaryOf(*costFigures_, settings_);
        costInputs_ = CostInputsOf(parameters_.costs, settings_);
    }
    for (const ScheduleRow& row : s.rows)
        extraPaid_ = extraPaid_ || row.extra > 0;
    cells_.reserve(s.rows.size() * kFilledColumns);
    AppendRowTexts(s, settings_, cells_);
}

bool LoanViewModel::columnVisible(int column) const
{
    if (column == kExtraPaidColumn)
        return extraPaid_;
    return ScheduleColumns().at(static_cast<std::size_t>(column)).visible;
}

const std::string& LoanViewModel::cellText(int row, int column) const
{
    static const std::string kEmpty;
    if (row < 0 || row >= rowCount() || column < 0 || column >= kScheduleColumnCount)
        throw std::out_of_range("LoanViewModel::cellText: no such cell");
    if (column >= kFilledColumns)
        return kEmpty;
    return cells_[static_cast<std::size_t>(row) * kFilledColumns + static_cast<std::size_t>(column)];
}

} // namespace fendrel
