#pragma once

#include <functional>
#include <string>

namespace fendrel {

// The files the program writes on its own for the user.
enum class UserFile {
    Report,     // Report.xls and Report.html
    UpdateFile, // the downloaded update.dat
};

// What the folder decision reads from the system; tests hand in their own.
struct UserFolderSystem {
    // The value of an environment variable, empty when unset.
    std::function<std::string(const char* name)> environment;
    // True for an existing folder in which this user may create files.
    std::function<bool(const std::string& folder)> isWritableFolder;
    // The user's home folder from the account database, for when HOME is unset.
    std::function<std::string()> accountHome;
};

// The running process's environment, file system and account.
UserFolderSystem RealUserFolderSystem();

// True for an existing folder in which the calling user may create files.
bool IsWritableFolder(const std::string& folder);

// The one place that decides where `file` goes, as a folder ending in '/'.
// A program folder that holds a "Reports" folder this user can write (the build folder, a
// portable copy) keeps everything beside the program: "<program>/Reports/" for reports and
// "<program>/" for update.dat (when the program folder itself is writable). Otherwise, as for
// an installed program in a folder of the administrator, reports go to
// "$XDG_DOCUMENTS_DIR/Fendrel/" (from the environment or user-dirs.dirs, else
// "~/Documents/Fendrel/") and update.dat to "$XDG_CACHE_HOME/Fendrel/" (else
// "~/.cache/Fendrel/"). Empty when no home folder is known.
// `executableFolder` ends in a separator, as DesktopServices::ExecutableFolder gives it.
std::string UserFileFolder(UserFile file, const std::string& executableFolder,
                           const UserFolderSystem& system = RealUserFolderSystem());

// UserFileFolder, created with its parents when it is a per-user folder that is missing.
// Throws fendrel::Error: Cannot create folder "<folder>": <system reason>
std::string CreateUserFileFolder(UserFile file, const std::string& executableFolder,
                                 const UserFolderSystem& system = RealUserFolderSystem());

} // namespace fendrel
