#include "UpdateCheck.h"

#include "FakeSettingsStore.h"
#include "LocalHttpServer.h"
#include "RecordingDesktop.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace fendrel {
namespace {

namespace fs = std::filesystem;

constexpr char OfferText[] =
    "New version of Fendrel is available to download. Do you want to get latest version right now?";
constexpr int ShowModeShown = 5;

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every byte as %XX, so that any text, line ends included, fits in one path segment.
std::string UrlEncodeAll(const std::string& text)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        encoded += {'%', hexDigits[byte >> 4], hexDigits[byte & 0x0F]};
    }
    return encoded;
}

// The base address under which the test server answers <base>/software/update.dat with
// exactly the given text.
std::string BaseServing(const LocalHttpServer& server, const std::string& versionFile)
{
    return server.base() + "/body/" + UrlEncodeAll(versionFile);
}

struct UpdateCase {
    const char* name;
    std::optional<std::string> versionFile;  // nothing: the server answers 404
    bool online;
    float latestVersion;                  // the in-memory copy before the check
    bool answerYes;
    std::optional<std::string> caption;   // the question's caption; nothing: no question
    std::optional<float> written;         // "LatestVersion" written; nothing: no write
    bool updateVisible;
};

// Names the row in test listings and failure messages.
void PrintTo(const UpdateCase& row, std::ostream* out) { *out << row.name; }

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A program folder with a Reports folder of its own (the build folder, a portable copy):
// update.dat goes beside the program.
class UpdateCheckTest : public testing::TestWithParam<UpdateCase> {
protected:
    static void SetUpTestSuite() { ClearProxyEnvironment(); }
    void SetUp() override { fs::create_directory(folder_.path() / "Reports"); }

    LocalHttpServer server_;
    TempFolder folder_;
    FakeSettingsStore settings_;
};

TEST_P(UpdateCheckTest, OffersOnceRemembersAndDecidesUpdateCommand)
{
    const UpdateCase& row = GetParam();
    const std::string base = row.versionFile ? BaseServing(server_, *row.versionFile)
                                             : server_.base() + "/status/404";
    RecordingDesktop desktop(folder_.WithSeparator(), row.answerYes);
    float latestVersion = row.latestVersion;
    const UpdateSite site{base, [&] { return row.online; }};

    const bool visible = CheckForUpdate(settings_, desktop, latestVersion, site);

    EXPECT_EQ(visible, row.updateVisible);
    if (row.caption) {
        ASSERT_EQ(desktop.questions.size(), 1u);
        EXPECT_EQ(desktop.questions[0].caption, *row.caption);
        EXPECT_EQ(desktop.questions[0].text, OfferText);
    } else {
        EXPECT_TRUE(desktop.questions.empty()) << desktop.questions[0].caption;
    }
    const bool opens = row.caption && row.answerYes;
    EXPECT_EQ(desktop.opened.size(), opens ? 1u : 0u);
    if (opens) {
        EXPECT_EQ(desktop.opened[0], std::make_pair(DownloadPageAddress(base), ShowModeShown));
    }
    if (row.written) {
        // The double stored is the exact value of the single-precision version.
        ASSERT_EQ(settings_.floatWrites.size(), 1u);
        EXPECT_EQ(settings_.floatWrites[0].first, "LatestVersion");
        EXPECT_EQ(settings_.floatWrites[0].second, static_cast<double>(*row.written));
    } else {
        EXPECT_TRUE(settings_.floatWrites.empty());
    }
    EXPECT_EQ(latestVersion, row.written.value_or(row.latestVersion));
    const fs::path localCopy = folder_.path() / "update.dat";
    if (row.online && row.versionFile) {
        EXPECT_EQ(ReadFile(localCopy), *row.versionFile);
    } else {
        EXPECT_FALSE(fs::exists(localCopy));
    }
    if (!row.online) {
        EXPECT_EQ(server_.RequestLog(), "") << "offline check made a request";
    }
}

