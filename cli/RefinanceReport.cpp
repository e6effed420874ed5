#include "RefinanceReport.h"

#include "DisplayWidth.h"

#include <algorithm>
#include <array>

namespace fendrel {
namespace {

const char* CsvName(RefinanceFigure figure)
{
    switch (figure) {
    case RefinanceFigure::LoanAmount: return "loan_amount";
    case RefinanceFigure::Rate: return "rate";
    case RefinanceFigure::Payments: return "payments";
    case RefinanceFigure::MonthlyPayment: return "monthly_payment";
    case RefinanceFigure::MonthlyDifference: return "monthly_difference";
    case RefinanceFigure::ClosingCosts: return "closing_costs";
    case RefinanceFigure::CashCosts: return "cash_costs";
    case RefinanceFigure::BreakEven: return "break_even";
    case RefinanceFigure::PayoffDate: return "payoff_date";
    case RefinanceFigure::TotalInterest: return "total_interest";
    case RefinanceFigure::TotalCost: return "total_cost";
    case RefinanceFigure::Savings: return "savings";
    }
    return "";
}

std::string Padded(const std::string& text, std::size_t width, bool right)
{
    const std::string room(width - std::min(width, DisplayWidth(text)), ' ');
    return right ? room + text : text + room;
}

} // namespace

std::string RefinanceReportText(const std::vector<RefinanceRow>& rows, const std::string& sentence)
{
    std::size_t captionWidth = 0;
    std::array<std::size_t, 2> widths {DisplayWidth(kKeepCaption), DisplayWidth(kRefinanceCaption)};
    for (const RefinanceRow& row : rows) {
        captionWidth = std::max(captionWidth, DisplayWidth(row.caption));
        widths[0] = std::max(widths[0], DisplayWidth(row.keep.text));
        widths[1] = std::max(widths[1], DisplayWidth(row.refinance.text));
    }
    const auto line = [&](const std::string& caption, const ComparisonCell& keep,
                          const ComparisonCell& refinance, bool right) {
        std::string text = Padded(caption, captionWidth, false) + "  " + Padded(keep.text, widths[0], right)
            + (keep.best ? "*" : " ") + "  " + Padded(refinance.text, widths[1], right)
            + (refinance.best ? "*" : " ");
        text.erase(text.find_last_not_of(' ') + 1);
        return text + '\n';
    };
    // The headers stand over the right-aligned figures, as wide as the words can make them.
    std::string out = line("", {kKeepCaption, "", false}, {kRefinanceCaption, "", false}, true);
    for (const RefinanceRow& row : rows)
        out += line(row.caption, row.keep, row.refinance, true);
    out += "* the lower of its row\n\n";
    return out + sentence + '\n';
}

std::string RefinanceReportCsv(const std::vector<RefinanceRow>& rows)
{
    std::string out = "figure,keep,refinance\r\n";
    for (const RefinanceRow& row : rows)
        out += std::string(CsvName(row.figure)) + "," + row.keep.plain + "," + row.refinance.plain + "\r\n";
    return out;
}

} // namespace fendrel
