#include "AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fendrel {
namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path))
{
    std::string folder = FolderOf(path_);
    if (folder.back() != '/')
        folder += '/';
    tempPath_ = folder + "." + NameOf(path_) + ".XXXXXX";
    std::vector<char> name(tempPath_.begin(), tempPath_.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0)
        Fail(errno);
    tempPath_.assign(name.data());
    // mkstemp creates 0600; a report is an ordinary, readable user file.
    ::fchmod(fd_, 0644);
}

AtomicFile::~AtomicFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(tempPath_.c_str());
    }
}

void AtomicFile::Fail(int systemError) const
{
    throw FileError("Cannot create file \"" + path_ + "\": " + std::strerror(systemError),
                    systemError);
}

void AtomicFile::Write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd_, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void AtomicFile::Seek(std::size_t position)
{
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0)
        Fail(errno);
}

std::size_t AtomicFile::Position() const
{
    const off_t position = ::lseek(fd_, 0, SEEK_CUR);
    if (position < 0)
        Fail(errno);
    return static_cast<std::size_t>(position);
}

void AtomicFile::Commit()
{
    // No fsync: a report can be made again in a moment, and waiting for the disk would
    // triple the time of an export. Renaming only a completely written file is what keeps
    // an earlier report from being replaced by a torn one.
    if (::close(fd_) != 0) {
        fd_ = -1;
        const int error = errno;
        ::unlink(tempPath_.c_str());
        Fail(error);
    }
    fd_ = -1;
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath_.c_str());
        Fail(error);
    }
}

} // namespace fendrel
