#include "LoanViewModel.h"

#include "DecimalText.h"
#include "DisplayFormat.h"
#include "MoneyUnit.h"

#include <stdexcept>
#include <string_view>

namespace fendrel {
namespace {

// Grid columns 0..8 carry text; column 9 ("id") is never written.
constexpr int kFilledColumns = 9;
constexpr std::size_t kLongestTerm = static_cast<std::size_t>(inputs::kMaxTermYears) * 12;

// A text into a string kept from an earlier recalculation, in its storage. Appending to
// the emptied string is the cheapest way std::string offers: assign() also guards against
// a text taken from the string itself.
void Set(std::string& cell, std::string_view text)
{
    cell.clear();
    cell.append(text);
}

// Every text goes into a string kept from the earlier recalculation. Tax, PMI and extra
// are mostly level, so a value equal to the row above takes that row's text.
void WriteRowTexts(const AmortizationSchedule& s, RegionalWriter& writer, const RegionalSettings& settings,
                   std::vector<std::string>& cells)
{
    if (cells.size() < s.rows.size() * kFilledColumns)
        cells.resize(s.rows.size() * kFilledColumns);
    std::string* cell = cells.data();
    const ScheduleRow* above = nullptr;
    for (const ScheduleRow& row : s.rows) {
        const auto level = [&](Extended ScheduleRow::*value, int column) {
            if (above && row.*value == (*above).*value)
                cell[column] = cell[column - kFilledColumns];
            else
                Set(cell[column], writer.Money(row.*value));
        };
        Set(cell[0], writer.Integer(row.period));
        Set(cell[1], writer.MonthYear(row.date));
        Set(cell[2], writer.Money(row.interest));
        Set(cell[3], writer.Money(row.principal));
        level(&ScheduleRow::tax, 4);
        level(&ScheduleRow::pmi, 5);
        level(&ScheduleRow::extra, 6);
        Set(cell[7], writer.Money(row.balance));
        // The rate changes a few times at most: each new one is written once.
        if (above && row.annualRatePercent == above->annualRatePercent)
            cell[8] = cell[8 - kFilledColumns];
        else
            Set(cell[8], FormatRatePercent(row.annualRatePercent, settings));
        above = &row;
        cell += kFilledColumns;
    }
}

void AppendCounted(std::string& text, int count, std::string_view unit, RegionalWriter& writer)
{
    text.append(writer.Integer(count)).append(" ").append(unit).append(count == 1 ? "" : "s");
}

void AppendDuration(std::string& text, int months, RegionalWriter& writer)
{
    if (months <= 0) {
        AppendCounted(text, 0, "month", writer);
        return;
    }
    if (months >= 12)
        AppendCounted(text, months / 12, "year", writer);
    if (months % 12 != 0) {
        if (months >= 12)
            text += ' ';
        AppendCounted(text, months % 12, "month", writer);
    }
}

// Fills a list of captioned lines in place: the lines already there keep their storage.
class Lines {
public:
    explicit Lines(std::vector<CaptionedText>& lines)
        : lines_(lines)
    { }
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    ~Lines() { lines_.resize(used_); }

