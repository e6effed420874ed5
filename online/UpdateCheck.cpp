#include "UpdateCheck.h"

#include "DesktopServices.h"
#include "Error.h"
#include "SettingsStore.h"
#include "UserFolders.h"

#include <charconv>
#include <cmath>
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

void AskToDownload(DesktopServices& desktop, const std::string& firstLine,
                   const std::string& baseAddress)
{
    const std::string caption = std::string(ApplicationTitle) + " " + firstLine + " is available";
    const std::string text = std::string("New version of ") + ApplicationTitle
                             + " is available to download. "
                             + "Do you want to get latest version right now?";
    if (desktop.AskYesNo(text, caption))
        desktop.ShellOpen(DownloadPageAddress(baseAddress), ShowModeShown);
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
std::string LocalVersionFilePath(DesktopServices& desktop)
{
    try {
        return CreateUserFileFolder(UserFile::UpdateFile, desktop.ExecutableFolder()) + "update.dat";
    } catch (const Error&) {
        return {};
    }
}

} // namespace

bool CheckForUpdate(SettingsStore& settings, DesktopServices& desktop, float& latestVersion,
                    const UpdateSite& site)
{
    const std::string address = site.baseAddress + "/software/update.dat";
    if (site.isOnline()) {
        const std::string localPath = LocalVersionFilePath(desktop);
        if (!localPath.empty() && DownloadToFile(address, localPath))
            ReadVersionFile(settings, desktop, latestVersion, localPath, site.baseAddress);
    }
    return IsNewer(latestVersion, ProgramVersion);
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
        return 0;  // a stored infinity would hide every later version
    return static_cast<float>(value);
}

} // namespace fendrel
