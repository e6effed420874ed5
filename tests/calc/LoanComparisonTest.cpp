#include "LoanComparison.h"
#include "Error.h"
#include "LoanViewModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace fendrel;

namespace {

LoanDocument Offer(const char* name, double rate, std::int32_t points, std::int64_t fees)
{
    LoanDocument document {name, "", inputs::Defaults({2027, 3, 1})};
    document.loan.annualRatePercent = rate;
    document.loan.costs.points = points;
    document.loan.costs.lenderFees = fees;
    return document;
}

const ComparisonRow* RowOf(const LoanComparison& comparison, ComparisonFigure figure)
{
    for (const ComparisonRow& row : comparison.rows)
        if (row.figure == figure)
            return &row;
    return nullptr;
}

// Each loan's figures are the ones its own summary shows.
TEST(LoanComparison, FiguresEqualThoseOfEachLoanAlone)
{
    LoanDocument extras = Offer("With extras", 6.25, 0, 0);
    extras.loan.extras.monthly = 2'000'000;
    extras.loan.extras.homeValue = 3'000'000'000;
    extras.loan.costs.otherCosts = 30'000'000;
    const std::vector<LoanDocument> loans {Offer("Plain", 6.5, 0, 0), extras,
                                           Offer("Points", 6.0, 1000, 15'000'000)};
    const RegionalSettings us;
    const LoanComparison comparison = CompareLoans(loans, us);
    const std::map<ComparisonFigure, std::string> summaryCaption {
        {ComparisonFigure::MonthlyPayment, "Monthly payment:"},
        {ComparisonFigure::PayoffDate, "Pay-off date:"},
        {ComparisonFigure::Periods, "Number of periods:"},
        {ComparisonFigure::TotalInterest, "Total interest:"},
        {ComparisonFigure::TotalPmi, "Total PMI:"},
        {ComparisonFigure::Apr, "APR:"},
        {ComparisonFigure::CashToClose, "Cash to close:"},
        {ComparisonFigure::ExtraPayments, "Extra payments:"}};
    for (std::size_t i = 0; i < loans.size(); ++i) {
        const LoanViewModel alone(loans[i].loan, us);
        std::map<std::string, std::string> shown;
        for (const auto* lines : {&alone.extraSummary(), &alone.costSummary()})
            for (const CaptionedText& line : *lines)
                shown[line.caption] = line.text;
        for (const CaptionedText& line : alone.summary())
            shown[line.caption] = line.text;
        for (const auto& [figure, caption] : summaryCaption) {
            const ComparisonRow* row = RowOf(comparison, figure);
            ASSERT_NE(row, nullptr) << caption;
            const std::string expected = shown.count(caption) ? shown[caption]
                : figure == ComparisonFigure::ExtraPayments   ? "$0.00"
                                                              : "\u2014";
            EXPECT_EQ(row->cells[i].text, expected) << loans[i].name << " " << caption;
        }
        EXPECT_EQ(comparison.schedules[i].rows.size(), alone.schedule().rows.size());
    }
    EXPECT_EQ(RowOf(comparison, ComparisonFigure::Name)->cells[1].text, "With extras");
    EXPECT_EQ(RowOf(comparison, ComparisonFigure::Rate)->cells[2].plain, "6");
    EXPECT_EQ(RowOf(comparison, ComparisonFigure::Term)->cells[0].text, "30 years");
    EXPECT_EQ(RowOf(comparison, ComparisonFigure::PayoffDate)->cells[0].plain, "2057-03");
}

// The lowest value of a row with a best is marked; rows without one and rows where every loan
// is the same mark nothing.
TEST(LoanComparison, MarksTheLowestValueOfEachRow)
{
    const LoanComparison comparison =
        CompareLoans({Offer("", 6.5, 0, 0), Offer("", 6.0, 0, 0), Offer("", 6.0, 0, 0)}, RegionalSettings {});
    const auto marks = [&](ComparisonFigure figure) {
        std::string marked;
        for (const ComparisonCell& cell : RowOf(comparison, figure)->cells)
            marked += cell.best ? '*' : '-';
        return marked;
    };
    EXPECT_EQ(marks(ComparisonFigure::Rate), "-**");
    EXPECT_EQ(marks(ComparisonFigure::MonthlyPayment), "-**");
    EXPECT_EQ(marks(ComparisonFigure::TotalInterest), "-**");
    EXPECT_EQ(marks(ComparisonFigure::TotalCost), "-**");
    EXPECT_EQ(marks(ComparisonFigure::TotalPmi), "---");
    EXPECT_EQ(marks(ComparisonFigure::Periods), "---");
    EXPECT_EQ(marks(ComparisonFigure::Amount), "---");
    EXPECT_EQ(RowOf(comparison, ComparisonFigure::Name)->cells[2].text, "Loan 3");
    EXPECT_EQ(RowOf(comparison, ComparisonFigure::Apr), nullptr) << "no loan has costs";
    EXPECT_EQ(RowOf(comparison, ComparisonFigure::CashToClose), nullptr);
}

// Total cost is everything paid: the same loan with closing costs costs exactly those more.
TEST(LoanComparison, TotalCostAddsTheClosingCosts)
{
    LoanDocument withCosts = Offer("Costs", 6.5, 1250, 15'000'000);
    withCosts.loan.costs.otherCosts = 25'000'000;
    const LoanComparison comparison =
        CompareLoans({Offer("None", 6.5, 0, 0), withCosts}, RegionalSettings {});
    const ComparisonRow* total = RowOf(comparison, ComparisonFigure::TotalCost);
    const auto cents = [](const std::string& plain) { return std::llround(std::stold(plain) * 100); };
    // 1.25 points of 250,000.00 = 3,125.00, + 1,500.00 + 2,500.00
    EXPECT_EQ(cents(total->cells[1].plain) - cents(total->cells[0].plain), 712'500);
    EXPECT_TRUE(total->cells[0].best);
}

TEST(LoanComparison, RefusesTooFewTooManyAndBadLoans)
{
    const auto message = [](const std::vector<LoanDocument>& loans) {
        try {
            CompareLoans(loans, RegionalSettings {});
        } catch (const fendrel::Error& e) {
            return std::string(e.what());
        }
        return std::string("compared");
    };
    const LoanDocument offer = Offer("A", 6.5, 0, 0);
    EXPECT_EQ(message({offer}), "A comparison takes two to four loans.");
    EXPECT_EQ(message({offer, offer, offer, offer, offer}), "A comparison takes two to four loans.");
    EXPECT_EQ(message({offer, offer, offer, offer}), "compared");
    EXPECT_EQ(message({offer, Offer("Too dear", 6.5, 100'000, 0)}),
              "Too dear: The points and lender fees must be less than the loan amount");
}

} // namespace
