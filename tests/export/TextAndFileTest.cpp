/*
 * Checks the text helpers the export code uses: conversion between UTF-16 and UTF-8 in both
 * directions, including input that is not valid, cutting UTF-8 by characters, and trimming. The
 * conversion tests are table driven, and each case's name becomes the gtest parameter name, so a
 * failure points straight at its row.
 */
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace fendrel;

namespace {

// One table row; name is used as the test name, so it must stay a valid gtest identifier made of
// letters, digits and underscores.
struct Utf16Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
};

class Utf16ToUtf8Test : public testing::TestWithParam<Utf16Case> { };

TEST_P(Utf16ToUtf8Test, Converts) { EXPECT_EQ(Utf16ToUtf8(GetParam().utf16), GetParam().utf8); }

// Each lone surrogate, high or low, becomes one U+FFFD (three bytes in UTF-8) and conversion
// carries on, so the "a" after the lone low surrogate still comes through.
INSTANTIATE_TEST_SUITE_P(Table, Utf16ToUtf8Test,
                         testing::Values(Utf16Case {"ascii", u"Sheet1", "Sheet1"},
                                         Utf16Case {"euro", u"1.944,75 \u20AC", "1.944,75 \xE2\x82\xAC"},
                                         Utf16Case {"latin1", u"d\u00E9c.",
                                                    "d\xC3\xA9"
                                                    "c."},
                                         Utf16Case {"surrogatePair", u"\U0001F600", "\xF0\x9F\x98\x80"},
                                         Utf16Case {"loneHighSurrogate", std::u16string(1, u'\xD800'),
                                                    "\xEF\xBF\xBD"},
                                         Utf16Case {"loneLowSurrogate", std::u16string(1, u'\xDC00') + u"a",
                                                    "\xEF\xBF\xBD"
                                                    "a"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class Utf8ToUtf16Test : public testing::TestWithParam<Utf8Case> { };

TEST_P(Utf8ToUtf16Test, ConvertsAndReplacesMalformedBytes)
{
    EXPECT_EQ(Utf8ToUtf16(GetParam().utf8), GetParam().utf16);
}

// Malformed input gives one U+FFFD per offending byte, not per sequence: the two-byte truncated
// tail after "a" gives two, the three-byte encoded surrogate gives three, and a stray continuation
// byte gives one before "z" is read normally.
INSTANTIATE_TEST_SUITE_P(Table, Utf8ToUtf16Test,
                         testing::Values(Utf8Case {"ascii", "Report", u"Report"},
                                         Utf8Case {"eth", "\xC3\xB0", u"\u00F0"},
                                         Utf8Case {"fourBytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
                                         Utf8Case {"truncatedSequence", "a\xE2\x82", u"a\uFFFD\uFFFD"},
                                         Utf8Case {"overlongSlash", "\xC0\xAF", u"\uFFFD\uFFFD"},
                                         Utf8Case {"encodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                                         Utf8Case {"strayContinuation", "\x80z", u"\uFFFDz"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Left, CutsByCharactersNeverInsideASequence)
{
    // The text is five characters in nine bytes (2 + 1 + 2 + 1 + 3), so a count of 1 takes two
    // bytes, 3 takes five, and any count of 5 or more returns the whole string.
    const std::string text = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"; // "été €"
    EXPECT_EQ(Utf8Left(text, 0), "");
    EXPECT_EQ(Utf8Left(text, 1), "\xC3\xA9");
    EXPECT_EQ(Utf8Left(text, 3), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(Utf8Left(text, 5), text);
    EXPECT_EQ(Utf8Left(text, 50), text);
}

TEST(TrimText, RemovesSpacesAndControlCharactersAtBothEnds)
{
    // Only the ends are trimmed, so the inner space survives; a lone \x01 between spaces is
    // trimmed too, leaving nothing, while the bytes of a multibyte character are never taken for
    // control characters.
    EXPECT_EQ(TrimText("  a b\t\r\n"), "a b");
    EXPECT_EQ(TrimText(" \x01 "), "");
    EXPECT_EQ(TrimText("\xC3\xA9 "), "\xC3\xA9");
}

} // namespace