// Versions are compared with a 0.009 margin after rounding to single precision:
// 1.01f - 1 = 0.0100000 is newer, 1.009f - 1 = 0.00899994 is not.
INSTANTIATE_TEST_SUITE_P(Table, UpdateCheckTest, testing::Values(
    UpdateCase{"firstRunAnsweredYes", "1.1\n", true, 0.0f, true,
               "Fendrel 1.1 is available", 1.1f, true},
    UpdateCase{"firstRunAnsweredNo", "1.1\n", true, 0.0f, false,
               "Fendrel 1.1 is available", 1.1f, true},
    UpdateCase{"secondRunSameVersion", "1.1\n", true, 1.1f, true, std::nullopt, std::nullopt, true},
    UpdateCase{"justNewer", "1.01", true, 0.0f, false, "Fendrel 1.01 is available", 1.01f, true},
    UpdateCase{"withinMargin", "1.009", true, 0.0f, true, std::nullopt, 1.009f, false},
    UpdateCase{"commaIsNotANumber", "1,1\n", true, 0.0f, true, std::nullopt, std::nullopt, false},
    UpdateCase{"storedIsNewer", "1.1\n", true, 1.2f, true, std::nullopt, std::nullopt, true},
    UpdateCase{"olderThanProgram", "0.5\n", true, 0.0f, true, std::nullopt, 0.5f, false},
    UpdateCase{"onlyFirstOfCrLfLines", "1.5\r\n2.0\r\nrelease notes\r\n", true, 0.0f, true,
               "Fendrel 1.5 is available", 1.5f, true},
    UpdateCase{"carriageReturnOnly", "1.3\r9.9\r", true, 0.0f, false,
               "Fendrel 1.3 is available", 1.3f, true},
    UpdateCase{"captionShowsLineAsRead", " 1.20\n", true, 0.0f, false,
               "Fendrel  1.20 is available", 1.2f, true},
    UpdateCase{"offlineWithStoredNewer", "2.0\n", false, 1.5f, true, std::nullopt, std::nullopt, true},
    UpdateCase{"offlineNothingStored", "2.0\n", false, 0.0f, true, std::nullopt, std::nullopt, false},
    UpdateCase{"emptyFile", "", true, 0.0f, true, std::nullopt, std::nullopt, false},
    UpdateCase{"emptyFileStoredNewer", "", true, 1.5f, true, std::nullopt, std::nullopt, true},
    UpdateCase{"missingOnServer", std::nullopt, true, 1.5f, true, std::nullopt, std::nullopt, true},
    UpdateCase{"beyondSinglePrecision", "1e39\n", true, 0.0f, true, std::nullopt, std::nullopt,
               false}),
    [](const auto& info) { return std::string(info.param.name); });

class UpdateCommandTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ClearProxyEnvironment(); }

    LocalHttpServer server_;
    TempFolder folder_;
    FakeSettingsStore settings_;
    TempFolder home_;
    ScopedEnvironment homeVariable_{"HOME", home_.path().string()};
};

TEST_F(UpdateCommandTest, OpensDownloadPageOfThisVersion)
{
    RecordingDesktop desktop(folder_.WithSeparator(), true);
    actUpdateExecute(desktop, "https://site.example");
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0],
              std::make_pair(std::string("https://site.example/software/download.php?version=1"),
                             ShowModeShown));
    EXPECT_TRUE(desktop.questions.empty());
}

