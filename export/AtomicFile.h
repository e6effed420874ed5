#pragma once

#include "Error.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace fendrel {

// A file error that keeps the system's error number for callers that map it.
class FileError : public Error {
public:
    FileError(const std::string& message, int systemError)
        : Error(message), systemError_(systemError) {}
    int systemError() const { return systemError_; }

private:
    int systemError_;
};

// Writes a file so that nothing is lost on failure: the data goes to a temporary file in
// the target's folder, and Commit() closes it and renames it over the target.
// Without Commit() (an exception, an early return) the temporary file is removed and an
// earlier file of that name stays exactly as it was.
class AtomicFile {
public:
    // Throws FileError: Cannot create file "<path>": <system reason>
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(const void* data, std::size_t size); // throws FileError
    void Write(std::string_view data) { Write(data.data(), data.size()); }
    // Random access for formats that patch earlier bytes.
    void Seek(std::size_t position);
    std::size_t Position() const;
    void Commit(); // throws FileError

    const std::string& path() const { return path_; }

private:
    [[noreturn]] void Fail(int systemError) const;

    std::string path_;
    std::string tempPath_;
    int fd_ = -1;
};

} // namespace fendrel
