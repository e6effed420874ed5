#pragma once

#include "Error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fendrel {

// A file error that keeps the system's error number for callers that map it, and tells a
// target its owner made read-only (which another name may still take) from other failures.
class FileError : public Error {
public:
    FileError(const std::string& message, int systemError, bool readOnlyTarget = false)
        : Error(message)
        , systemError_(systemError)
        , readOnlyTarget_(readOnlyTarget)
    { }
    int systemError() const { return systemError_; }
    bool readOnlyTarget() const { return readOnlyTarget_; }

private:
    int systemError_;
    bool readOnlyTarget_;
};

// The one way this program writes a file, so that nothing is lost on failure.
//
// A regular file (or a path that does not exist yet) is written to an unnamed temporary
// file in the target's folder and only Commit() gives it a name and renames it over the
// target; without Commit() (an exception, an early return, a killed process) an earlier
// file stays exactly as it was and no temporary file is left. A symbolic link is written
// through: the file it points to is replaced and the link stays. A new file gets
// 0666 & ~umask, a replaced one keeps its permissions.
//
// A file with several names (hard links) keeps them all: the complete temporary file is
// copied into it at Commit(), after its earlier content was copied aside; a failure while
// copying puts that back. Only a crash in the middle of that copy can leave it half written,
// which is the price every editor pays for keeping the links.
//
// A file its owner cannot write (mode without u+w), or that we may not write, is refused as
// read-only, as the shell and editors refuse it, even for root.
//
// A target that exists and is no regular file is never replaced: a device, FIFO or
// socket (and /dev/stdout, /dev/fd/N) is written in place, a folder is an error.
class AtomicFile {
public:
    struct Options {
        // Waits for the disk before and after the rename (for files that must survive a
        // power cut, such as settings); reports can simply be written again.
        bool flushToDisk = false;
    };

    // Throws FileError: Cannot create file "<path>": <system reason>, or "<path> is read-only"
    // (the path cut as a value in a message is) with readOnlyTarget().
    explicit AtomicFile(std::string path)
        : AtomicFile(std::move(path), Options {})
    { }
    AtomicFile(std::string path, Options options);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(const void* data, std::size_t size); // throws FileError
    void Write(std::string_view data) { Write(data.data(), data.size()); }
    // The temporary file can also be written at any offset; a file written in place (a
    // device, a pipe) only in order.
    bool CanWriteAt() const { return !inPlace_; }
    void WriteAt(std::uint64_t offset, const void* data, std::size_t size); // throws FileError
    void Commit(); // throws FileError; the target is complete when it returns

    const std::string& path() const { return path_; }

    // Whether `fileName` is a name this class gives the temporary file of a target named
    // `targetName` where it cannot leave it unnamed: ".<name>.<12 letters or digits>.tmp",
    // the name shortened so that the whole stays a valid file name.
    static bool IsTemporaryName(std::string_view fileName, std::string_view targetName);

private:
    [[noreturn]] void Fail(int systemError) const;
    void OpenInPlace(int fd);
    void OpenTemporary(const std::string& folder);
    std::string NameTemporary(const std::string& folder);
    void CopyIntoLinkedTarget();
    void Discard();

    std::string path_;
    Options options_;
    std::string target_;   // the regular file to replace: path_ with its links followed
    std::string tempPath_; // the temporary's name once it has one
    int fd_ = -1;
    bool inPlace_ = false;
    bool linked_ = false; // the target has other names: copied into at Commit()
};

} // namespace fendrel
