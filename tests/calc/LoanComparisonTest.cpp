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

// The APR a loan shows once it has a cost that is no finance charge (12 CFR 1026.4(c)(7):
// title, appraisal and the like), which leaves the APR as it was without costs.
std::string AprShownWithOtherCosts(LoanParameters loan, const RegionalSettings& settings)
{
    loan.costs.otherCosts += 100; // one cent
    const LoanViewModel alone(loan, settings);
    for (const CaptionedText& line : alone.costSummary())
        if (line.caption == "APR:")
            return line.text;
    return "no APR line";
}

// Each loan's figures are the ones its own summary shows; a loan without costs shows no APR
// line, but has the APR it shows once it gets a cost that is no finance charge.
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
                : figure == ComparisonFigure::Apr             ? AprShownWithOtherCosts(loans[i].loan, us)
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

// A loan without costs has an APR (12 CFR 1026.22: the same equation; without costs or PMI it
// is the note rate), so it takes part in the APR row's best mark. A loan of nothing has none.
TEST(LoanComparison, EveryLoanHasAnApr)
{
    // The APRs were figured apart from the engine, from the payments as scheduled.
    LoanDocument a = Offer("A", 6.0, 1000, 15'000'000);
    LoanDocument b = Offer("B", 5.875, 2000, 0);
    LoanDocument c = Offer("C", 5.5, 0, 0);
    for (LoanDocument* noPmi : {&a, &b, &c})
        noPmi->loan.pmiRatePercent = 0;
    LoanDocument withPmi = Offer("D", 5.5, 0, 0); // PMI is a finance charge: above the note rate
    LoanDocument nothing = c;
    nothing.loan.amount = 0;
    struct Case {
        const char* name;
        std::vector<LoanDocument> loans;
        std::vector<const char*> aprs;
        std::string marks;
    } const cases[] = {
        {"the loan without costs is best", {a, b, c}, {"6.151%", "6.063%", "5.500%"}, "--*"},
        {"without costs, first", {c, a}, {"5.500%", "6.151%"}, "*-"},
        {"PMI raises it", {a, withPmi}, {"6.151%", "6.154%"}, "*-"},
        {"nothing lent", {a, nothing}, {"6.151%", "\u2014"}, "--"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const LoanComparison comparison = CompareLoans(k.loans, RegionalSettings {});
        const ComparisonRow* apr = RowOf(comparison, ComparisonFigure::Apr);
        ASSERT_NE(apr, nullptr);
        std::string marks;
        for (std::size_t i = 0; i < k.loans.size(); ++i) {
            EXPECT_EQ(apr->cells[i].text, k.aprs[i]) << i;
            marks += apr->cells[i].best ? '*' : '-';
        }
        EXPECT_EQ(marks, k.marks);
        // Cash to close stays a figure of loans with costs.
        EXPECT_EQ(RowOf(comparison, ComparisonFigure::CashToClose), nullptr);
    }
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
