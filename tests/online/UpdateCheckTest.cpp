#include "UpdateCheck.h"

#include "FakeSettingsStore.h"
#include "LocalHttpServer.h"
#include "NamedCases.h"
#include "RecordingDesktopServices.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace fendrel {
namespace {

using fendrel::test::PrintTo;

namespace fs = std::filesystem;
using test::FakeSettingsStore;
using test::RecordingDesktopServices;
using test::TempFolder;

// A desktop whose executable folder is `folder` and whose answer to every question is `answer`.
RecordingDesktopServices Desktop(std::string folder, bool answer)
{
    RecordingDesktopServices desktop;
    desktop.executableFolder = std::move(folder);
    desktop.standingAnswer = answer;
    return desktop;
}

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
    std::optional<std::string> versionFile; // nothing: the server answers 404
    bool online;
    float latestVersion; // the in-memory copy before the check
    bool answerYes;
    std::optional<std::string> caption; // the question's caption; nothing: no question
    std::optional<float> written;       // "LatestVersion" written; nothing: no write
    bool updateVisible;
    bool keepsAnswer = true; // the answer is a version file, kept as update.dat
};

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value)
        : name_(name)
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
    const std::string base =
        row.versionFile ? BaseServing(server_, *row.versionFile) : server_.base() + "/status/404";
    RecordingDesktopServices desktop = Desktop(folder_.WithSeparator(), row.answerYes);
    float latestVersion = row.latestVersion;
    const UpdateSite site {base, [&] { return row.online; }};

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
        EXPECT_EQ(desktop.opened[0],
                  (RecordingDesktopServices::Opened {DownloadPageAddress(base), ShowModeShown}));
    }
    if (row.written) {
        // The double stored is the exact value of the single-precision version.
        ASSERT_EQ(settings_.writes.size(), 1u);
        EXPECT_EQ(settings_.writes[0].first, "LatestVersion");
        EXPECT_EQ(settings_.writes[0].second, static_cast<double>(*row.written));
    } else {
        EXPECT_TRUE(settings_.writes.empty());
    }
    EXPECT_EQ(latestVersion, row.written.value_or(row.latestVersion));
    const fs::path localCopy = folder_.path() / "update.dat";
    if (row.online && row.versionFile && row.keepsAnswer) {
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
INSTANTIATE_TEST_SUITE_P(
    Table, UpdateCheckTest,
    testing::Values(
        UpdateCase {"firstRunAnsweredYes", "1.1\n", true, 0.0f, true, "Fendrel 1.1 is available", 1.1f, true},
        UpdateCase {"firstRunAnsweredNo", "1.1\n", true, 0.0f, false, "Fendrel 1.1 is available", 1.1f, true},
        UpdateCase {"secondRunSameVersion", "1.1\n", true, 1.1f, true, std::nullopt, std::nullopt, true},
        UpdateCase {"justNewer", "1.01", true, 0.0f, false, "Fendrel 1.01 is available", 1.01f, true},
        UpdateCase {"withinMargin", "1.009", true, 0.0f, true, std::nullopt, 1.009f, false},
        UpdateCase {"commaIsNotANumber", "1,1\n", true, 0.0f, true, std::nullopt, std::nullopt, false, false},
        UpdateCase {"storedIsNewer", "1.1\n", true, 1.2f, true, std::nullopt, std::nullopt, true},
        UpdateCase {"olderThanProgram", "0.5\n", true, 0.0f, true, std::nullopt, 0.5f, false},
        UpdateCase {"onlyFirstOfCrLfLines", "1.5\r\n2.0\r\nrelease notes\r\n", true, 0.0f, true,
                    "Fendrel 1.5 is available", 1.5f, true},
        UpdateCase {"carriageReturnOnly", "1.3\r9.9\r", true, 0.0f, false, "Fendrel 1.3 is available", 1.3f,
                    true},
        UpdateCase {"captionShowsLineAsRead", " 1.20\n", true, 0.0f, false, "Fendrel  1.20 is available",
                    1.2f, true},
        UpdateCase {"offlineWithStoredNewer", "2.0\n", false, 1.5f, true, std::nullopt, std::nullopt, true},
        UpdateCase {"offlineNothingStored", "2.0\n", false, 0.0f, true, std::nullopt, std::nullopt, false},
        UpdateCase {"emptyFile", "", true, 0.0f, true, std::nullopt, std::nullopt, false, false},
        UpdateCase {"emptyFileStoredNewer", "", true, 1.5f, true, std::nullopt, std::nullopt, true, false},
        UpdateCase {"missingOnServer", std::nullopt, true, 1.5f, true, std::nullopt, std::nullopt, true},
        UpdateCase {"beyondSinglePrecision", "1e39\n", true, 0.0f, true, std::nullopt, std::nullopt, false,
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- What the site answers ------------------------------------------------------------------

constexpr char EarlierCopy[] = "1.2\n";
constexpr char OfferedCaption[] = "Fendrel 1.4 is available";

struct SiteAnswerCase {
    const char* name;
    // The base address of the check, given the site and a second server on another port.
    std::function<std::string(const LocalHttpServer& site, const LocalHttpServer& other)> base;
    bool offered; // the answer was taken: 1.4 offered and kept as update.dat
};

void PrintTo(const SiteAnswerCase& row, std::ostream* out) { *out << row.name; }

// "1.4\n" served by the body path of `server`, as a path or as a whole address.
std::string VersionPath() { return "/body/" + UrlEncodeAll("1.4\n"); }

// A base whose update.dat the site redirects to `location`.
std::string Redirecting(const LocalHttpServer& site, const std::string& location)
{
    return site.base() + "/redirect/" + UrlEncodeAll(location);
}

// `count` redirects within the site before the version.
std::string RedirectChain(const LocalHttpServer& site, int count)
{
    std::string location = VersionPath();
    for (int i = 1; i < count; ++i)
        location = "/redirect/" + UrlEncodeAll(location);
    return Redirecting(site, location);
}

class SiteAnswerTest : public testing::TestWithParam<SiteAnswerCase> {
protected:
    static void SetUpTestSuite() { ClearProxyEnvironment(); }
    void SetUp() override { fs::create_directory(folder_.path() / "Reports"); }

    LocalHttpServer site_;
    LocalHttpServer other_;
    TempFolder folder_;
    FakeSettingsStore settings_;
};

// Redirects are followed within the site only; only an answer that names a version replaces
// the earlier update.dat. A refused redirect or answer is logged, and nothing is offered.
TEST_P(SiteAnswerTest, OnlyTheSiteAndAVersionFileAreTaken)
{
    const SiteAnswerCase& row = GetParam();
    const fs::path localCopy = folder_.path() / "update.dat";
    std::ofstream(localCopy, std::ios::binary) << EarlierCopy;
    RecordingDesktopServices desktop = Desktop(folder_.WithSeparator(), false);
    float latestVersion = 0.0f;
    const UpdateSite site {row.base(site_, other_), [] { return true; }};

    testing::internal::CaptureStderr();
    CheckForUpdate(settings_, desktop, latestVersion, site);
    const std::string log = testing::internal::GetCapturedStderr();

    if (row.offered) {
        ASSERT_EQ(desktop.questions.size(), 1u);
        EXPECT_EQ(desktop.questions[0].caption, OfferedCaption);
        EXPECT_EQ(ReadFile(localCopy), "1.4\n");
        EXPECT_EQ(log, "");
    } else {
        EXPECT_TRUE(desktop.questions.empty());
        EXPECT_TRUE(settings_.writes.empty());
        EXPECT_EQ(ReadFile(localCopy), EarlierCopy);
        EXPECT_NE(log.find("fendrel: " + site.baseAddress + "/software/update.dat: "), std::string::npos)
            << log;
        EXPECT_EQ(log.find("password"), std::string::npos) << log;
    }
    EXPECT_EQ(other_.RequestLog().find("/body/"), std::string::npos) << "the other server was asked";
}

std::string Binary2KiB()
{
    std::string bytes;
    for (int i = 0; i < 2048; ++i)
        bytes.push_back(static_cast<char>((i * 7 + 3) & 0xFF));
    return bytes;
}

// gzip's bytes of "1.4\n", as a server that compresses without saying so sends them.
const std::string GzipOfVersion {
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x33\xd4\x33\xe1\x02\x00\xdb\x31\xff\x00\x04\x00\x00\x00", 24};

INSTANTIATE_TEST_SUITE_P(
    Table, SiteAnswerTest,
    testing::Values(
        SiteAnswerCase {"redirectWithinTheSite",
                        [](const LocalHttpServer& s, const LocalHttpServer&) {
                            return Redirecting(s, s.base() + VersionPath());
                        },
                        true},
        SiteAnswerCase {
            "redirectToAPath",
            [](const LocalHttpServer& s, const LocalHttpServer&) { return Redirecting(s, VersionPath()); },
            true},
        SiteAnswerCase {"protocolRelativeWithinTheSite",
                        [](const LocalHttpServer& s, const LocalHttpServer&) {
                            return Redirecting(s, "//127.0.0.1:" + std::to_string(s.port()) + VersionPath());
                        },
                        true},
        SiteAnswerCase {"fiveRedirects",
                        [](const LocalHttpServer& s, const LocalHttpServer&) { return RedirectChain(s, 5); },
                        true},
        SiteAnswerCase {"sixRedirects",
                        [](const LocalHttpServer& s, const LocalHttpServer&) { return RedirectChain(s, 6); },
                        false},
        SiteAnswerCase {"redirectToAnotherPort",
                        [](const LocalHttpServer& s, const LocalHttpServer& o) {
                            return Redirecting(s, o.base() + VersionPath());
                        },
                        false},
        SiteAnswerCase {"protocolRelativeToAnotherPort",
                        [](const LocalHttpServer& s, const LocalHttpServer& o) {
                            return Redirecting(s, "//127.0.0.1:" + std::to_string(o.port()) + VersionPath());
                        },
                        false},
        SiteAnswerCase {"redirectToAnotherHostName",
                        [](const LocalHttpServer& s, const LocalHttpServer&) {
                            return Redirecting(
                                s, "http://localhost:" + std::to_string(s.port()) + VersionPath());
                        },
                        false},
        SiteAnswerCase {"redirectWithCredentials",
                        [](const LocalHttpServer& s, const LocalHttpServer&) {
                            return Redirecting(s,
                                               "http://user:password@127.0.0.1:" + std::to_string(s.port())
                                                   + VersionPath());
                        },
                        false},
        SiteAnswerCase {"redirectToAnotherScheme",
                        [](const LocalHttpServer& s, const LocalHttpServer&) {
                            return Redirecting(
                                s, "https://127.0.0.1:" + std::to_string(s.port()) + VersionPath());
                        },
                        false},
        SiteAnswerCase {
            "versionFile",
            [](const LocalHttpServer& s, const LocalHttpServer&) { return BaseServing(s, "1.4\n"); }, true},
        SiteAnswerCase {"emptyBody",
                        [](const LocalHttpServer& s, const LocalHttpServer&) { return BaseServing(s, ""); },
                        false},
        SiteAnswerCase {
            "binary",
            [](const LocalHttpServer& s, const LocalHttpServer&) { return BaseServing(s, Binary2KiB()); },
            false},
        SiteAnswerCase {"htmlPage",
                        [](const LocalHttpServer& s, const LocalHttpServer&) {
                            return BaseServing(s, "<!DOCTYPE html>\n<html><body>1.4</body></html>\n");
                        },
                        false},
        SiteAnswerCase {
            "undecodedGzip",
            [](const LocalHttpServer& s, const LocalHttpServer&) { return BaseServing(s, GzipOfVersion); },
            false}),
    [](const auto& info) { return std::string(info.param.name); });

class UpdateCommandTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ClearProxyEnvironment(); }

    LocalHttpServer server_;
    TempFolder folder_;
    FakeSettingsStore settings_;
    TempFolder home_;
    ScopedEnvironment homeVariable_ {"HOME", home_.path().string()};
};

TEST_F(UpdateCommandTest, OpensDownloadPageOfThisVersion)
{
    RecordingDesktopServices desktop = Desktop(folder_.WithSeparator(), true);
    actUpdateExecute(desktop, "https://site.example");
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0],
              (RecordingDesktopServices::Opened {"https://site.example/software/download.php?version=1",
                                                 ShowModeShown}));
    EXPECT_TRUE(desktop.questions.empty());
}

// An installed program (no Reports folder of its own) keeps update.dat in the user's cache.
TEST_F(UpdateCommandTest, InstalledProgramKeepsTheVersionFileInTheCacheFolder)
{
    const struct {
        const char* name;
        std::string cacheHome; // XDG_CACHE_HOME; empty counts as unset
        fs::path expected;     // relative to the home folder
    } cases[] = {
        {"xdgCacheHome", (home_.path() / "xdg-cache").string(), "xdg-cache/Fendrel/update.dat"},
        {"defaultCache", "", ".cache/Fendrel/update.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnvironment cacheHome("XDG_CACHE_HOME", c.cacheHome);
        RecordingDesktopServices desktop = Desktop(folder_.WithSeparator(), false);
        float latestVersion = 0.0f;
        const UpdateSite site {BaseServing(server_, "1.1\n"), [] { return true; }};
        EXPECT_TRUE(CheckForUpdate(settings_, desktop, latestVersion, site));
        EXPECT_EQ(ReadFile(home_.path() / c.expected), "1.1\n");
        EXPECT_EQ(desktop.questions.size(), 1u);
        EXPECT_FALSE(fs::exists(folder_.path() / "update.dat"));
        settings_.writes.clear();
    }
}

TEST_F(UpdateCommandTest, OfflineCreatesNoCacheFolder)
{
    RecordingDesktopServices desktop = Desktop(folder_.WithSeparator(), false);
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
    RecordingDesktopServices desktop = Desktop(folder_.WithSeparator(), true);
    float latestVersion = 1.5f;
    const UpdateSite site {BaseServing(server_, "2.0\n"), [] { return true; }};
    EXPECT_TRUE(CheckForUpdate(settings_, desktop, latestVersion, site));
    EXPECT_TRUE(desktop.questions.empty());
    EXPECT_TRUE(settings_.writes.empty());
    EXPECT_EQ(latestVersion, 1.5f);
}

TEST_F(UpdateCommandTest, RefusedSettingsWriteIsReportedAndNotRemembered)
{
    RecordingDesktopServices desktop = Desktop(folder_.WithSeparator(), false);
    settings_.refuseWrites = true;
    float latestVersion = 0.0f;
    const UpdateSite site {BaseServing(server_, "1.1\n"), [] { return true; }};
    try {
        CheckForUpdate(settings_, desktop, latestVersion, site);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Failed to set data for 'LatestVersion'");
    }
    EXPECT_EQ(latestVersion, 0.0f);
}

// --- Downloads left by interrupted runs ----------------------------------------------------

struct LeftoverCase {
    const char* name;
    const char* entry;
    enum Kind { File, Folder, Link } kind;
    bool old; // unchanged for longer than a minute
    bool removed;
};

void PrintTo(const LeftoverCase& row, std::ostream* out) { *out << row.name; }

class LeftoverTest : public testing::TestWithParam<LeftoverCase> {
protected:
    TempFolder folder_;
};

TEST_P(LeftoverTest, OnlyOldTemporaryFilesOfTheDownloadGo)
{
    const LeftoverCase& row = GetParam();
    const fs::path path = folder_.path() / row.entry;
    const fs::path linkTarget = folder_.path() / "kept";
    std::ofstream(linkTarget) << "kept";
    if (row.kind == LeftoverCase::File)
        std::ofstream(path) << "partial";
    else if (row.kind == LeftoverCase::Folder)
        fs::create_directory(path);
    else
        fs::create_symlink(linkTarget, path);
    if (row.old && row.kind != LeftoverCase::Link)
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(2));

    RemoveStaleDownloads((folder_.path() / "update.dat").string());

    EXPECT_EQ(fs::exists(fs::symlink_status(path)), !row.removed);
    EXPECT_TRUE(fs::exists(linkTarget));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LeftoverTest,
    testing::Values(
        LeftoverCase {"oldTemporary", ".update.dat.Ab12Cd34Ef56.tmp", LeftoverCase::File, true, true},
        LeftoverCase {"runningDownload", ".update.dat.Ab12Cd34Ef56.tmp", LeftoverCase::File, false, false},
        LeftoverCase {"elevenCharacters", ".update.dat.Ab12Cd34Ef5.tmp", LeftoverCase::File, true, false},
        LeftoverCase {"notLettersOrDigits", ".update.dat.Ab12Cd34E-56.tmp", LeftoverCase::File, true, false},
        LeftoverCase {"noTmpEnding", ".update.dat.Ab12Cd34Ef56", LeftoverCase::File, true, false},
        LeftoverCase {"otherFile", ".report.xls.Ab12Cd34Ef56.tmp", LeftoverCase::File, true, false},
        LeftoverCase {"theVersionFile", "update.dat", LeftoverCase::File, true, false},
        LeftoverCase {"folder", ".update.dat.Ab12Cd34Ef56.tmp", LeftoverCase::Folder, true, false},
        LeftoverCase {"link", ".update.dat.Ab12Cd34Ef56.tmp", LeftoverCase::Link, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The version file ---------------------------------------------------------------------

struct FirstLineCase {
    const char* name;
    std::string text;
    std::optional<std::string> expected;
};

class FirstLineTest : public testing::TestWithParam<FirstLineCase> { };

TEST_P(FirstLineTest, SplitsAtAnyLineEnd) { EXPECT_EQ(FirstLineOf(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Table, FirstLineTest,
                         testing::Values(FirstLineCase {"empty", "", std::nullopt},
                                         FirstLineCase {"noLineEnd", "1.1", "1.1"},
                                         FirstLineCase {"lineFeed", "1.1\n2", "1.1"},
                                         FirstLineCase {"carriageReturn", "1.1\r2", "1.1"},
                                         FirstLineCase {"crLf", "1.1\r\n2", "1.1"},
                                         FirstLineCase {"emptyFirstLine", "\n1.1", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* name;
    std::string line;
    float expected;
};

class ParseVersionTest : public testing::TestWithParam<ParseCase> { };

TEST_P(ParseVersionTest, PointSeparatorOrZero)
{
    EXPECT_EQ(ParseVersion(GetParam().line), GetParam().expected) << "line \"" << GetParam().line << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseVersionTest,
    testing::Values(ParseCase {"plain", "1.1", 1.1f}, ParseCase {"integral", "2", 2.0f},
                    ParseCase {"surroundingBlanks", " \t1.5 ", 1.5f}, ParseCase {"plusSign", "+1.5", 1.5f},
                    ParseCase {"negative", "-1", -1.0f}, ParseCase {"exponent", "12E-1", 1.2f},
                    ParseCase {"comma", "1,1", 0.0f}, ParseCase {"trailingText", "1.1 beta", 0.0f},
                    ParseCase {"words", "version", 0.0f}, ParseCase {"empty", "", 0.0f},
                    ParseCase {"blanksOnly", "  ", 0.0f}, ParseCase {"infinity", "inf", 0.0f},
                    ParseCase {"notANumber", "nan", 0.0f}, ParseCase {"beyondSingle", "1e39", 0.0f},
                    ParseCase {"beyondDouble", "1e400", 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendrel
