#include "ComparisonReport.h"

#include "CliOptions.h"
#include "DisplayWidth.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace fendrel {
namespace {

const char* CsvName(ComparisonFigure figure)
{
    switch (figure) {
    case ComparisonFigure::Name: return "name";
    case ComparisonFigure::Amount: return "amount";
    case ComparisonFigure::Rate: return "rate";
    case ComparisonFigure::Term: return "term_years";
    case ComparisonFigure::MonthlyPayment: return "monthly_payment";
    case ComparisonFigure::Periods: return "periods";
    case ComparisonFigure::PayoffDate: return "payoff_date";
    case ComparisonFigure::TotalInterest: return "total_interest";
    case ComparisonFigure::TotalPmi: return "total_pmi";
    case ComparisonFigure::ExtraPayments: return "extra_payments";
    case ComparisonFigure::Apr: return "apr";
    case ComparisonFigure::CashToClose: return "cash_to_close";
    case ComparisonFigure::TotalCost: return "total_cost";
    }
    return "";
}

// A text cell as a spreadsheet takes it: control characters escaped as in the text table,
// and a leading '=', '+', '-' or '@' kept from starting a formula by a quote before it.
// Only for text: a number's minus sign stays, so the number stays a number.
std::string CsvText(const std::string& text)
{
    std::string shown = EscapeControlCharacters(text);
    if (!shown.empty() && std::string_view("=+-@").find(shown.front()) != std::string_view::npos)
        shown.insert(0, 1, '\'');
    return shown;
}

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string Padded(const std::string& text, std::size_t width, bool right)
{
    const std::string room(width - std::min(width, DisplayWidth(text)), ' ');
    return right ? room + text : text + room;
}

// A name from a file may hold line breaks or terminal controls: the table shows them
// escaped, on one line.
std::string OneLine(const std::string& text) { return EscapeControlCharacters(text); }

} // namespace

std::string ComparisonText(const LoanComparison& comparison)
{
    const std::size_t loans = comparison.rows.empty() ? 0 : comparison.rows.front().cells.size();
    std::size_t captionWidth = 0;
    std::vector<std::size_t> widths(loans, 0);
    for (const ComparisonRow& row : comparison.rows) {
        captionWidth = std::max(captionWidth, DisplayWidth(row.caption));
        for (std::size_t i = 0; i < loans; ++i)
            widths[i] = std::max(widths[i], DisplayWidth(OneLine(row.cells[i].text)));
    }
    std::string out;
    for (const ComparisonRow& row : comparison.rows) {
        const bool header = row.figure == ComparisonFigure::Name;
        std::string line = Padded(header ? "" : row.caption, captionWidth, false);
        for (std::size_t i = 0; i < loans; ++i)
            line += "  " + Padded(OneLine(row.cells[i].text), widths[i], !header)
                + (row.cells[i].best ? "*" : " ");
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + '\n';
    }
    out += "* the lowest of its row\n";
    return out;
}

std::string ComparisonCsv(const LoanComparison& comparison)
{
    std::string out;
    for (const ComparisonRow& row : comparison.rows) {
        out += row.figure == ComparisonFigure::Name ? "figure" : CsvName(row.figure);
        const bool text = row.figure == ComparisonFigure::Name;
        for (const ComparisonCell& cell : row.cells)
            out += "," + CsvField(text ? CsvText(cell.plain) : EscapeControlCharacters(cell.plain));
        out += "\r\n";
    }
    return out;
}

} // namespace fendrel
