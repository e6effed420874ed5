/*
 * Chooses the folder for reports and for the downloaded update file. A program folder holding a
 * writable "Reports" folder keeps files beside the program; otherwise per-user XDG folders are
 * used, taken from the environment, from user-dirs.dirs, or from the home folder found through
 * HOME or the account database. Every system query goes through a UserFolderSystem, so the
 * decision can run on substituted answers. CreateUserFileFolder makes the same choice and then
 * creates the folder.
 */
#include "UserFolders.h"

#include "Error.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace fendrel {
namespace {

namespace fs = std::filesystem;

constexpr char kProgramFolderName[] = "Fendrel";
constexpr char kReportsFolderName[] = "Reports";

std::string WithSeparator(std::string folder)
{
    // An empty folder becomes "/"; a folder that already ends in '/' is left as it is.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// XDG variables count only with an absolute path; anything else is to be ignored.
// Trailing separators go, so that names joined to it have one separator.
std::string AbsoluteOrEmpty(std::string path)
{
    // A relative value such as "config" counts as unset.
    if (!path.starts_with('/'))
        return {};
    // "/home/u//" becomes "/home/u", while "/" stays "/" because the loop keeps one character.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string HomeFolder(const UserFolderSystem& system)
{
    // HOME wins; the account database is asked only when HOME is unset or relative.
    std::string home = AbsoluteOrEmpty(system.environment("HOME"));
    return home.empty() ? AbsoluteOrEmpty(system.accountHome()) : home;
}

// The value of `XDG_DOCUMENTS_DIR="…"` in the user-dirs.dirs file that xdg-user-dirs keeps:
// "$HOME/…" or an absolute path, with backslash escapes.
std::string DocumentsFromUserDirs(const std::string& configHome, const std::string& home)
{
    // A missing file leaves the stream failed, so the loop does not run and the result is empty.
    std::ifstream file(configHome + "/user-dirs.dirs");
    const std::string_view key = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(key))
            continue;
        std::string value;
        // The value ends at the first unescaped quote, and a backslash takes the next character
        // literally: "My\"Docs" gives My"Docs.
        for (std::size_t i = key.size(); i < line.size() && line[i] != '"'; ++i)
            value += line[i] == '\\' && i + 1 < line.size() ? line[++i] : line[i];
        // Only the first matching line counts. "$HOME/Docs" becomes home + "/Docs"; a relative
        // value returns empty, and the caller then falls back to ~/Documents.
        if (value == "$HOME" || value.starts_with("$HOME/"))
            return home + value.substr(5);
        return AbsoluteOrEmpty(value);
    }
    return {};
}

// Empty when neither the environment nor a home folder names one.
std::string DocumentsFolder(const UserFolderSystem& system, const std::string& home)
{
    if (std::string documents = AbsoluteOrEmpty(system.environment("XDG_DOCUMENTS_DIR")); !documents.empty())
        return documents;
    // Without a home folder neither user-dirs.dirs nor ~/Documents can be found.
    if (home.empty())
        return {};
    std::string configHome = AbsoluteOrEmpty(system.environment("XDG_CONFIG_HOME"));
    if (configHome.empty())
        configHome = home + "/.config";
    if (std::string documents = DocumentsFromUserDirs(configHome, home); !documents.empty())
        return documents;
    return home + "/Documents";
}

std::string CacheFolder(const UserFolderSystem& system, const std::string& home)
{
    if (std::string cache = AbsoluteOrEmpty(system.environment("XDG_CACHE_HOME")); !cache.empty())
        return cache;
    return home.empty() ? std::string() : home + "/.cache";
}

} // namespace

bool IsWritableFolder(const std::string& folder)
{
    std::error_code error;
    // The error_code form means a missing folder or a failed query gives false instead of
    // throwing.
    if (folder.empty() || !fs::is_directory(folder, error))
        return false;
#ifdef _WIN32
    return _access(folder.c_str(), 2) == 0;
#else
    // Creating a file needs both write and search permission on the folder.
    return access(folder.c_str(), W_OK | X_OK) == 0;
#endif
}

UserFolderSystem RealUserFolderSystem()
{
    UserFolderSystem system;
    system.environment = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    system.isWritableFolder = &IsWritableFolder;
    system.accountHome = [] {
#ifdef _WIN32
        return std::string();
#else
        // If the entry does not fit this buffer, getpwuid_r fails and the home stays unknown.
        std::vector<char> buffer(16384);
        passwd entry {};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found
            || !found->pw_dir)
            return std::string();
        return std::string(found->pw_dir);
#endif
    };
    return system;
}

std::string UserFileFolder(UserFile file, const std::string& executableFolder, const UserFolderSystem& system)
{
    const std::string program = WithSeparator(executableFolder);
    // For the update file the program folder itself must be writable too; otherwise the file goes
    // to the per-user cache even though Reports exists.
    if (system.isWritableFolder(program + kReportsFolderName)) {
        if (file == UserFile::Report)
            return program + kReportsFolderName + '/';
        if (system.isWritableFolder(program))
            return program;
    }
    const std::string home = HomeFolder(system);
    const std::string base =
        file == UserFile::Report ? DocumentsFolder(system, home) : CacheFolder(system, home);
    // For example, a base of "/home/u/.cache" gives "/home/u/.cache/Fendrel/".
    return base.empty() ? std::string() : WithSeparator(base) + kProgramFolderName + '/';
}

std::string CreateUserFileFolder(UserFile file, const std::string& executableFolder,
                                 const UserFolderSystem& system)
{
    const std::string folder = UserFileFolder(file, executableFolder, system);
    if (folder.empty())
        throw Error(std::string("Cannot choose a folder for ")
                    + (file == UserFile::Report ? "the report" : "the version file")
                    + ": the home folder is unknown.");
    std::error_code error;
    // A folder that already exists, such as the program folder, is not an error.
    fs::create_directories(folder, error);
    if (error)
        throw Error("Cannot create folder \"" + folder.substr(0, folder.size() - 1)
                    + "\": " + error.message());
    return folder;
}

} // namespace fendrel
