#include "UpdateCheck.h"

#include "AtomicFile.h"
#include "DesktopServices.h"
#include "Error.h"
#include "SettingsStore.h"
#include "UserFolders.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace fendrel {
namespace {

constexpr char ApplicationTitle[] = "Fendrel";
constexpr char LatestVersionName[] = "LatestVersion";
constexpr int ShowModeShown = 5;
// Versions closer than this count as the same, which absorbs single-precision rounding.
constexpr double NewerThreshold = 0.009;

bool IsNewer(float version, float than)
{
    return static_cast<double>(version) - static_cast<double>(than) > NewerThreshold;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string_view TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

void AskToDownload(DesktopServices& desktop, const std::string& firstLine, const std::string& baseAddress)
{
    const std::string caption = std::string(ApplicationTitle) + " " + firstLine + " is available";
    const std::string text = std::string("New version of ") + ApplicationTitle + " is available to download. "
        + "Do you want to get latest version right now?";
    // Yes only opens the download page.
    if (desktop.AskYesNo(text, caption, DefaultAnswer::Yes))
        desktop.ShellOpen(DownloadPageAddress(baseAddress), ShowModeShown);
}

bool IsStaleDownload(const std::filesystem::directory_entry& entry, const std::string& target,
                     std::filesystem::file_time_type settled)
{
    std::error_code error;
    if (!AtomicFile::IsTemporaryName(entry.path().filename().string(), target) || entry.is_symlink(error)
        || error || !entry.is_regular_file(error) || error)
        return false;
    const auto changed = entry.last_write_time(error);
    return !error && changed < settled;
}

// Steps after a successful download: offer the version once, then remember it.
void ReadVersionFile(SettingsStore& settings, DesktopServices& desktop, float& latestVersion,
                     const std::string& localPath, const std::string& baseAddress)
{
    // A file that names no version teaches nothing; the stored version still decides.
    const std::string text = ReadWholeFile(localPath);
    const std::optional<float> named = VersionOfFile(text);
    if (!named)
        return;
    const float version = *named;
    const std::optional<std::string> firstLine = FirstLineOf(text);
    if (IsNewer(version, ProgramVersion) && IsNewer(version, latestVersion))
        AskToDownload(desktop, *firstLine, baseAddress);
    if (IsNewer(version, latestVersion)) {
        settings.WriteFloat(LatestVersionName, version);
        latestVersion = version;
    }
}

// Where the version file is kept, its folder created; empty when there is nowhere to keep it,
// which counts as a failed download.
std::string LocalVersionFilePath(const std::string& executableFolder)
{
    try {
        return CreateUserFileFolder(UserFile::UpdateFile, executableFolder) + "update.dat";
    } catch (const Error&) {
        return {};
    }
}

} // namespace

bool CheckForUpdate(SettingsStore& settings, DesktopServices& desktop, float& latestVersion,
                    const UpdateSite& site)
{
    const std::string fetched = FetchVersionFile(site, desktop.ExecutableFolder());
    return ApplyVersionFile(settings, desktop, latestVersion, fetched, site.baseAddress);
}

std::string FetchVersionFile(const UpdateSite& site, const std::string& executableFolder,
                             const CancelSignal* cancel)
{
    if (!site.isOnline())
        return {};
    const std::string localPath = LocalVersionFilePath(executableFolder);
    if (localPath.empty())
        return {};
    RemoveStaleDownloads(localPath);
    const std::string address = site.baseAddress + "/software/update.dat";
    // Only an answer that names a version replaces the copy: an error page, an empty or
    // still compressed body must not hide what an earlier check learned.
    const auto isVersionFile = [](std::string_view body) { return VersionOfFile(body).has_value(); };
    return DownloadToFile(address, localPath, {}, cancel, isVersionFile) ? localPath : std::string();
}

bool ApplyVersionFile(SettingsStore& settings, DesktopServices& desktop, float& latestVersion,
                      const std::string& fetchedPath, const std::string& baseAddress)
{
    if (!fetchedPath.empty())
        ReadVersionFile(settings, desktop, latestVersion, fetchedPath, baseAddress);
    return IsNewerThanProgram(latestVersion);
}

bool IsNewerThanProgram(float version) { return IsNewer(version, ProgramVersion); }

void RemoveStaleDownloads(const std::string& target)
{
    namespace fs = std::filesystem;
    const fs::path path(target);
    const std::string name = path.filename().string();
    const auto settled = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code error;
    fs::directory_iterator entries(path.parent_path().empty() ? fs::path(".") : path.parent_path(), error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        if (IsStaleDownload(*entries, name, settled)) {
            std::error_code ignored;
            fs::remove(entries->path(), ignored);
        }
    }
}

void actUpdateExecute(DesktopServices& desktop, const std::string& baseAddress)
{
    desktop.ShellOpen(DownloadPageAddress(baseAddress), ShowModeShown);
}

std::string DownloadPageAddress(const std::string& baseAddress)
{
    return baseAddress + "/software/download.php?version=" + VersionText();
}

std::optional<std::string> FirstLineOf(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    return std::string(text.substr(0, text.find_first_of("\r\n")));
}

std::optional<float> ParseVersionNumber(std::string_view line)
{
    std::string_view number = TrimBlanks(line);
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    double value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (number.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        return std::nullopt; // a stored infinity would hide every later version
    return static_cast<float>(value);
}

float ParseVersion(std::string_view line) { return ParseVersionNumber(line).value_or(0.0f); }

std::optional<float> VersionOfFile(std::string_view text)
{
    const std::optional<std::string> firstLine = FirstLineOf(text);
    return firstLine ? ParseVersionNumber(*firstLine) : std::nullopt;
}

} // namespace fendrel
