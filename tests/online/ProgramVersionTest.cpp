#include "ProgramVersion.h"

#include "NamedCases.h"
#include "UpdateCheck.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>

namespace fendrel {
namespace {

using fendrel::test::PrintTo;

// A C++ global locale whose decimal separator is ",", restored when the guard ends.
class CommaLocale {
public:
    CommaLocale()
        : previous_(std::locale::global(std::locale(std::locale::classic(), new Comma)))
    { }
    ~CommaLocale() { std::locale::global(previous_); }

private:
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    std::locale previous_;
};

struct VersionTextCase {
    const char* name;
    double version;
    const char* expected;
};

class VersionTextTest : public testing::TestWithParam<VersionTextCase> { };

TEST_P(VersionTextTest, ShortestTextWithPoint)
{
    const VersionTextCase& row = GetParam();
    EXPECT_EQ(VersionText(row.version), row.expected) << "version " << row.version;
}

// Expected texts: the value printed with 15 significant digits, trailing zeros dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionTextTest,
    testing::Values(VersionTextCase {"integral", 1.0, "1"}, VersionTextCase {"oneDecimal", 1.5, "1.5"},
                    VersionTextCase {"belowOne", 0.25, "0.25"},
                    VersionTextCase {"twoDigitsMajor", 12.0, "12"},
                    VersionTextCase {"singlePrecisionWidened", static_cast<double>(1.1f), "1.10000002384186"},
                    VersionTextCase {"fifteenDigitsRounded", 1.23456789012345678, "1.23456789012346"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VersionTextTest, ProgramVersionIsOne) { EXPECT_EQ(VersionText(), "1"); }

TEST(VersionTextTest, LocaleSeparatorIsIgnored)
{
    const CommaLocale comma;
    EXPECT_EQ(VersionText(1.5), "1.5");
    EXPECT_FLOAT_EQ(ParseVersion("1.5"), 1.5f);
    EXPECT_EQ(ParseVersion("1,5"), 0.0f);
}

struct UrlEncodeCase {
    const char* name;
    std::string text;
    std::string expected;
};

class UrlEncodeTest : public testing::TestWithParam<UrlEncodeCase> { };

TEST_P(UrlEncodeTest, EscapesOnlyTheListedBytes)
{
    const UrlEncodeCase& row = GetParam();
    EXPECT_EQ(UrlEncode(row.text), row.expected) << "text \"" << row.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, UrlEncodeTest,
    testing::Values(UrlEncodeCase {"productName", "Fendrel", "Fendrel"}, UrlEncodeCase {"empty", "", ""},
                    UrlEncodeCase {"space", "Fendrel Pro", "Fendrel%20Pro"},
                    UrlEncodeCase {"sixEscapedCharacters", " *#%<>", "%20%2A%23%25%3C%3E"},
                    UrlEncodeCase {"addressCharactersPass", "a/b?c=d&e+f:g;h@i~j", "a/b?c=d&e+f:g;h@i~j"},
                    UrlEncodeCase {"highBytesUpperHex", "\xC3\xA9\x80\xFF", "%C3%A9%80%FF"},
                    UrlEncodeCase {"lastAsciiPasses", "\x7F", "\x7F"},
                    UrlEncodeCase {"percentOfEscapeItself", "%20", "%2520"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SiteBaseAddressTest, IsSchemeAndHostWithoutTrailingSlash)
{
    const std::string base = SiteBaseAddress;
    EXPECT_TRUE(base.starts_with("https://") || base.starts_with("http://")) << base;
    EXPECT_FALSE(base.ends_with("/")) << base;
}

} // namespace
} // namespace fendrel
