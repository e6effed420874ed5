#include "UpdateCheck.h"

#include "DesktopServices.h"
#include "Error.h"
#include "SettingsStore.h"
#include "UserFolders.h"

#include <cctype>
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

bool IsStaleDownloadName(const std::string& name, const std::string& prefix)
{
    constexpr std::size_t RandomPart = 6; // what mkstemp puts in place of XXXXXX
    if (name.size() != prefix.size() + RandomPart || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

bool IsStaleDownload(const std::filesystem::directory_entry& entry, const std::string& prefix,
                     std::filesystem::file_time_type settled)
{
    std::error_code error;
    if (!IsStaleDownloadName(entry.path().filename().string(), prefix) || entry.is_symlink(error) || error
        || !entry.is_regular_file(error) || error)
        return false;
    const auto changed = entry.last_write_time(error);
    return !error && changed < settled;
}

// Steps after a successful download: offer the version once, then remember it.
void ReadVersionFile(SettingsStore& settings, DesktopServices& desktop, float& latestVersion,
                     const std::string& localPath, const std::string& baseAddress)
{
    // A file without any line teaches nothing; the stored version still decides.
    const std::optional<std::string> firstLine = FirstLineOf(ReadWholeFile(localPath));
    if (!firstLine)
        return;
    const float version = ParseVersion(*firstLine);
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
    return DownloadToFile(address, localPath, {}, cancel) ? localPath : std::string();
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
    const std::string prefix = "." + path.filename().string() + ".";
    const auto settled = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code error;
    fs::directory_iterator entries(path.parent_path().empty() ? fs::path(".") : path.parent_path(), error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        if (IsStaleDownload(*entries, prefix, settled)) {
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

float ParseVersion(std::string_view line)
{
    std::string_view number = TrimBlanks(line);
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    double value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (number.empty() || error != std::errc() || stop != end)
        return 0;
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        return 0; // a stored infinity would hide every later version
    return static_cast<float>(value);
}

} // namespace fendrel
