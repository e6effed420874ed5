#include "AsciiText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace fendrel {
namespace {

struct CompareCase {
    const char* name;
    std::string a;
    std::string b;
    bool equal;
};

// Runs under a Latin-1 locale where the machine has one: there std::tolower folds 'Ä' (0xC4)
// to 'ä' (0xE4), which these comparisons must not.
class AsciiTextTest : public ::testing::TestWithParam<CompareCase> {
protected:
    void SetUp() override
    {
        saved_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.ISO-8859-1", "de_DE", "en_US.ISO-8859-1"})
            if (std::setlocale(LC_ALL, name))
                break;
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_P(AsciiTextTest, EqualsIgnoringAsciiCaseFoldsOnlyAsciiLetters)
{
    const CompareCase& c = GetParam();
    EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal);
    EXPECT_EQ(EqualsIgnoringAsciiCase(c.b, c.a), c.equal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AsciiTextTest,
    ::testing::Values(CompareCase {"sameCase", "General", "General", true},
                      CompareCase {"mixedCase", "HKEY_Current_User", "hkey_current_USER", true},
                      CompareCase {"bothEmpty", "", "", true},
                      CompareCase {"prefixIsNotEqual", "Sheet", "Sheet1", false},
                      CompareCase {"lettersAfterZ", "[", "{", false}, // 0x5B and 0x7B differ by 0x20 too
                      CompareCase {"atAndBacktick", "@", "`", false},
                      CompareCase {"latin1UmlautsStayDistinct", "\xC4", "\xE4", false},
                      CompareCase {"utf8UmlautsStayDistinct", "\xC3\x84", "\xC3\xA4", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LowerAscii, LowersOnlyAsciiLetters)
{
    EXPECT_EQ(LowerAscii(std::string_view("Border-TOP: 1PT \xC4\xD6")), "border-top: 1pt \xC4\xD6");
    EXPECT_EQ(LowerAscii('Z'), 'z');
    EXPECT_EQ(LowerAscii('['), '[');
}

TEST(StartsWithIgnoringAsciiCase, ComparesOnlyThePrefix)
{
    EXPECT_TRUE(StartsWithIgnoringAsciiCase("DWORD:0000", "dword:"));
    EXPECT_TRUE(StartsWithIgnoringAsciiCase("hex", ""));
    EXPECT_FALSE(StartsWithIgnoringAsciiCase("hex", "hex("));
    EXPECT_FALSE(StartsWithIgnoringAsciiCase("\xC4x", "\xE4"));
}

} // namespace
} // namespace fendrel