    // The next line, captioned `caption` and `captionEnd`; its text is empty, to be appended to.
    std::string& Add(std::string_view caption, std::string_view captionEnd = {})
    {
        if (used_ == lines_.size())
            lines_.emplace_back();
        CaptionedText& line = lines_[used_++];
        line.caption.assign(caption).append(captionEnd);
        line.text.clear();
        return line.text;
    }

private:
    std::vector<CaptionedText>& lines_;
    std::size_t used_ = 0;
};

void WriteExtraSummary(const LoanParameters& p, const AmortizationSchedule& s, RegionalWriter& writer,
                       std::vector<CaptionedText>& extraSummary)
{
    Lines lines(extraSummary);
    if (p.extras.AnyExtra()) {
        lines.Add("Extra payments:").append(writer.Money(s.totalExtra));
        lines.Add("Interest saved:").append(writer.Money(s.interestWithoutExtras - s.totalInterest));
        AppendDuration(lines.Add("Time saved:"), s.periodsWithoutExtras - s.periodCount, writer);
    }
    if (p.extras.homeValue > 0) {
        const std::size_t last = static_cast<std::size_t>(s.lastPmiPeriod);
        lines.Add("PMI ends:")
            .append(last == 0 ? std::string_view("No PMI") : writer.MonthYear(s.rows[last - 1].date));
    }
    if (!s.rateSteps.empty()) {
        // The earliest period with the largest payment as it shows, in cents: a recast
        // that moves the payment by less than the shown cent names no new month.
        const ScheduleRow* highest = nullptr;
        Extended most = 0;
        std::int64_t mostCents = 0;
        for (const ScheduleRow& row : s.rows) {
            const Extended payment = (row.levelPayment + row.tax) + row.pmi;
            const std::int64_t cents = ShownCents(payment);
            if (!highest || cents > mostCents) {
                highest = &row;
                most = payment;
                mostCents = cents;
            }
        }
        if (highest)
            lines.Add("Highest payment:")
                .append(writer.Money(most))
                .append(" in ")
                .append(writer.MonthYear(highest->date));
    }
}

void WriteExtraInputs(const LoanParameters& p, const AmortizationSchedule& s, RegionalWriter& writer,
                      const RegionalSettings& settings, std::vector<CaptionedText>& extraInputs)
{
    const ExtraPayments& extras = p.extras;
    Lines lines(extraInputs);
    if (extras.monthly > 0)
        lines.Add(kExtraMonthlyCaption, ":").append(writer.Money(FromMoneyUnits(extras.monthly)));
    if (extras.yearly > 0) {
        const int month = YearlyExtraMonth(extras, p.startDate.month);
        lines.Add(kExtraYearlyCaption, ":")
            .append(writer.Money(FromMoneyUnits(extras.yearly)))
            .append(" in ")
            .append(settings.shortMonthNames[static_cast<std::size_t>(month - 1)]);
    }
    for (std::size_t i = 0; i < extras.oneTime.size(); ++i) {
        const OneTimePayment& payment = extras.oneTime[i];
        if (payment.amount <= 0)
            continue;
        std::string& text = lines.Add("One-time payment:");
        text.append(writer.Money(FromMoneyUnits(payment.amount)))
            .append(" in ")
            .append(writer.MonthYear({payment.year, payment.month, 1}));
        if (i >= s.oneTimePeriods.size() || s.oneTimePeriods[i] == 0)
            text += " (ignored)";
    }
    if (extras.homeValue > 0) {
        lines.Add(kHomeValueCaption, ":").append(writer.Money(FromMoneyUnits(extras.homeValue)));
        lines.Add(kPmiEndsCaption, ":").append(PmiTerminationText(extras.pmiEnds));
    }
    // The preset's steps as the schedule applied them, then the loan's own entries.
    const std::vector<RateChange> changes = EffectiveRateChanges(p);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const RateChange& change = changes[i];
        std::string& text = lines.Add(kRateChangeCaption, ":");
        text.append(FormatRatePercent(change.annualRatePercent, settings))
            .append(" from ")
            .append(writer.MonthYear({change.year, change.month, 1}));
        if (i >= s.rateChangePeriods.size() || s.rateChangePeriods[i] == 0)
            text += " (ignored)";
    }
}

// Points as typed, without trailing zeros: "1%", "1.25%", "0.125%".
std::string PointsText(std::int32_t thousandths, const RegionalSettings& settings)
{
    return RegionalDigits(FixedPointText(thousandths, 3), settings) + "%";
}

void WriteCostInputs(const LoanCosts& costs, RegionalWriter& writer, const RegionalSettings& settings,
                     std::vector<CaptionedText>& costInputs)
{
    Lines lines(costInputs);
    if (costs.points > 0)
        lines.Add(kPointsCaption, ":").append(PointsText(costs.points, settings));
    if (costs.lenderFees > 0)
        lines.Add(kLenderFeesCaption, ":").append(writer.Money(FromMoneyUnits(costs.lenderFees)));
    if (costs.otherCosts > 0)
        lines.Add(kOtherCostsCaption, ":").append(writer.Money(FromMoneyUnits(costs.otherCosts)));
}

void WriteCostSummary(const CostFigures& f, const RegionalSettings& settings,
                      std::vector<CaptionedText>& costSummary)
{
    Lines lines(costSummary);
    lines.Add("APR:").append(FormatPercentThousandths(f.apr, settings));
    lines.Add("Finance charge:").append(FormatCents(f.financeCharge, settings));
    lines.Add("Amount financed:").append(FormatCents(f.amountFinanced, settings));
    lines.Add("Total of payments:").append(FormatCents(f.totalOfPayments, settings));
    lines.Add("Total interest percentage:")
        .append(FormatPercentThousandths(f.totalInterestPercent, settings));
    lines.Add("Closing costs:").append(FormatCents(f.closingCosts, settings));
    if (f.cashToClose)
        lines.Add("Cash to close:").append(FormatCents(*f.cashToClose, settings));
}

} // namespace

