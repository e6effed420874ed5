#include "AmountAxis.h"
#include "LocaleSettings.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace fendrel {
namespace {

// From a loan of nothing to sums far beyond any loan: the top covers the highest amount, the
// step is a whole number of units, and no two ticks read alike.
TEST(AmountAxisOf, RoundWholeStepsAndDistinctLabels)
{
    struct Case {
        const char* name;
        double highest;
        double step;
        double top;
    };
    const Case cases[] = {
        {"nothing", 0, 1, 4},
        {"oneCent", 0.01, 1, 4},
        {"oneUnit", 1, 1, 4},
        {"exactlyFour", 4, 1, 4},
        {"seven", 7, 2, 8},
        {"ten: 2.5 would fall between units", 10, 5, 20},
        {"hundred", 100, 25, 100},
        {"nearlyThousand", 999, 250, 1000},
        {"theDefaultsInterest", 318861.22, 100000, 400000},
        {"fourHundredThousand", 400000, 100000, 400000},
        {"trillion", 1e12, 2.5e11, 1e12},
        {"notANumber", std::nan(""), 1, 4},
        {"negative", -5, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AmountAxis axis = AmountAxisOf(c.highest, RegionalSettings {});
        EXPECT_EQ(axis.step, c.step);
        EXPECT_EQ(axis.top, c.top);
        if (c.highest > 0) {
            EXPECT_GE(axis.top, c.highest);
        }
        ASSERT_EQ(axis.labels.size(), std::size_t {AmountAxis::kTicks});
        EXPECT_EQ(std::set<std::string>(axis.labels.begin(), axis.labels.end()).size(), axis.labels.size());
    }
}

// The labels are money texts in whole units, as each locale writes money (Qt 6.4's CLDR v41).
TEST(AmountAxisOf, LabelsInTheRegionalMoneyFormat)
{
    struct Case {
        const char* locale;
        double highest;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"en_US", 318861.22, {"$0", "$100,000", "$200,000", "$300,000", "$400,000"}},
        {"en_US", 0, {"$0", "$1", "$2", "$3", "$4"}},
        {"de_DE", 999, {"0\u00a0€", "250\u00a0€", "500\u00a0€", "750\u00a0€", "1.000\u00a0€"}},
        {"hi_IN", 4e6, {"₹0", "₹10,00,000", "₹20,00,000", "₹30,00,000", "₹40,00,000"}},
        {"ar_EG",
         7,
         {"٠\u00a0ج.م.\u200f", "٢\u00a0ج.م.\u200f", "٤\u00a0ج.م.\u200f", "٦\u00a0ج.م.\u200f",
          "٨\u00a0ج.م.\u200f"}},
        {"fa_IR",
         100,
         {"\u200eریال\u00a0۰", "\u200eریال\u00a0۲۵", "\u200eریال\u00a0۵۰", "\u200eریال\u00a0۷۵",
          "\u200eریال\u00a0۱۰۰"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const RegionalSettings settings = RegionalSettingsFromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(AmountAxisOf(c.highest, settings).labels, c.labels);
    }
}

} // namespace
} // namespace fendrel
