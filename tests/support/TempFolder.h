#pragma once

#include <filesystem>
#include <string>

namespace fendrel::test {

// A fresh folder under the system's temporary folder, removed with its contents (also when a
// test took away its permissions).
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A path inside the folder.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // The path with a trailing separator, as the desktop reports the executable's folder.
    std::string WithSeparator() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

} // namespace fendrel::test
