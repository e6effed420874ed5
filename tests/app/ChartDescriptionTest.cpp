#include "ChartDescription.h"
#include "GridTestSupport.h"
#include "LocaleSettings.h"
#include "PieMark.h"
#include "TempFolder.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

namespace fendrel {
namespace {

using test::Loan;
using test::ViewModelOf;

RegionalSettings SettingsOf(const char* locale)
{
    return RegionalSettingsFromLocale(QLocale(QString::fromLatin1(locale)));
}

// The balance from the start month to the last row's, where the two drawn lines end, and with
// extra payments where the dashed line ends; in each locale's money, months and digits.
TEST(RepaymentChartDescription, BalanceFromFirstToLastWithTheTotals)
{
    struct Case {
        const char* name;
        Loan loan;
        std::string text;
    };
    const Case cases[] = {
        {"defaults",
         {},
         "Balance from $250,000.00 in Jan 2006 to $0.00 in Jan 2036; total interest $318,861.22; "
         "total principal $250,000.00"},
        {"one year",
         {.termYears = 1},
         "Balance from $250,000.00 in Jan 2006 to $0.00 in Jan 2007; total interest $8,889.25; "
         "total principal $250,000.00"},
        {"nothing borrowed",
         {.amount = 0},
         "Balance from $0.00 in Jan 2006 to $0.00 in Jan 2036; total interest $0.00; total principal $0.00"},
        {"de_DE",
         {.settings = SettingsOf("de_DE")},
         "Balance from 250.000,00\u00a0€ in Jan. 2006 to 0,00\u00a0€ in Jan. 2036; total interest "
         "318.861,22\u00a0€; total principal 250.000,00\u00a0€"},
        {"ar_EG",
         {.settings = SettingsOf("ar_EG")},
         "Balance from ٢٥٠٬٠٠٠٫٠٠\u00a0ج.م.\u200f in يناير ٢٠٠٦ to ٠٫٠٠\u00a0ج.م.\u200f in يناير ٢٠٣٦; "
         "total interest ٣١٨٬٨٦١٫٢٢\u00a0ج.م.\u200f; total principal ٢٥٠٬٠٠٠٫٠٠\u00a0ج.م.\u200f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RepaymentChartDescription(*ViewModelOf(c.loan)), c.text);
    }
}

// Extra payments end the balance early; the dashed line of the plain loan's interest ends
// where the term does. The figures are the ones the summary shows.
TEST(RepaymentChartDescription, ExtraPaymentsEndEarlyBesideTheDashedLine)
{
    LoanParameters parameters = ViewModelOf({})->parameters();
    parameters.extras.monthly = 5'000'000; // 500 a month
    const LoanViewModel model(parameters, RegionalSettings {});
    const std::string text = RepaymentChartDescription(model);
    EXPECT_EQ(text,
              "Balance from $250,000.00 in Jan 2006 to $0.00 in Apr 2022; total interest $155,345.27; "
              "total principal $250,000.00; interest without extra payments $318,861.22");
    EXPECT_NE(text.find(" in " + model.summary()[1].text + ";"), std::string::npos) << "the pay-off date";
    EXPECT_NE(text.find("total interest " + model.summary()[3].text + ";"), std::string::npos);
}

// With rate changes the description ends with the payment line: how often it moves, from
// the first payment to the highest; a change that keeps the rate keeps the payment.
TEST(RepaymentChartDescription, PaymentStepsWhileRatesChange)
{
    struct Case {
        const char* name;
        std::vector<RateChange> changes;
        std::string end;
    };
    const Case cases[] = {
        {"none", {}, "total principal $250,000.00"},
        {"same rate", {{2011, 2, 6.5}}, "; the principal and interest payment stays $1,580.17"},
        {"once",
         {{2011, 2, 8}},
         "; the principal and interest payment changes once, from $1,580.17 to $1,806.26 at most"},
        {"down again",
         {{2011, 2, 8}, {2016, 2, 8}, {2026, 2, 5}},
         "; the principal and interest payment changes 2 times, from $1,580.17 to $1,806.26 at most"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanParameters parameters = ViewModelOf({})->parameters();
        parameters.rateChanges = c.changes;
        const std::string text = RepaymentChartDescription(LoanViewModel(parameters, RegionalSettings {}));
        EXPECT_TRUE(text.ends_with(c.end)) << text;
    }
}

// Each slice with its amount and the share its mark shows; a pie of nothing says so.
TEST(SummaryPieDescription, EachSliceWithItsAmountAndShare)
{
    struct Case {
        const char* name;
        std::vector<PieSliceFigure> slices;
        RegionalSettings settings;
        std::string text;
    };
    const std::vector<PieSliceFigure> defaults {
        {"Principal", 250000}, {"Interest", 318861.22}, {"Tax", 93750}, {"PMI", 37500}};
    const Case cases[] = {
        {"defaults",
         defaults,
         {},
         "Principal $250,000.00, 35.71%; Interest $318,861.22, 45.54%; Tax $93,750.00, 13.39%; "
         "PMI $37,500.00, 5.36%"},
        {"no tax, no PMI",
         {{"Principal", 250000}, {"Interest", 318861.22}, {"Tax", 0}, {"PMI", 0}},
         {},
         "Principal $250,000.00, 43.95%; Interest $318,861.22, 56.05%; Tax $0.00, 0%; PMI $0.00, 0%"},
        {"with an extra slice",
         {{"Principal", 200000}, {"Interest", 100000}, {"Tax", 0}, {"PMI", 0}, {"Extra", 50000}},
         {},
         "Principal $200,000.00, 57.14%; Interest $100,000.00, 28.57%; Tax $0.00, 0%; PMI $0.00, 0%; "
         "Extra $50,000.00, 14.29%"},
        {"nothing borrowed",
         {{"Principal", 0}, {"Interest", 0}, {"Tax", 0}, {"PMI", 0}},
         {},
         "Nothing to show"},
        {"no slices", {}, {}, "Nothing to show"},
        {"ar_EG", defaults, SettingsOf("ar_EG"),
         "Principal ٢٥٠٬٠٠٠٫٠٠\u00a0ج.م.\u200f, ٣٥٫٧١%; Interest ٣١٨٬٨٦١٫٢٢\u00a0ج.م.\u200f, ٤٥٫٥٤%; "
         "Tax ٩٣٬٧٥٠٫٠٠\u00a0ج.م.\u200f, ١٣٫٣٩%; PMI ٣٧٬٥٠٠٫٠٠\u00a0ج.م.\u200f, ٥٫٣٦%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SummaryPieDescription(c.slices, c.settings), c.text);
    }
}

} // namespace
} // namespace fendrel

namespace fendrel {
namespace {

// The C library's locale set, as QApplication sets it from the desktop's, for one scope; the
// locale is compiled from the system's sources into a folder of its own (LOCPATH), so the test
// needs none installed.
class CLocale {
public:
    explicit CLocale(const std::string& name)
    {
        const std::string target = folder_.File(name + ".UTF-8");
        const std::string command = "localedef -c -i " + name + " -f UTF-8 '" + target + "' >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(command.c_str()); // warnings give a status
        previousPath_ = std::getenv("LOCPATH") ? std::getenv("LOCPATH") : "";
        ::setenv("LOCPATH", folder_.path().c_str(), 1);
        previous_ = std::setlocale(LC_ALL, nullptr);
        set_ = std::setlocale(LC_ALL, (name + ".UTF-8").c_str()) != nullptr;
    }
    ~CLocale()
    {
        std::setlocale(LC_ALL, previous_.c_str());
        if (previousPath_.empty())
            ::unsetenv("LOCPATH");
        else
            ::setenv("LOCPATH", previousPath_.c_str(), 1);
    }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

    bool set() const { return set_; }

private:
    test::TempFolder folder_;
    std::string previous_;
    std::string previousPath_;
    bool set_ = false;
};

// A German desktop heard "Costs 10.750,00 €, 1,%": the share was printed with the C library's
// decimal comma, which the trimming of zeros kept. Each locale's shares read the same whatever
// the C library's locale is.
TEST(SummaryPieDescription, SharesUnderTheDesktopsOwnCLocale)
{
    struct Case {
        const char* locale;
        const char* whole;      // 75 %
        const char* one;        // 1 %
        const char* fractional; // 35.708245 %
    };
    const Case cases[] = {
        {"en_US", "75%", "1%", "35.71%"},
        {"de_DE", "75%", "1%", "35,71%"},
        {"fr_FR", "75%", "1%", "35,71%"},
        {"ar_EG", "\u0667\u0665%", "\u0661%", "\u0663\u0665\u066b\u0667\u0661%"},
    };
    const std::vector<PieSliceFigure> slices {{"Principal", 750000}, {"Interest", 240000}, {"Costs", 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const CLocale cLocale(c.locale);
        if (!cLocale.set())
            GTEST_SKIP() << "localedef could not build " << c.locale;
        const RegionalSettings settings = SettingsOf(c.locale);
        const std::string text = SummaryPieDescription(slices, settings);
        EXPECT_TRUE(text.starts_with("Principal ")) << text;
        EXPECT_NE(text.find(", " + std::string(c.whole) + "; Interest"), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with(", " + std::string(c.one))) << text;
        EXPECT_EQ(FormatPieMark(35.708245, settings), c.fractional);
        EXPECT_EQ(FormatPieMark(0, settings), settings.digits[0] + "%");
    }
}

} // namespace
} // namespace fendrel