// An installed program (no Reports folder of its own) keeps update.dat in the user's cache.
TEST_F(UpdateCommandTest, InstalledProgramKeepsTheVersionFileInTheCacheFolder)
{
    const struct {
        const char* name;
        std::string cacheHome; // XDG_CACHE_HOME; empty counts as unset
        fs::path expected;                    // relative to the home folder
    } cases[] = {
        {"xdgCacheHome", (home_.path() / "xdg-cache").string(), "xdg-cache/Fendrel/update.dat"},
        {"defaultCache", "", ".cache/Fendrel/update.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnvironment cacheHome("XDG_CACHE_HOME", c.cacheHome);
        RecordingDesktop desktop(folder_.WithSeparator(), false);
        float latestVersion = 0.0f;
        const UpdateSite site{BaseServing(server_, "1.1\n"), [] { return true; }};
        EXPECT_TRUE(CheckForUpdate(settings_, desktop, latestVersion, site));
        EXPECT_EQ(ReadFile(home_.path() / c.expected), "1.1\n");
        EXPECT_EQ(desktop.questions.size(), 1u);
        EXPECT_FALSE(fs::exists(folder_.path() / "update.dat"));
        settings_.floatWrites.clear();
    }
}

TEST_F(UpdateCommandTest, OfflineCreatesNoCacheFolder)
{
    RecordingDesktop desktop(folder_.WithSeparator(), false);
    float latestVersion = 0.0f;
    const ScopedEnvironment cacheHome("XDG_CACHE_HOME", (home_.path() / "cache").string());
    CheckForUpdate(settings_, desktop, latestVersion, {server_.base(), [] { return false; }});
    EXPECT_FALSE(fs::exists(home_.path() / "cache"));
}

// A cache folder that cannot be created counts as a failed download.
TEST_F(UpdateCommandTest, NowhereToKeepTheFileLeavesStoredVersionInCharge)
{
    std::ofstream(home_.path() / "file") << "not a folder";
    const ScopedEnvironment cacheHome("XDG_CACHE_HOME", (home_.path() / "file").string());
    RecordingDesktop desktop(folder_.WithSeparator(), true);
    float latestVersion = 1.5f;
    const UpdateSite site{BaseServing(server_, "2.0\n"), [] { return true; }};
    EXPECT_TRUE(CheckForUpdate(settings_, desktop, latestVersion, site));
    EXPECT_TRUE(desktop.questions.empty());
    EXPECT_TRUE(settings_.floatWrites.empty());
    EXPECT_EQ(latestVersion, 1.5f);
}

TEST_F(UpdateCommandTest, RefusedSettingsWriteIsReportedAndNotRemembered)
{
    RecordingDesktop desktop(folder_.WithSeparator(), false);
    settings_.refuseWrites = true;
    float latestVersion = 0.0f;
    const UpdateSite site{BaseServing(server_, "1.1\n"), [] { return true; }};
    try {
        CheckForUpdate(settings_, desktop, latestVersion, site);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Failed to set data for 'LatestVersion'");
    }
    EXPECT_EQ(latestVersion, 0.0f);
}

// --- The version file ---------------------------------------------------------------------

struct FirstLineCase {
    const char* name;
    std::string text;
    std::optional<std::string> expected;
};

void PrintTo(const FirstLineCase& row, std::ostream* out) { *out << row.name; }

class FirstLineTest : public testing::TestWithParam<FirstLineCase> {};

TEST_P(FirstLineTest, SplitsAtAnyLineEnd)
{
    EXPECT_EQ(FirstLineOf(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstLineTest, testing::Values(
    FirstLineCase{"empty", "", std::nullopt},
    FirstLineCase{"noLineEnd", "1.1", "1.1"},
    FirstLineCase{"lineFeed", "1.1\n2", "1.1"},
    FirstLineCase{"carriageReturn", "1.1\r2", "1.1"},
    FirstLineCase{"crLf", "1.1\r\n2", "1.1"},
    FirstLineCase{"emptyFirstLine", "\n1.1", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* name;
    std::string line;
    float expected;
};

void PrintTo(const ParseCase& row, std::ostream* out) { *out << row.name; }

class ParseVersionTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseVersionTest, PointSeparatorOrZero)
{
    EXPECT_EQ(ParseVersion(GetParam().line), GetParam().expected) << "line \"" << GetParam().line << "\"";
}

INSTANTIATE_TEST_SUITE_P(Table, ParseVersionTest, testing::Values(
    ParseCase{"plain", "1.1", 1.1f},
    ParseCase{"integral", "2", 2.0f},
    ParseCase{"surroundingBlanks", " \t1.5 ", 1.5f},
    ParseCase{"plusSign", "+1.5", 1.5f},
    ParseCase{"negative", "-1", -1.0f},
    ParseCase{"exponent", "12E-1", 1.2f},
    ParseCase{"comma", "1,1", 0.0f},
    ParseCase{"trailingText", "1.1 beta", 0.0f},
    ParseCase{"words", "version", 0.0f},
    ParseCase{"empty", "", 0.0f},
    ParseCase{"blanksOnly", "  ", 0.0f},
    ParseCase{"infinity", "inf", 0.0f},
    ParseCase{"notANumber", "nan", 0.0f},
    ParseCase{"beyondSingle", "1e39", 0.0f},
    ParseCase{"beyondDouble", "1e400", 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendrel
