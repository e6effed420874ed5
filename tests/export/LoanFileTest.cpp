/*
 * Tests the loan file's reader and writer together. Random loans are written with WriteLoanFile
 * and read back with ReadLoanFile; they must compare equal and give the same LoanViewModel
 * figures, and LoanFileText must reproduce the saved bytes. Fixed texts pin the written layout and
 * the accepted input forms. A table of malformed texts pins each refusal message, and the With
 * helpers build an accepted base file with one key changed, so each message names only that key.
 * Other tests cover version 1 files that hold a preset's expansion, file-system faults, the 1 MiB
 * limit, refusals that leave the earlier file intact, and saving through a link.
 */
#include "LoanFile.h"
#include "Error.h"
#include "LoanViewModel.h"
#include "NamedCases.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using namespace fendrel;

namespace {

using fendrel::test::PrintTo;

// Reads the whole file in binary mode, so comparisons with LoanFileText are byte for byte with no
// newline translation.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The unnamed stream is flushed and closed at the end of the statement, so the file is complete
// before the next line reads it.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Every figure the window shows above the grid, and every cell of the grid.
std::vector<std::string> Figures(const LoanParameters& loan)
{
    // Default RegionalSettings on both sides of a comparison, so any difference comes from the
    // loan and not from formatting.
    const LoanViewModel model(loan, RegionalSettings {});
    std::vector<std::string> figures;
    // The three lists above the grid, then the summary, then the cells; the vectors are compared
    // element by element, so this order must be the same for both loans.
    for (const auto* lines : {&model.extraSummary(), &model.costSummary(), &model.extraInputs()})
        for (const CaptionedText& line : *lines)
            figures.push_back(line.caption + line.text);
    for (const CaptionedText& line : model.summary())
        figures.push_back(line.caption + line.text);
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < kScheduleColumnCount - 1; ++column)
            figures.push_back(model.cellText(row, column));
    return figures;
}

