#include "LoanViewModel.h"

#include "DisplayFormat.h"

#include <stdexcept>

namespace fendrel {
namespace {

// Grid columns 0..6 carry text; column 7 ("id") is never written.
constexpr int kFilledColumns = 7;

// Tax and PMI are level, so their texts are formatted again only when the value changes.
void AppendRowTexts(const AmortizationSchedule& s, const RegionalSettings& settings,
                    std::vector<std::string>& cells)
{
    std::string taxText;
    std::string pmiText;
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
        cells.push_back(FormatMoney(row.balance, settings));
    }
}

} // namespace

const std::array<ScheduleColumn, kScheduleColumnCount>& ScheduleColumns()
{
    using enum ColumnAlignment;
    static constexpr std::array<ScheduleColumn, kScheduleColumnCount> kColumns{{
        {"Period", false, 60, 60, 1000, Center},
        {"Date", true, 80, 80, 1000, Center},
        {"Interest paid", true, 100, 100, 1000, Right},
        {"Principal paid", true, 100, 100, 1000, Right},
        {"Tax paid", false, 100, 100, 1000, Right},
        {"PMI paid", false, 40, 100, 1000, Right},
        {"Remaining balance", true, 0, 140, 1000, Right},
        {"id", false, 120, 120, 10000, Left},
    }};
    return kColumns;
}

LoanViewModel::LoanViewModel(const LoanParameters& parameters, const RegionalSettings& settings)
    : parameters_(parameters), settings_(settings), schedule_(ComputeSchedule(parameters))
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
    cells_.reserve(s.rows.size() * kFilledColumns);
    AppendRowTexts(s, settings_, cells_);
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
