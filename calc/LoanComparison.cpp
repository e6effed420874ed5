#include "LoanComparison.h"

#include "CostFigures.h"
#include "DecimalText.h"
#include "DisplayFormat.h"
#include "Error.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace fendrel {
namespace {

constexpr const char* kNone = "\u2014";

std::string PlainCents(std::int64_t cents) { return FixedPointText(cents, 2, 2); }

std::string PlainThousandths(std::int64_t thousandths) { return FixedPointText(thousandths, 3, 3); }

std::string ShortestText(double value)
{
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// One loan's cells with the value that decides the best of its row.
struct Figure {
    ComparisonCell cell;
    std::optional<long double> key; // lower is better; none: no value
};

Figure MoneyFigure(std::int64_t cents, const RegionalSettings& settings)
{
    return {{FormatCents(cents, settings), PlainCents(cents)}, static_cast<long double>(cents)};
}

struct LoanFigures {
    AmortizationSchedule schedule;
    // The disclosure of every loan that finances anything, costs or none: a loan without
    // costs has an APR too (the note rate, when it has no PMI either).
    std::optional<CostFigures> disclosure;
    bool costsUsed = false; // closing costs and cash to close only with costs
};

Figure FigureOf(ComparisonFigure figure, const LoanDocument& document, std::size_t place,
                const LoanFigures& f, const RegionalSettings& settings)
{
    const LoanParameters& loan = document.loan;
    const AmortizationSchedule& s = f.schedule;
    switch (figure) {
    case ComparisonFigure::Name: {
        const std::string name = document.name.empty() ? "Loan " + std::to_string(place + 1) : document.name;
        return {{name, name}, std::nullopt};
    }
    case ComparisonFigure::Amount: return MoneyFigure(ShownCents(s.amount), settings);
    case ComparisonFigure::Rate: {
        const std::string plain = ShortestText(loan.annualRatePercent);
        std::string text = settings.percentPattern;
        text.replace(text.find('#'), 1, RegionalDigits(plain, settings));
        return {{text, plain}, static_cast<long double>(loan.annualRatePercent)};
    }
    case ComparisonFigure::Term: {
        const std::string plain = std::to_string(loan.termYears);
        return {{RegionalDigits(plain, settings) + (loan.termYears == 1 ? " year" : " years"), plain},
                std::nullopt};
    }
    case ComparisonFigure::MonthlyPayment: return MoneyFigure(ShownCents(s.monthlyPayment), settings);
    case ComparisonFigure::Periods: {
        const std::string plain = std::to_string(s.periodCount);
        return {{RegionalDigits(plain, settings), plain}, static_cast<long double>(s.periodCount)};
    }
    case ComparisonFigure::PayoffDate:
        return {
            {FormatMonthYear(s.payoffDate, settings), YearMonthText(s.payoffDate.year, s.payoffDate.month)},
            static_cast<long double>(s.payoffDate.year * 12 + s.payoffDate.month)};
    case ComparisonFigure::TotalInterest: return MoneyFigure(ShownCents(s.totalInterest), settings);
    case ComparisonFigure::TotalPmi: return MoneyFigure(ShownCents(s.totalPMI), settings);
    case ComparisonFigure::ExtraPayments: {
        Figure money = MoneyFigure(ShownCents(s.totalExtra), settings);
        money.key.reset();
        return money;
    }
    case ComparisonFigure::Apr:
        if (!f.disclosure)
            return {{kNone, ""}, std::nullopt};
        return {{FormatPercentThousandths(f.disclosure->apr, settings), PlainThousandths(f.disclosure->apr)},
                static_cast<long double>(f.disclosure->apr)};
    case ComparisonFigure::CashToClose:
        if (!f.costsUsed || !f.disclosure->cashToClose)
            return {{kNone, ""}, std::nullopt};
        return MoneyFigure(*f.disclosure->cashToClose, settings);
    case ComparisonFigure::TotalCost:
        return MoneyFigure(ShownCents(s.totalPaid) + (f.costsUsed ? f.disclosure->closingCosts : 0),
                           settings);
    }
    return {};
}

const char* CaptionOf(ComparisonFigure figure)
{
    switch (figure) {
    case ComparisonFigure::Name: return "Name";
    case ComparisonFigure::Amount: return "Loan amount";
    case ComparisonFigure::Rate: return "Annual interest rate";
    case ComparisonFigure::Term: return "Loan term";
    case ComparisonFigure::MonthlyPayment: return "Monthly payment";
    case ComparisonFigure::Periods: return "Number of periods";
    case ComparisonFigure::PayoffDate: return "Pay-off date";
    case ComparisonFigure::TotalInterest: return "Total interest";
    case ComparisonFigure::TotalPmi: return "Total PMI";
    case ComparisonFigure::ExtraPayments: return "Extra payments";
    case ComparisonFigure::Apr: return "APR";
    case ComparisonFigure::CashToClose: return "Cash to close";
    case ComparisonFigure::TotalCost: return "Total cost";
    }
    return "";
}

// The APR of a loan without costs, or none for a loan whose payments have none (a loan of
// nothing): costs are refused when the APR cannot be had, a loan without them is not.
std::optional<CostFigures> DisclosureWithoutCosts(const LoanParameters& loan, const AmortizationSchedule& s)
{
    if (!LeavesAmountFinanced(loan.amount, loan.costs))
        return std::nullopt;
    try {
        return ComputeCostFigures(loan, s);
    } catch (const Error&) {
        return std::nullopt;
    }
}

// The lowest values are the best, unless every loan has the same one: then nothing stands out.
void MarkBest(std::vector<Figure>& figures)
{
    std::optional<long double> lowest;
    std::optional<long double> highest;
    for (const Figure& figure : figures)
        if (figure.key) {
            lowest = lowest ? std::min(*lowest, *figure.key) : *figure.key;
            highest = highest ? std::max(*highest, *figure.key) : *figure.key;
        }
    if (!lowest || *lowest == *highest)
        return;
    for (Figure& figure : figures)
        figure.cell.best = figure.key && *figure.key == *lowest;
}

} // namespace

bool HasBest(ComparisonFigure figure)
{
    switch (figure) {
    case ComparisonFigure::Name:
    case ComparisonFigure::Amount:
    case ComparisonFigure::Term:
    case ComparisonFigure::ExtraPayments: return false;
    default: return true;
    }
}

LoanComparison CompareLoans(const std::vector<LoanDocument>& loans, const RegionalSettings& settings)
{
    if (loans.size() < kMinComparedLoans || loans.size() > kMaxComparedLoans)
        throw Error("A comparison takes two to four loans.");
    std::vector<LoanFigures> figures(loans.size());
    bool anyCosts = false;
    bool anyCashToClose = false;
    for (std::size_t i = 0; i < loans.size(); ++i) {
        try {
            const LoanParameters& loan = loans[i].loan;
            figures[i].schedule = ComputeSchedule(loan);
            figures[i].costsUsed = loan.costs.Used();
            if (figures[i].costsUsed)
                figures[i].disclosure = ComputeCostFigures(loan, figures[i].schedule);
            else
                figures[i].disclosure = DisclosureWithoutCosts(loan, figures[i].schedule);
        } catch (const Error& e) {
            const std::string name = loans[i].name.empty() ? "Loan " + std::to_string(i + 1) : loans[i].name;
            throw Error(name + ": " + e.what());
        }
        anyCosts = anyCosts || figures[i].costsUsed;
        anyCashToClose = anyCashToClose || (figures[i].costsUsed && figures[i].disclosure->cashToClose);
    }
    LoanComparison comparison;
    for (int f = 0; f <= static_cast<int>(ComparisonFigure::TotalCost); ++f) {
        const auto figure = static_cast<ComparisonFigure>(f);
        if ((figure == ComparisonFigure::Apr && !anyCosts)
            || (figure == ComparisonFigure::CashToClose && !anyCashToClose))
            continue;
        std::vector<Figure> cells;
        for (std::size_t i = 0; i < loans.size(); ++i) {
            cells.push_back(FigureOf(figure, loans[i], i, figures[i], settings));
        }
        if (HasBest(figure))
            MarkBest(cells);
        ComparisonRow row {figure, CaptionOf(figure), {}};
        for (Figure& cell : cells)
            row.cells.push_back(std::move(cell.cell));
        comparison.rows.push_back(std::move(row));
    }
    for (LoanFigures& f : figures)
        comparison.schedules.push_back(std::move(f.schedule));
    return comparison;
}

} // namespace fendrel