// A loan that uses every input, drawn from `random`; its costs leave something financed.
LoanDocument RandomLoan(std::mt19937_64& random)
{
    // Both bounds are inclusive. Each call makes a fresh distribution but draws from the shared
    // engine, so every loan depends on the order of the calls below; reordering them changes all
    // loans drawn from seed 26.
    const auto between = [&random](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    LoanDocument document;
    // A number, non-ASCII letters, quotes and a newline, so JSON escaping is exercised on every
    // run.
    document.name = "Offer " + std::to_string(between(1, 999)) + " \u00e9\u6708 \"quoted\"\n";
    document.notes = between(0, 1) ? "" : "Line one\nline two \u2014 \\ / \t end";
    LoanParameters& loan = document.loan;
    // Amounts are held in ten-thousandths: whole units from 1 to 2,000,000 times 10,000 plus up to
    // four decimal digits, e.g. 150 * 10,000 + 25 = 1,500,025, written "150.0025". The amount is
    // never below one unit.
    loan.amount = between(1, 2'000'000) * 10'000 + between(0, 9'999);
    // Percentages from 0 to 50 in steps of 0.0001, the range and four decimals the reader accepts
    // for percentages.
    loan.annualRatePercent = static_cast<double>(between(0, 500'000)) / 10'000;
    loan.termYears = static_cast<int>(between(1, 50));
    loan.startDate = {static_cast<int>(between(1, 4000)), static_cast<int>(between(1, 12)),
                      static_cast<int>(between(1, 28))};
    loan.taxRatePercent = static_cast<double>(between(0, 500'000)) / 10'000;
    loan.pmiRatePercent = static_cast<double>(between(0, 30'000)) / 10'000;
    // Multiplying by a draw of 0 or 1 leaves about half of the loans with no monthly extra at all.
    loan.extras.monthly = between(0, 1) * between(0, 50'000'000);
    loan.extras.yearly = between(0, 500'000'000);
    loan.extras.yearlyMonth = static_cast<int>(between(0, 12));
    // From none to four one-time payments, each within ten years of the start year.
    for (std::int64_t i = between(0, 4); i > 0; --i)
        loan.extras.oneTime.push_back({loan.startDate.year + static_cast<int>(between(0, 10)),
                                       static_cast<int>(between(1, 12)), between(0, 100'000'000)});
    // The home value is either 0 or at least the amount.
    loan.extras.homeValue = between(0, 1) * (loan.amount + between(0, 10'000'000'000));
    loan.extras.pmiEnds = between(0, 1) ? PmiTermination::Automatic : PmiTermination::BorrowerRequested;
    // Points are held in thousandths of a percent: 5,000 is 5 %, as 1250 is written "1.25" in the
    // layout test.
    loan.costs.points = static_cast<std::int32_t>(between(0, 5'000));
    // Lender fees are at most a quarter of the amount.
    loan.costs.lenderFees = between(0, loan.amount / 4);
    loan.costs.otherCosts = between(0, 100'000'000);
    // Rate change years start one year before the start year, so changes dated before the loan are
    // also round-tripped.
    for (std::int64_t i = between(0, 3); i > 0; --i)
        loan.rateChanges.push_back({loan.startDate.year + static_cast<int>(between(-1, 50)),
                                    static_cast<int>(between(1, 12)),
                                    static_cast<double>(between(0, 500'000)) / 10'000});
    // About half of the loans get a preset. The assumed rate may be negative because the reader
    // accepts -50 to 50 for it, and months between adjustments run up to 600 as its message
    // allows.
    if (between(0, 1)) {
        AdjustableRate& arm = loan.adjustableRate.emplace();
        arm.fixedYears = static_cast<int>(between(1, 50));
        arm.adjustEveryMonths = static_cast<int>(between(1, 600));
        arm.assumedRatePercent = static_cast<double>(between(-500'000, 500'000)) / 10'000;
        arm.firstCapPercent = static_cast<double>(between(0, 500'000)) / 10'000;
        arm.periodicCapPercent = static_cast<double>(between(0, 500'000)) / 10'000;
        arm.lifetimeCapPercent = static_cast<double>(between(0, 500'000)) / 10'000;
        arm.worstCase = between(0, 1) != 0;
    }
    return document;
}

TEST(LoanFile, RandomLoansReadBackWithTheSameInputsAndFigures)
{
    test::TempFolder folder;
    // A fixed seed gives the same 60 loans on every run, so a failure can be reproduced.
    std::mt19937_64 random(26);
    for (int i = 0; i < 60; ++i) {
        const LoanDocument saved = RandomLoan(random);
        const std::string path = folder.File("loan" + std::to_string(i) + ".fendrel");
        WriteLoanFile(saved, path);
        const LoanDocument opened = ReadLoanFile(path);
        // ASSERT stops the iteration before figures are compared for a loan that did not read
        // back; the file text is printed to show what was written.
        ASSERT_EQ(opened, saved) << ReadAll(path);
        EXPECT_EQ(Figures(opened.loan), Figures(saved.loan)) << ReadAll(path);
        // Writing what was read gives back the saved bytes, so the text depends only on the
        // document's values.
        EXPECT_EQ(LoanFileText(opened), ReadAll(path));
    }
}

// Declared here because the preset test below uses the single-key form before its definition
// further down.
std::string With(const std::string& key, const std::string& value);

// Sorted keys, two-space indent, amounts with at least two decimals, a final newline.
TEST(LoanFile, WritesSortedKeysWithTwoSpaceIndent)
{
    // An empty notes field and no rate changes or preset: none of those keys appears in the
    // expected text.
    LoanDocument document;
    document.name = "Offer B";
    // inputs::Defaults supplies what the test leaves alone; as the expected text shows, an amount
    // of 250000 over 30 years, 1.25 % tax, 0.5 % PMI ending automatically.
    document.loan = inputs::Defaults({2027, 3, 15});
    document.loan.annualRatePercent = 6.125;
    // 1,000,000 ten-thousandths is written "100.00".
    document.loan.extras.monthly = 1'000'000;
    document.loan.extras.oneTime.push_back({2028, 6, 50'000'000});
    document.loan.extras.homeValue = 3'000'000'000;
    // 1250 thousandths of a percent is written "1.25".
    document.loan.costs.points = 1250;
    // 15,001,234 ten-thousandths is written "1500.1234": all four decimals are kept, while whole
    // amounts are padded to two, as "0.00".
    document.loan.costs.lenderFees = 15'001'234;
    // Percentages are written without padding ("6.125", "0.5") unlike amounts, and the version is
    // 1 because the loan has no preset.
    EXPECT_EQ(LoanFileText(document), R"({
  "amount": "250000.00",
  "costs": {
    "lender_fees": "1500.1234",
    "other_costs": "0.00",
    "points": "1.25"
  },
  "extra": {
    "monthly": "100.00",
    "one_time": [
      {
        "amount": "5000.00",
        "month": "2028-06"
      }
    ],
    "yearly": "0.00"
  },
  "format": "fendrel-loan",
  "home_value": "300000.00",
  "name": "Offer B",
  "pmi_ends": "auto",
  "pmi_percent": "0.5",
  "property_tax_percent": "1.25",
  "rate": "6.125",
  "start": "2027-03-15",
  "term_years": 30,
  "version": 1
}
)");
}

// The rate changes in their order (two for one month stay two: the later wins when the
// schedule is made) and the preset's settings, the assumed rate kept in the worst case too.
TEST(LoanFile, KeepsTheRateChangesAndTheAdjustableRatePreset)
{
    LoanDocument document;
    document.loan = inputs::Defaults({2027, 3, 15});
    // Two changes for April 2033 and one dated before the start, all kept as given and in this
    // order.
    document.loan.rateChanges = {{2032, 4, 7.125}, {2033, 4, 8}, {2033, 4, 7.5}, {2026, 1, 0}};
    // In order: fixed years, months between adjustments, assumed rate, first, periodic and
    // lifetime caps, worst case; the expected text below reads them back by key.
    document.loan.adjustableRate = AdjustableRate {5, 6, -0.25, 2, 1.5, 5.0001, true};
    const std::string text = LoanFileText(document);
    // Found as a substring of the whole text, so only these lines and their indentation are
    // pinned. "8" and "0" show rates written with no added decimals.
    EXPECT_NE(text.find(R"(  "rate_changes": [
    {
      "month": "2032-04",
      "rate": "7.125"
    },
    {
      "month": "2033-04",
      "rate": "8"
    },
    {
      "month": "2033-04",
      "rate": "7.5"
    },
    {
      "month": "2026-01",
      "rate": "0"
    }
  ],
)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"(  "adjustable_rate": {
    "adjust_every_months": 6,
    "assumed_rate": "-0.25",
    "first_cap": "2",
    "fixed_years": 5,
    "lifetime_cap": "5.0001",
    "periodic_cap": "1.5",
    "worst_case": true
  },
)"),
              std::string::npos)
        << text;
    // The round trip gives back all four changes, the duplicate month included, and the preset
    // unchanged.
    EXPECT_EQ(ParseLoanFileText(text, "x.fendrel"), document);

    // Without either, neither key is written.
    document.loan.rateChanges.clear();
    document.loan.adjustableRate.reset();
    // Searched in the whole text, so neither key appears anywhere, nested or not.
    EXPECT_EQ(LoanFileText(document).find("adjustable"), std::string::npos);
    EXPECT_EQ(LoanFileText(document).find("rate_changes"), std::string::npos);

    // A preset that is not the worst case needs its assumed rate; in the worst case it may
    // be left out.
    const std::string worst = With("adjustable_rate",
                                   R"({"fixed_years": 7, "adjust_every_months": 12, "worst_case": true,
                                       "first_cap": "5", "periodic_cap": "2", "lifetime_cap": "5"})");
    // The left-out assumed rate reads as 0.
    EXPECT_EQ(ParseLoanFileText(worst, "x.fendrel").loan.adjustableRate,
              (AdjustableRate {7, 12, 0, 5, 2, 5, true}));
}

TEST(LoanFile, AHandWrittenFileInAnotherOrderOpensTheSame)
{
    test::TempFolder folder;
    // A file name with a space in it.
    const std::string path = folder.File("by hand.fendrel");
    // Keys in no order, a start with no day, numbers with fewer or more decimals than written, and
    // an unknown key with a null value, which is accepted and ignored.
    WriteText(path,
              "{\"version\": 1, \"format\": \"fendrel-loan\",\n"
              " \"term_years\": 15, \"start\": \"2027-03\", \"rate\": \"6.0\", \"amount\": \"180000\",\n"
              " \"costs\": {\"other_costs\": \"2500\", \"points\": \"0.125\"},\n"
              " \"pmi_ends\": \"request\", \"home_value\": \"200000.5\",\n"
              " \"extra\": {\"yearly_month\": 12, \"yearly\": \"1200\",\n"
              "   \"one_time\": [{\"month\": \"2030-01\", \"amount\": \"7500.25\"}]},\n"
              " \"pmi_percent\": \"0.55\", \"property_tax_percent\": \"0\",\n"
              " \"rate_changes\": [{\"month\": \"2032-03\", \"rate\": \"7\"}], \"comment\": null}");
    LoanDocument expected;
    LoanParameters& loan = expected.loan;
    // "180000" reads as 1,800,000,000 ten-thousandths; likewise "200000.5" and "7500.25" below
    // become 2,000,005,000 and 75,002,500.
    loan.amount = 1'800'000'000;
    loan.annualRatePercent = 6;
    loan.termYears = 15;
    // A start given as "2027-03" reads as the first of the month.
    loan.startDate = {2027, 3, 1};
    loan.taxRatePercent = 0;
    loan.pmiRatePercent = 0.55;
    loan.extras.yearly = 12'000'000;
    loan.extras.yearlyMonth = 12;
    loan.extras.oneTime = {{2030, 1, 75'002'500}};
    loan.extras.homeValue = 2'000'005'000;
    loan.extras.pmiEnds = PmiTermination::BorrowerRequested;
    // "0.125" reads as 125 thousandths of a percent.
    loan.costs.points = 125;
    loan.costs.otherCosts = 25'000'000;
    loan.rateChanges = {{2032, 3, 7}};
    // Every key the file leaves out, such as name, notes and lender fees, must take the value a
    // fresh LoanDocument has.
    EXPECT_EQ(ReadLoanFile(path), expected);
}

// One row of the refusal table: a label, the text given to the reader, and the message expected
// after the prefix.
struct BadText {
    const char* name;
    std::string text;
    std::string message; // after `Cannot open the loan file "x.fendrel": `
};

// A loan file with keys' values replaced (the values given as JSON text; empty: left out).
std::string With(const std::map<std::string, std::string>& values)
{
    std::map<std::string, std::string> keys {{"format", "\"fendrel-loan\""},
                                             {"version", "1"},
                                             {"amount", "\"250000\""},
                                             {"rate", "\"6.5\""},
                                             {"start", "\"2027-03\""},
                                             {"term_years", "30"},
                                             {"property_tax_percent", "\"1.25\""},
                                             {"pmi_percent", "\"0.5\""}};
    // A given value replaces the base's; an empty value removes the key, as in NoFormat and
    // NoAmount.
    for (const auto& [key, value] : values)
        keys[key] = value;
    std::string text = "{";
    for (const auto& [name, json] : keys)
        if (!json.empty())
            text += (text.size() > 1 ? ",\n\"" : "\"") + name + "\": " + json;
    return text + "}\n";
}

// The single-key form used by most table rows.
std::string With(const std::string& key, const std::string& value) { return With({{key, value}}); }

// The message shared by every amount key, read or written.
const std::string kAmount = "must be an amount from 0 to 922337203685477.5807 with at most 4 decimals, as a "
                            "text such as \"250000.00\"";
const std::string kPercent =
    "must be a percentage from 0 to 50 with at most 4 decimals, as a text such as \"6.125\"";

// Runs the one test below once for each row of the table.
class LoanFileBadText : public testing::TestWithParam<BadText> { };

TEST_P(LoanFileBadText, IsRefusedNamingTheFileAndTheKey)
{
    try {
        // The file name is used only in the message; nothing is read from disk.
        ParseLoanFileText(GetParam().text, "x.fendrel");
        // Reached only if the text was accepted.
        FAIL() << "read";
    } catch (const fendrel::Error& e) {
        // Every refusal starts with the file's name, whatever the fault.
        EXPECT_EQ(e.what(), "Cannot open the loan file \"x.fendrel\": " + GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoanFileBadText,
    testing::Values(
        BadText {"Empty", "", "it is not valid JSON (line 1, column 1)"},
        BadText {"NotJson", "amount = 5\n", "it is not valid JSON (line 1, column 1)"},
        BadText {"Truncated", With("rate", "\"6.5\"").substr(0, 40),
                 "it is not valid JSON (line 2, column 20)"},
        // Columns count characters, not bytes.
        BadText {"SyntaxAfterMultibyte", "{\"name\": \"\u00e9\u00e9\", \"x\": tru }",
                 "it is not valid JSON (line 1, column 24)"},
        BadText {"NotUtf8", "{\"name\": \"\xff\"}", "it is not valid JSON (line 1, column 11)"},
        BadText {"NumberTooLarge", "{\"version\": 1,\n \"rate\": 1e999}",
                 "it is not valid JSON (line 2, column 14)"},
        BadText {"AList", "[1, 2]", "it is not a Fendrel loan file"},
        BadText {"OtherFormat", With("format", "\"fendrel-settings\""), "it is not a Fendrel loan file"},
        BadText {"NoFormat", With("format", ""), "it is not a Fendrel loan file"},
        BadText {"NoVersion", With("version", ""), "\"version\" is missing"},
        BadText {"VersionZero", With("version", "0"), "\"version\" must be a whole number from 1, such as 1"},
        BadText {"VersionText", With("version", "\"1\""),
                 "\"version\" must be a whole number from 1, such as 1"},
        BadText {"VersionFraction", With("version", "1.5"),
                 "\"version\" must be a whole number from 1, such as 1"},
        BadText {"NoAmount", With("amount", ""), "\"amount\" is missing"},
        BadText {"AmountAsNumber", With("amount", "250000"), "\"amount\" " + kAmount},
        BadText {"AmountExponent", With("amount", "\"1e3\""), "\"amount\" " + kAmount},
        BadText {"AmountNegative", With("amount", "\"-5\""), "\"amount\" " + kAmount},
        BadText {"AmountFiveDecimals", With("amount", "\"1.00001\""), "\"amount\" " + kAmount},
        BadText {"AmountTooLarge", With("amount", "\"922337203685477.5808\""), "\"amount\" " + kAmount},
        BadText {"AmountSpace", With("amount", "\" 5\""), "\"amount\" " + kAmount},
        BadText {"AmountLonePoint", With("amount", "\".\""), "\"amount\" " + kAmount},
        BadText {"RateSevenDecimals", With("rate", "\"6.1234567\""), "\"rate\" " + kPercent},
        BadText {"RateAsNumber", With("rate", "6.5"), "\"rate\" " + kPercent},
        BadText {"RateAboveFifty", With("rate", "\"50.0001\""), "\"rate\" " + kPercent},
        BadText {"TaxExponent", With("property_tax_percent", "\"1e3\""),
                 "\"property_tax_percent\" " + kPercent},
        BadText {"PmiNull", With("pmi_percent", "null"), "\"pmi_percent\" " + kPercent},
        BadText {"TermText", With("term_years", "\"30\""),
                 "\"term_years\" must be a whole number of years from 1 to 50, such as 30"},
        BadText {"TermTooLong", With("term_years", "51"),
                 "\"term_years\" must be a whole number of years from 1 to 50, such as 30"},
        BadText {"StartAfterLimit", With("start", "\"4637-11-26\""),
                 "\"start\" must be a date \"YYYY-MM-DD\" from \"0001-01-01\" to \"4637-11-25\""},
        BadText {"StartNoDay31", With("start", "\"2027-02-30\""),
                 "\"start\" must be a date \"YYYY-MM-DD\" from \"0001-01-01\" to \"4637-11-25\""},
        BadText {"NameNumber", With("name", "5"), "\"name\" must be a text"},
        BadText {"PmiEndsOther", With("pmi_ends", "\"never\""),
                 "\"pmi_ends\" must be \"auto\" or \"request\""},
        BadText {"ExtraList", With("extra", "[]"), "\"extra\" must be an object"},
        BadText {"YearlyMonth13", With("extra", "{\"yearly_month\": 13}"),
                 "\"extra.yearly_month\" must be a month from 1 to 12"},
        BadText {"OneTimeMonth",
                 With("extra",
                      "{\"one_time\": [{\"month\": \"2027-06\", \"amount\": \"1\"}, "
                      "{\"month\": \"2027-13\", \"amount\": \"1\"}]}"),
                 "\"extra.one_time[1].month\" must be a month \"YYYY-MM\" from \"0001-01\" to \"9999-12\""},
        BadText {"OneTimeNoAmount", With("extra", "{\"one_time\": [{\"month\": \"2027-06\"}]}"),
                 "\"extra.one_time[0].amount\" is missing"},
        BadText {"OneTimeNotAList", With("extra", "{\"one_time\": {}}"),
                 "\"extra.one_time\" must be a list of payments"},
        BadText {"HomeValueNumber", With("home_value", "300000"), "\"home_value\" " + kAmount},
        BadText {"PointsAbove100", With("costs", "{\"points\": \"100.001\"}"),
                 "\"costs.points\" must be a percentage of the amount from 0 to 100 with at most 3 decimals, "
                 "as a text such as \"1.25\""},
        BadText {"FeesExponent", With("costs", "{\"lender_fees\": \"1E3\"}"),
                 "\"costs.lender_fees\" " + kAmount},
        BadText {"RateChangesObject", With("rate_changes", "{}"),
                 "\"rate_changes\" must be a list of rate changes"},
        BadText {"RateChangeNumber", With("rate_changes", "[7]"),
                 "\"rate_changes[0]\" must be an object with \"month\" and \"rate\""},
        BadText {
            "RateChangeMonth13",
            With("rate_changes", R"([{"month": "2030-01", "rate": "7"}, {"month": "2030-13", "rate": "7"}])"),
            "\"rate_changes[1].month\" must be a month \"YYYY-MM\" from \"0001-01\" to \"9999-12\""},
        BadText {"RateChangeNoRate", With("rate_changes", R"([{"month": "2030-01"}])"),
                 "\"rate_changes[0].rate\" is missing"},
        BadText {"RateChangeAboveFifty", With("rate_changes", R"([{"month": "2030-01", "rate": "50.5"}])"),
                 "\"rate_changes[0].rate\" " + kPercent},
        BadText {"RateChangeNegative", With("rate_changes", R"([{"month": "2030-01", "rate": "-1"}])"),
                 "\"rate_changes[0].rate\" " + kPercent},
        BadText {"PresetList", With("adjustable_rate", "[]"), "\"adjustable_rate\" must be an object"},
        BadText {"PresetNoFixedYears",
                 With("adjustable_rate", R"({"adjust_every_months": 12, "assumed_rate": "7",
                      "first_cap": "2", "periodic_cap": "2", "lifetime_cap": "5"})"),
                 "\"adjustable_rate.fixed_years\" is missing"},
        BadText {
            "PresetFixedYears51",
            With("adjustable_rate", R"({"fixed_years": 51, "adjust_every_months": 12, "assumed_rate": "7",
                      "first_cap": "2", "periodic_cap": "2", "lifetime_cap": "5"})"),
            "\"adjustable_rate.fixed_years\" must be a whole number of years from 1 to 50, such as 5"},
        BadText {"PresetEveryZeroMonths",
                 With("adjustable_rate", R"({"fixed_years": 5, "adjust_every_months": 0, "assumed_rate": "7",
                      "first_cap": "2", "periodic_cap": "2", "lifetime_cap": "5"})"),
                 "\"adjustable_rate.adjust_every_months\" must be a whole number of months from 1 to 600, "
                 "such as 12"},
        BadText {"PresetNoAssumedRate",
                 With("adjustable_rate", R"({"fixed_years": 5, "adjust_every_months": 12,
                      "first_cap": "2", "periodic_cap": "2", "lifetime_cap": "5"})"),
                 "\"adjustable_rate.assumed_rate\" is missing"},
        BadText {
            "PresetAssumedBelowMinusFifty",
            With("adjustable_rate", R"({"fixed_years": 5, "adjust_every_months": 12, "assumed_rate": "-50.01",
                      "first_cap": "2", "periodic_cap": "2", "lifetime_cap": "5"})"),
            "\"adjustable_rate.assumed_rate\" must be a percentage from -50 to 50 with at most 4 "
            "decimals, as a text such as \"7.5\""},
        BadText {"PresetWorstCaseText",
                 With("adjustable_rate", R"({"fixed_years": 5, "adjust_every_months": 12, "worst_case": "yes",
                      "first_cap": "2", "periodic_cap": "2", "lifetime_cap": "5"})"),
                 "\"adjustable_rate.worst_case\" must be true or false"},
        BadText {"PresetLifetimeCapNumber",
                 With("adjustable_rate", R"({"fixed_years": 5, "adjust_every_months": 12, "assumed_rate": "7",
                      "first_cap": "2", "periodic_cap": "2", "lifetime_cap": 5})"),
                 "\"adjustable_rate.lifetime_cap\" " + kPercent},
        // A key given twice is ambiguous (readers differ on which counts): refused with the
        // place of its second use, in whatever object it is.
        BadText {"RepeatedKey",
                 "{\"format\": \"fendrel-loan\",\n  \"amount\": \"100000\", \"amount\": \"900000\"}",
                 "the key \"amount\" is given twice (line 2, column 23)"},
        BadText {"RepeatedNestedKey", With("costs", "{\"points\": \"1\",\n\"points\": \"2\"}"),
                 "the key \"points\" is given twice (line 3, column 1)"},
        BadText {"RepeatedKeyWithEscapedQuote", R"({"a\"b": 1, "a\"b": 2})",
                 "the key \"a\"b\" is given twice (line 1, column 13)"},
        BadText {"RepeatedKeyEndingInBackslash", R"({"a\\": 1,   "a\\": 2})",
                 "the key \"a\\\" is given twice (line 1, column 14)"},
        BadText {"RepeatedEmptyKey", R"({"": 1, "": 2})", "the key \"\" is given twice (line 1, column 9)"},
        BadText {"RepeatedKeyInAList", R"({"x": [{"m": 1}, {"m": 1, "m": 2}]})",
                 "the key \"m\" is given twice (line 1, column 27)"},
        BadText {"TooDeep", With("future", std::string(40, '[') + std::string(40, ']')),
                 "its values nest more than 32 deep"},
        BadText {"MoreThanOneMiB", std::string(kLoanFileMaxBytes + 1, ' '), "it is larger than 1 MiB"}));

TEST(LoanFile, ANewerVersionSaysSo)
{
    try {
        // Version 3 is beyond the newest version this reader takes, 2, and gets its own message
        // instead of the range error.
        ParseLoanFileText(With("version", "3"), "x.fendrel");
        FAIL() << "read";
    } catch (const fendrel::Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "This loan was saved by a newer Fendrel: \"x.fendrel\" is version 3, this Fendrel reads "
                  "version 2");
    }
}

// The preset is the input: the file holds it and only the loan's own entries, as version 2;
// a loan without a preset stays version 1, which an earlier Fendrel reads the same.
TEST(LoanFile, WritesThePresetAndOnlyTheOwnEntries)
{
    LoanDocument document;
    document.loan = inputs::Defaults({2027, 3, 1});
    document.loan.rateChanges = {{2030, 1, 7}};
    // Only the own rate changes and no preset: the text stays version 1.
    EXPECT_NE(LoanFileText(document).find("\"version\": 1\n"), std::string::npos);
    // Adding a preset makes the text version 2.
    document.loan.adjustableRate = AdjustableRate {5, 12, 0, 2, 2, 5, true};
    const std::string text = LoanFileText(document);
    EXPECT_NE(text.find("\"version\": 2\n"), std::string::npos) << text;
    // The one own entry is written as it is, with nothing from the preset beside it.
    EXPECT_NE(text.find(R"(  "rate_changes": [
    {
      "month": "2030-01",
      "rate": "7"
    }
  ],
)"),
              std::string::npos)
        << text;
    // Preset and entry read back unchanged.
    EXPECT_EQ(ParseLoanFileText(text, "x.fendrel"), document);

    // In version 2 an entry equal to an adjustment is the user's own and stays.
    document.loan.rateChanges = {{2032, 4, 8.5}};
    // Had this been read as version 1, an entry matching the expansion would be dropped.
    EXPECT_EQ(ParseLoanFileText(LoanFileText(document), "x.fendrel"), document);
}

// A file written before the preset became an input (version 1): the preset's settings and
// the changes it filled in. 6.5 % from March 2027 for 30 years, 5/12 worst case 2/2/5: the
// preset expands to 8.5 % in Apr 2032, 10.5 % in Apr 2033, 11.5 % in Apr 2034.
TEST(LoanFile, AVersion1FileDropsTheStoredExpansion)
{
    // 5 fixed years, yearly adjustments from an assumed 6.5 %, worst case, caps 2/2/5.
    const std::string preset = R"({"fixed_years": 5, "adjust_every_months": 12, "assumed_rate": "6.5",
        "worst_case": true, "first_cap": "2", "periodic_cap": "2", "lifetime_cap": "5"})";
    const std::string expansion =
        R"({"month": "2032-04", "rate": "8.5"}, {"month": "2033-04", "rate": "10.5"},
        {"month": "2034-04", "rate": "11.5"})";
    // Keys laid over the base, and the entries that must stay. Entries equal to the expansion of
    // the file's own inputs are dropped one by one: in stepEditedByHand the edited 9 % stays and
    // the matching 10.5 % goes. At a rate of 3 % the expansion would be 5, 7 and 8 % instead, as
    // the last test shows, so in expandedBeforeTheRateChanged no entry matches and all stay.
    const struct {
        const char* name;
        std::map<std::string, std::string> keys;
        // Expected in file order.
        std::vector<RateChange> entries; // what stays as the loan's own
    } cases[] = {
        {"storedExpansion", {{"rate_changes", "[" + expansion + "]"}}, {}},
        {"ownEntryAdded",
         {{"rate_changes", R"([{"month": "2030-01", "rate": "7"}, )" + expansion + "]"}},
         {{2030, 1, 7}}},
        {"stepEditedByHand",
         {{"rate_changes", R"([{"month": "2032-04", "rate": "9"}, {"month": "2033-04", "rate": "10.5"}])"}},
         {{2032, 4, 9}}},
        {"stepRemovedByHand", {{"rate_changes", R"([{"month": "2033-04", "rate": "10.5"}])"}}, {}},
        // Expanded at 6.5 %, then the rate was edited: not the expansion of the file's own
        // inputs, so the entries are taken as the user's.
        {"expandedBeforeTheRateChanged",
         {{"rate", "\"3\""}, {"rate_changes", "[" + expansion + "]"}},
         {{2032, 4, 8.5}, {2033, 4, 10.5}, {2034, 4, 11.5}}},
        {"version2KeepsEveryEntry",
         {{"version", "2"}, {"rate_changes", "[" + expansion + "]"}},
         {{2032, 4, 8.5}, {2033, 4, 10.5}, {2034, 4, 11.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> keys = c.keys;
        // Every case has the same preset.
        keys["adjustable_rate"] = preset;
        const LoanDocument opened = ParseLoanFileText(With(keys), "x.fendrel");
        EXPECT_EQ(opened.loan.rateChanges, c.entries);
        // The preset itself reads back whole, its assumed rate included.
        EXPECT_EQ(opened.loan.adjustableRate, (AdjustableRate {5, 12, 6.5, 2, 2, 5, true}));
    }
    // Without a preset, nothing is anybody's expansion.
    EXPECT_EQ(ParseLoanFileText(With("rate_changes", "[" + expansion + "]"), "x.fendrel").loan.rateChanges,
              (std::vector<RateChange> {{2032, 4, 8.5}, {2033, 4, 10.5}, {2034, 4, 11.5}}));
}

// A loan saved with a preset, opened and then edited in its rate, start or term, has the
// figures of the same loan entered afresh: its adjustments follow the edit. So does one that
// today's program saved with the expansion beside the preset.
TEST(LoanFile, ALoanSavedBeforeAnEditHasTheFiguresOfTheEditedLoan)
{
    test::TempFolder folder;
    LoanDocument saved;
    saved.loan = inputs::Defaults({2027, 3, 1});
    // The preset's assumed rate is 0.
    saved.loan.adjustableRate = AdjustableRate {5, 12, 0, 2, 2, 5, true};
    const std::string path = folder.File("arm.fendrel");
    WriteLoanFile(saved, path);
    LoanDocument legacy = saved;
    // The rate changes this preset expands to, stored as the loan's own entries.
    legacy.loan.rateChanges = EffectiveRateChanges(saved.loan);
    const std::string legacyPath = folder.File("legacy.fendrel");
    std::string legacyText = LoanFileText(legacy);
    // 12 is the length of "\"version\": 2", so exactly that key is turned into version 1.
    legacyText.replace(legacyText.find("\"version\": 2"), 12, "\"version\": 1");
    WriteText(legacyPath, legacyText);

    // Captureless lambdas convert to the function pointers held here.
    const struct {
        const char* name;
        void (*edit)(LoanParameters&);
    } edits[] = {
        {"rate", [](LoanParameters& loan) { loan.annualRatePercent = 3; }},
        {"start",
         [](LoanParameters& loan) {
             loan.startDate = {2027, 6, 1};
         }},
        {"term", [](LoanParameters& loan) { loan.termYears = 7; }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        LoanParameters fresh = inputs::Defaults({2027, 3, 1});
        e.edit(fresh);
        // The same loan entered afresh: the edit and the preset, with no own entries.
        fresh.adjustableRate = saved.loan.adjustableRate;
        for (const std::string& file : {path, legacyPath}) {
            SCOPED_TRACE(file);
            LoanParameters opened = ReadLoanFile(file).loan;
            // Neither file yields own entries: the version 2 file holds none, and the version 1
            // file's stored expansion is dropped.
            EXPECT_TRUE(opened.rateChanges.empty());
            e.edit(opened);
            // Equal inputs and figures after the edit show the adjustments are computed from the
            // edited loan, not carried from the file.
            EXPECT_EQ(opened, fresh);
            EXPECT_EQ(Figures(opened), Figures(fresh));
        }
    }
    // The issue's case: at 3 % the first adjustment rises by the 2-point cap, to 5 %.
    LoanParameters atThree = ReadLoanFile(legacyPath).loan;
    atThree.annualRatePercent = 3;
    // At 3 % the first adjustment in April 2032 rises by the 2-point first cap to 5 %, the next by
    // the 2-point periodic cap to 7 %, and the last stops at 8 %, the 5-point lifetime cap above 3
    // %.
    EXPECT_EQ(EffectiveRateChanges(atThree),
              (std::vector<RateChange> {{2032, 4, 5}, {2033, 4, 7}, {2034, 4, 8}}));
}

// Returns the refusal's message, or "read" if the file was accepted, so one EXPECT_EQ reports
// either outcome.
std::string ReadError(const std::string& path)
{
    try {
        ReadLoanFile(path);
    } catch (const fendrel::Error& e) {
        return e.what();
    }
    return "read";
}

// The file system's faults, each named with the file; a FIFO without a writer does not block.
TEST(LoanFile, FilesThatAreNoLoanFilesAreRefused)
{
    test::TempFolder folder;
    const std::string fifo = folder.File("fifo.fendrel");
    // ASSERT because the check below needs the FIFO to exist.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadError(fifo), "Cannot open the loan file \"" + fifo + "\": it is not a regular file");
    EXPECT_EQ(ReadError(folder.path().string()),
              "Cannot open the loan file \"" + folder.path().string() + "\": it is a folder");
    const std::string missing = folder.File("missing.fendrel");
    // A missing file's message carries the system's text for the fault.
    EXPECT_EQ(ReadError(missing), "Cannot open the loan file \"" + missing + "\": No such file or directory");

    // Exactly 1 MiB is read (and found to be no JSON); one byte more is not read at all.
    const std::string big = folder.File("big.fendrel");
    // A base file with empty notes. Spaces go between the closing brace and the final newline, as
    // many as make the text exactly kLoanFileMaxBytes long.
    std::string text = With("notes", "\"\"");
    text.insert(text.size() - 1, kLoanFileMaxBytes - text.size(), ' ');
    WriteText(big, text);
    // 2,500,000,000 ten-thousandths is the base's "250000": a file of exactly the limit is read.
    EXPECT_EQ(ReadLoanFile(big).loan.amount, 2'500'000'000);
    // One space more than the limit.
    WriteText(big, text + " ");
    EXPECT_EQ(ReadError(big), "Cannot open the loan file \"" + big + "\": it is larger than 1 MiB");
}

// A value the file cannot keep exactly is refused before anything is written.
TEST(LoanFile, WritingRefusesWhatWouldNotReadBackAndKeepsTheEarlierFile)
{
    test::TempFolder folder;
    const std::string path = folder.File("offer.fendrel");
    // Not a loan file; it is only compared as bytes after each refusal.
    WriteText(path, "earlier");
    struct Case {
        const char* name;
        void (*change)(LoanParameters&);
        std::string message;
    };
    // The same key paths and range texts as the reader's messages, with a prefix for saving.
    const Case cases[] = {
        {"RateFiveDecimals", [](LoanParameters& p) { p.annualRatePercent = 6.12345; },
         "The loan cannot be saved: \"rate\" " + kPercent},
        {"TaxAboveFifty", [](LoanParameters& p) { p.taxRatePercent = 51; },
         "The loan cannot be saved: \"property_tax_percent\" " + kPercent},
        {"NegativeExtra", [](LoanParameters& p) { p.extras.monthly = -1; },
         "The loan cannot be saved: \"extra.monthly\" " + kAmount},
        {"TermZero", [](LoanParameters& p) { p.termYears = 0; },
         "The loan cannot be saved: \"term_years\" must be a whole number of years from 1 to 50, such as 30"},
        {"RateChangeFiveDecimals",
         [](LoanParameters& p) {
             p.rateChanges = {{2030, 1, 7}, {2031, 1, 7.00001}};
         },
         "The loan cannot be saved: \"rate_changes[1].rate\" " + kPercent},
        {"RateChangeYearZero",
         [](LoanParameters& p) {
             p.rateChanges = {{0, 1, 7}};
         },
         "The loan cannot be saved: \"rate_changes[0].month\" must be a month \"YYYY-MM\" from \"0001-01\" "
         "to "
         "\"9999-12\""},
    };
    for (const Case& c : cases) {
        // Fields in order: name, notes, loan.
        LoanDocument document {"Offer", "", inputs::Defaults({2027, 1, 1})};
        c.change(document.loan);
        try {
            WriteLoanFile(document, path);
            ADD_FAILURE() << c.name << ": written";
        } catch (const fendrel::Error& e) {
            EXPECT_EQ(e.what(), c.message) << c.name;
        }
        // The earlier bytes remain after every refusal, so checking comes before anything is
        // written.
        EXPECT_EQ(ReadAll(path), "earlier") << c.name;
    }
    LoanDocument preset {"Offer", "", inputs::Defaults({2027, 1, 1})};
    // A default preset with only the lifetime cap out of range; the message names it by its nested
    // path.
    preset.loan.adjustableRate.emplace().lifetimeCapPercent = 51;
    try {
        WriteLoanFile(preset, path);
        ADD_FAILURE() << "preset written";
    } catch (const fendrel::Error& e) {
        EXPECT_EQ(e.what(), "The loan cannot be saved: \"adjustable_rate.lifetime_cap\" " + kPercent);
    }
    EXPECT_EQ(ReadAll(path), "earlier");
}

// What the writer writes, the reader reads. A loan whose indented file would pass the
// reader's limit has its lists one entry per line (the window's Save and --save both write
// through WriteLoanFile); one too large even so is refused before the file is touched.
TEST(LoanFile, ALargeLoanIsWrittenCompactlyOrRefused)
{
    test::TempFolder folder;
    const std::string path = folder.File("many.fendrel");
    LoanDocument document {"Many", "", inputs::Defaults({2027, 1, 1})};
    // Year 2027 + (i / 12) % 40, month i % 12 + 1, amount 1.0000 + i / 10,000. The last entry, i =
    // 19,999, gives 19,999 / 12 = 1666, 1666 % 40 = 26 and 19,999 % 12 = 7: August 2053, checked
    // below.
    for (int i = 0; i < 20'000; ++i)
        document.loan.extras.oneTime.push_back({2027 + i / 12 % 40, i % 12 + 1, 10'000 + i});
    // Written although the indented form would be over the limit.
    WriteLoanFile(document, path);
    const std::string text = ReadAll(path);
    EXPECT_LE(text.size(), kLoanFileMaxBytes);
    EXPECT_EQ(ReadLoanFile(path), document);
    // rfind from 0 is a prefix test: the top level stays indented.
    EXPECT_EQ(text.rfind("{\n  \"amount\": \"250000.00\",\n  \"extra\": {\n", 0), 0u) << text.substr(0, 200);
    // Each payment is one line with no spaces inside, while the list keeps its indentation.
    EXPECT_NE(text.find("\n    \"one_time\": [\n      {\"amount\":\"1.00\",\"month\":\"2027-01\"},\n"
                        "      {\"amount\":\"1.0001\",\"month\":\"2027-02\"},\n"),
              std::string::npos)
        << text.substr(0, 300);
    EXPECT_NE(text.find("\"month\":\"2053-08\"}\n    ],\n    \"yearly\": \"0.00\"\n  },\n"),
              std::string::npos);

    struct Case {
        const char* name;
        void (*grow)(LoanDocument&);
    };
    // Each grown copy is too large even when written compactly.
    const Case cases[] = {
        {"ManyPayments",
         [](LoanDocument& d) {
             for (int i = 0; i < 10'000; ++i)
                 d.loan.extras.oneTime.push_back({2030, 1, 10'000});
         }},
        {"ManyRateChanges",
         [](LoanDocument& d) {
             for (int i = 0; i < 25'000; ++i)
                 d.loan.rateChanges.push_back({2030, 1, 7.125});
         }},
        {"LongNotes", [](LoanDocument& d) { d.notes.assign(kLoanFileMaxBytes, 'n'); }},
    };
    for (const Case& c : cases) {
        LoanDocument larger = document;
        c.grow(larger);
        try {
            WriteLoanFile(larger, path);
            ADD_FAILURE() << c.name << ": written";
        } catch (const fendrel::Error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "The loan cannot be saved: its file would be larger than 1 MiB, the most Fendrel opens "
                      "(fewer one-time payments, rate changes or a shorter note make it smaller)")
                << c.name;
        }
        // The file still holds the compact text from the first write.
        EXPECT_EQ(ReadAll(path), text) << c.name;
    }
}

// As the settings file: a link is written through and stays a link.
TEST(LoanFile, WritingThroughALinkKeepsTheLink)
{
    test::TempFolder folder;
    const std::string target = folder.File("kept.fendrel");
    const std::string link = folder.File("link.fendrel");
    WriteText(target, "earlier");
    // A relative target, resolved against the link's folder.
    fs::create_symlink("kept.fendrel", link);
    const LoanDocument document {"Linked", "notes", inputs::Defaults({2027, 1, 1})};
    WriteLoanFile(document, link);
    // Saving left the link a link.
    EXPECT_TRUE(fs::is_symlink(link));
    // The document went into the file the link names.
    EXPECT_EQ(ReadLoanFile(target), document);
}

} // namespace