const char* PmiTerminationText(PmiTermination rule)
{
    return rule == PmiTermination::BorrowerRequested ? "on request (80 % of value, actual balance)"
                                                     : "automatically (78 % of value, original schedule)";
}

std::string DurationText(int months, const RegionalSettings& settings)
{
    RegionalWriter writer(settings);
    std::string text;
    AppendDuration(text, months, writer);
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
        {"Rate", false, Right},
        {"id", false, Left},
    }};
    return kColumns;
}

LoanViewModel::LoanViewModel(const LoanParameters& parameters, const RegionalSettings& settings)
    : parameters_(parameters)
    , settings_(settings)
    , writer_(settings_)
{
    Fill();
}

void LoanViewModel::Recompute(const LoanParameters& parameters, const RegionalSettings& settings)
{
    parameters_ = parameters;
    if (!(settings_ == settings)) {
        writer_ = RegionalWriter(settings);
        settings_ = settings;
    }
    schedule_.rows.reserve(kLongestTerm);
    schedule_.cumulativeInterest.reserve(kLongestTerm);
    schedule_.cumulativePrincipal.reserve(kLongestTerm);
    schedule_.cumulativePaid.reserve(kLongestTerm);
    if (cells_.size() < kLongestTerm * kFilledColumns)
        cells_.resize(kLongestTerm * kFilledColumns);
    Fill();
}

void LoanViewModel::Fill()
{
    ComputeSchedule(parameters_, schedule_);
    const AmortizationSchedule& s = schedule_;
    RegionalWriter& w = writer_;
    const auto line = [&](std::size_t i, std::string_view caption, std::string_view text) {
        summary_[i].caption.assign(caption);
        summary_[i].text.assign(text);
    };
    line(0, "Monthly payment:", w.Money(s.monthlyPayment));
    line(1, "Pay-off date:", w.MonthYear(s.payoffDate));
    line(2, "Number of periods:", w.Integer(s.periodCount));
    line(3, "Total interest:", w.Money(s.totalInterest));
    line(4, "Total tax:", w.Money(s.totalTax));
    line(5, "Total PMI:", w.Money(s.totalPMI));
    WriteExtraSummary(parameters_, s, w, extraSummary_);
    WriteExtraInputs(parameters_, s, w, settings_, extraInputs_);
    extraPaid_ = false;
    // A model rebuilt in place must not keep the cost figures of the loan before.
    if (parameters_.costs.Used()) {
        costFigures_ = ComputeCostFigures(parameters_, s);
        WriteCostSummary(*costFigures_, settings_, costSummary_);
        WriteCostInputs(parameters_.costs, w, settings_, costInputs_);
    } else {
        costFigures_.reset();
        costSummary_.clear();
        costInputs_.clear();
    }
    for (const ScheduleRow& row : s.rows)
        extraPaid_ = extraPaid_ || row.extra > 0;
    WriteRowTexts(s, w, settings_, cells_);
}

bool LoanViewModel::columnVisible(int column) const
{
    if (column == kExtraPaidColumn)
        return extraPaid_;
    if (column == kRateColumn)
        return !schedule_.rateSteps.empty();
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
