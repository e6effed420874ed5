#include "LoanViewModelPool.h"

#include "Error.h"
#include "LoanViewModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fendrel {
namespace {

// Two-byte digits and separators: texts too long for a string's own buffer.
RegionalSettings ArabicDigits()
{
    RegionalSettings s;
    s.positiveCurrencyPattern = "#\u00a0¤";
    s.negativeCurrencyPattern = "\u061c-#\u00a0¤";
    s.currencySymbol = "\u062c.\u0645.\u200f";
    s.thousandSeparator = "\u066c";
    s.decimalSeparator = "\u066b";
    s.digits = {"٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"};
    s.shortMonthNames[0] = "يناير";
    return s;
}

RegionalSettings French()
{
    RegionalSettings s;
    s.positiveCurrencyPattern = "#\u00a0¤";
    s.negativeCurrencyPattern = "-#\u00a0¤";
    s.currencySymbol = "€";
    s.thousandSeparator = "\u202f";
    s.decimalSeparator = ",";
    return s;
}

LoanParameters Loan(
    int years, void (*change)(LoanParameters&) = [](LoanParameters&) {})
{
    LoanParameters parameters = inputs::Defaults({2026, 1, 31});
    parameters.termYears = years;
    change(parameters);
    return parameters;
}

// Every text a reader of the model can ask for.
std::vector<std::string> TextsOf(const LoanViewModel& model)
{
    std::vector<std::string> texts;
    for (const CaptionedText& line : model.summary())
        texts.insert(texts.end(), {line.caption, line.text});
    texts.push_back("extra summary");
    for (const CaptionedText& line : model.extraSummary())
        texts.insert(texts.end(), {line.caption, line.text});
    texts.push_back("extra inputs");
    for (const CaptionedText& line : model.extraInputs())
        texts.insert(texts.end(), {line.caption, line.text});
    texts.push_back("cost summary");
    for (const CaptionedText& line : model.costSummary())
        texts.insert(texts.end(), {line.caption, line.text});
    texts.push_back("cost inputs");
    for (const CaptionedText& line : model.costInputs())
        texts.insert(texts.end(), {line.caption, line.text});
    texts.push_back(model.costFigures() ? "cost figures" : "no cost figures");
    for (int column = 0; column < kScheduleColumnCount; ++column)
        texts.push_back(model.columnVisible(column) ? "shown" : "hidden");
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < kScheduleColumnCount; ++column)
            texts.push_back(model.cellText(row, column));
    }
    return texts;
}

// A model made in the storage of an earlier one reads exactly like one made afresh, whatever
// the earlier one held: a longer or shorter term, other extras, other regional settings.
// The window keeps showing its model while the next is built, so that one must not change.
TEST(LoanViewModelPool, ReusedModelsReadLikeFreshOnes)
{
    struct Step {
        const char* name;
        LoanParameters parameters;
        RegionalSettings settings;
    };
    const Step steps[] = {
        {"thirtyYears", Loan(30), {}},
        {"fiftyYears", Loan(50), {}},
        {"oneYearArabicDigits", Loan(1), ArabicDigits()},
        {"fiftyYearsArabicDigits", Loan(50), ArabicDigits()},
        {"extrasEndTheLoanEarly",
         Loan(30,
              [](LoanParameters& p) {
                  p.extras.monthly = 5'000'000;
                  p.extras.oneTime = {{2030, 6, 100'000'000}, {2020, 1, 10'000}};
                  p.extras.homeValue = 3'000'000'000;
              }),
         French()},
        {"fewerExtraLines", Loan(30, [](LoanParameters& p) { p.extras.homeValue = 3'000'000'000; }),
         French()},
        {"costsWithAHomeValue",
         Loan(30,
              [](LoanParameters& p) {
                  p.extras.homeValue = 3'000'000'000;
                  p.costs = {1250, 15'000'000, 25'000'000};
              }),
         {}},
        {"fewerCostLines", Loan(30, [](LoanParameters& p) { p.costs.otherCosts = 10'000'000; }), French()},
        {"rateChangesWithExtras",
         Loan(30,
              [](LoanParameters& p) {
                  p.rateChanges = {{2031, 2, 8.25}, {2020, 1, 3}, {2034, 2, 5}};
                  p.extras.monthly = 5'000'000;
              }),
         ArabicDigits()},
        {"noExtrasAgain", Loan(20), {}},
        {"zeroAmount", Loan(50, [](LoanParameters& p) { p.amount = 0; }), ArabicDigits()},
    };
    LoanViewModelPool pool;
    std::shared_ptr<const LoanViewModel> shown;
    std::vector<std::string> shownTexts;
    // Twice through, so that each step also meets storage last used by a different step.
    for (int round = 0; round < 2; ++round) {
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << step.name << ", round " << round);
            std::shared_ptr<const LoanViewModel> next = pool.Make(step.parameters, step.settings);
            if (shown) {
                EXPECT_EQ(TextsOf(*shown), shownTexts) << "the shown model changed";
            }
            EXPECT_EQ(TextsOf(*next), TextsOf(LoanViewModel(step.parameters, step.settings)));
            shown = std::move(next);
            shownTexts = TextsOf(*shown);
        }
    }
}

// Once the window lets go of its earlier model, the next recalculation writes into that
// model's storage rather than taking new memory from the system.
TEST(LoanViewModelPool, NextModelTakesTheStorageOfOneLetGo)
{
    LoanViewModelPool pool;
    std::shared_ptr<const LoanViewModel> shown = pool.Make(Loan(30), {});
    std::shared_ptr<const LoanViewModel> next = pool.Make(Loan(50), {});
    const LoanViewModel* const earlier = shown.get();
    shown = std::move(next);
    next = pool.Make(Loan(40), {});
    EXPECT_EQ(next.get(), earlier);
    EXPECT_EQ(next->rowCount(), 480);
}

// A model held after its pool is gone stays whole and is freed with its last holder.
TEST(LoanViewModelPool, ModelOutlivesThePool)
{
    std::shared_ptr<const LoanViewModel> kept;
    {
        LoanViewModelPool pool;
        kept = pool.Make(Loan(30), {});
    }
    EXPECT_EQ(kept->summary()[0].text, "$1,944.75");
    EXPECT_EQ(kept->cellText(359, kBalanceColumn), "$0.00");
}

// A failed computation leaves nothing behind: the pool goes on making whole models.
TEST(LoanViewModelPool, FailedComputationIsNotKept)
{
    LoanViewModelPool pool;
    pool.Make(Loan(30), {}).reset();
    EXPECT_THROW(pool.Make(Loan(51), {}), Error);
    EXPECT_EQ(TextsOf(*pool.Make(Loan(10), {})), TextsOf(LoanViewModel(Loan(10), {})));
}

} // namespace
} // namespace fendrel
