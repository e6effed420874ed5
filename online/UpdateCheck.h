#pragma once

#include "NetworkHelpers.h"
#include "ProgramVersion.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fendrel {

class CancelSignal;
class DesktopServices;
class SettingsStore;

// Where the update check looks for the version file; tests point it at a local server.
struct UpdateSite {
    std::string baseAddress = SiteBaseAddress;
    std::function<bool()> isOnline = &IsOnline;
};

// The start-up check, run once after the web panes have started and only with consent.
// Downloads <base>/software/update.dat into "update.dat" in its folder (UserFileFolder); a
// version in its first line newer than ProgramVersion and than latestVersion is offered
// once, and any version newer than latestVersion is written to the setting
// "LatestVersion" and kept in latestVersion. Offline, or when the download fails, only
// the stored value decides.
// Returns true when the Update command must be shown; false never means hide it.
// Throws fendrel::Error when "LatestVersion" cannot be written.
bool CheckForUpdate(SettingsStore& settings, DesktopServices& desktop, float& latestVersion,
                    const UpdateSite& site = {});

// The check in its two halves, so that the window never waits on the network:
// FetchVersionFile runs on a worker thread: when isOnline, it removes what interrupted
// runs left of their downloads in the version file's folder and downloads the file there,
// following redirects within the site only. Only an answer that is a version file
// (VersionOfFile) replaces an earlier copy. Returns the file's path, empty when nothing
// was fetched.
std::string FetchVersionFile(const UpdateSite& site, const std::string& executableFolder,
                             const CancelSignal* cancel = nullptr);
// ApplyVersionFile runs on the GUI thread with the fetch's answer: the question, the write
// and the decision on the Update command, as CheckForUpdate makes them.
bool ApplyVersionFile(SettingsStore& settings, DesktopServices& desktop, float& latestVersion,
                      const std::string& fetchedPath, const std::string& baseAddress);
// Whether a remembered version already calls for the Update command.
bool IsNewerThanProgram(float version);

// Removes the temporary files of downloads into `target` that an interrupted run left
// behind (named as AtomicFile::IsTemporaryName says), once they have not changed for a
// minute, so that a download still running in another instance is spared.
void RemoveStaleDownloads(const std::string& target);

// The Update command: opens the download page of this version in the web browser.
void actUpdateExecute(DesktopServices& desktop, const std::string& baseAddress = SiteBaseAddress);

// <base>/software/download.php?version=<VersionText()>
std::string DownloadPageAddress(const std::string& baseAddress);

// The first line of a text split at CR, LF or CR LF; nothing when the text has no line
// at all (an empty text).
std::optional<std::string> FirstLineOf(std::string_view text);

// A version line read with "." as the decimal separator whatever the locale, ignoring
// surrounding blanks, and held in single precision. Text that is not a number, or whose
// value is not finite in single precision, gives 0.
float ParseVersion(std::string_view line);
// The same, with nothing where ParseVersion gives 0 for text that is not a number.
std::optional<float> ParseVersionNumber(std::string_view line);
// The version a version file names: its first line read by ParseVersionNumber; nothing when
// the text has no line or its first line is not such a number.
std::optional<float> VersionOfFile(std::string_view text);

} // namespace fendrel
