#include "AtomicFile.h"

#include "EscapedText.h"
#include "FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fendrel {
namespace {

constexpr int kMaxLinkDepth = 40; // as the kernel's own limit
constexpr std::size_t kMaxNameBytes = 255;
constexpr int kNameAttempts = 100;

// "dir/" for "dir/name", "" for a bare name.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows the symbolic links at the end of `path`; the last one may point nowhere yet.
std::string FollowLinks(std::string path, int& error)
{
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat info { };
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string link(static_cast<std::size_t>(info.st_size) + 256, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size()) {
            error = length < 0 ? errno : ENAMETOOLONG;
            return {};
        }
        link.resize(static_cast<std::size_t>(length));
        path = link.starts_with('/') ? link : FolderOf(path) + link;
    }
    error = ELOOP;
    return {};
}

// The descriptor that /dev/stdout, /dev/fd/N and /proc/self/fd/N name, while it is open:
// writing through it keeps what the caller opened (a pipe, an appended log) instead of
// reopening or replacing the file behind it.
std::optional<int> DescriptorNamedBy(const std::string& path)
{
    std::optional<int> fd;
    if (path == "/dev/stdout")
        fd = STDOUT_FILENO;
    else if (path == "/dev/stderr")
        fd = STDERR_FILENO;
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::string_view number =
            std::string_view(path).substr(path.starts_with(prefix) ? prefix.size() : path.size());
        if (!number.empty() && number.size() < 8
            && number.find_first_not_of("0123456789") == std::string_view::npos)
            fd = std::stoi(std::string(number));
    }
    if (fd && ::fcntl(*fd, F_GETFD) < 0)
        return std::nullopt;
    return fd;
}

constexpr std::size_t kRandomLength = 12;
constexpr std::string_view kTemporaryEnd = ".tmp";
// What a temporary name adds to the target's: the dot before it, the one after it, the
// random part and the ending.
constexpr std::size_t kTemporaryOverhead = 1 + 1 + kRandomLength + kTemporaryEnd.size();

std::string_view ShortenedName(std::string_view name)
{
    return name.substr(0, kMaxNameBytes - kTemporaryOverhead);
}

bool IsRandomCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Twelve characters no other process can guess.
std::string RandomSuffix()
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kRandomLength];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        std::random_device device;
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(device());
    }
    std::string suffix;
    for (const unsigned char byte : bytes)
        suffix += kAlphabet[byte % (sizeof kAlphabet - 1)];
    return suffix;
}

// ".<name>.<random>.tmp", the name shortened so that the whole stays a valid file name.
std::string TemporaryName(const std::string& folder, const std::string& name)
{
    return folder + "." + std::string(ShortenedName(name)) + "." + RandomSuffix()
        + std::string(kTemporaryEnd);
}

// A pipe whose reader has gone must fail the write, not end the program with SIGPIPE.
ssize_t WriteWithoutSigpipe(int fd, const char* data, std::size_t size)
{
    sigset_t pipe;
    sigset_t previous;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, &previous);
    const ssize_t written = ::write(fd, data, size);
    const int error = errno;
    if (written < 0 && error == EPIPE) {
        const timespec none {};
        ::sigtimedwait(&pipe, nullptr, &none);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

// The owner's own mark counts for everyone, root included (for whom access() says yes);
// beyond it, a file we may not write is not replaced through its folder either, which would
// also give it to us.
bool IsReadOnly(const std::string& path, const struct stat& info)
{
    if ((info.st_mode & S_IWUSR) == 0)
        return true;
    const uid_t self = ::geteuid();
    return self != 0 && self != info.st_uid && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

// Copies `size` bytes from the start of `from` to the start of `to`; false with errno set.
bool CopyBytes(int from, int to, off_t size)
{
    char buffer[1 << 16];
    for (off_t offset = 0; offset < size;) {
        const auto wanted = static_cast<std::size_t>(std::min<off_t>(size - offset, sizeof buffer));
        const ssize_t got = ::pread(from, buffer, wanted, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO; // the file shrank under us
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::pwrite(to, buffer + done, static_cast<std::size_t>(got - done), offset + done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return false;
            done += put;
        }
        offset += got;
    }
    return true;
}

// `to` holds exactly the first `size` bytes of `from`, on the disk when `flush` asks for it.
bool CopyWhole(int from, int to, off_t size, bool flush)
{
    return CopyBytes(from, to, size) && ::ftruncate(to, size) == 0 && (!flush || ::fsync(to) == 0);
}

// An anonymous file in `folder` for the earlier content of a linked target: unnamed where
// the system allows, else named for the moment it takes to remove the name again.
int OpenScratch(const std::string& folder, const std::string& name)
{
    const std::string where = folder.empty() ? "." : folder;
    const int fd = ::open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string path = TemporaryName(folder, name);
        const int named = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (named >= 0) {
            ::unlink(path.c_str());
            return named;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

void FlushFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // the data is already safe; this makes the new name durable too
        ::close(fd);
    }
}

} // namespace

bool AtomicFile::IsTemporaryName(std::string_view fileName, std::string_view targetName)
{
    const std::string_view name = ShortenedName(targetName);
    if (fileName.size() != name.size() + kTemporaryOverhead || !fileName.starts_with('.')
        || fileName.substr(1, name.size()) != name || fileName[1 + name.size()] != '.'
        || !fileName.ends_with(kTemporaryEnd))
        return false;
    const std::string_view random = fileName.substr(2 + name.size(), kRandomLength);
    for (const char c : random)
        if (!IsRandomCharacter(c))
            return false;
    return true;
}

AtomicFile::AtomicFile(std::string path, Options options)
    : path_(std::move(path))
    , options_(options)
{
    if (const auto fd = DescriptorNamedBy(path_)) {
        OpenInPlace(::fcntl(*fd, F_DUPFD_CLOEXEC, 3));
        return;
    }
    struct stat existing { };
    const bool exists = ::stat(path_.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        Fail(errno);
    if (exists && S_ISDIR(existing.st_mode))
        Fail(EISDIR);
    if (exists && S_ISREG(existing.st_mode) && IsReadOnly(path_, existing))
        throw FileError(EchoedValue(path_) + " is read-only", EACCES, true);
    if (exists && !S_ISREG(existing.st_mode)) {
        // A reader must already wait at a FIFO; the descriptor then blocks as usual.
        OpenInPlace(::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        return;
    }
    int error = 0;
    target_ = FollowLinks(path_, error);
    if (error != 0)
        Fail(error);
    OpenTemporary(FolderOf(target_));
    linked_ = exists && existing.st_nlink > 1;
    if (exists && !linked_) {
        if (::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
            // Only root may give a file away; the file is then ours, as a new one would be.
        }
        if (::fchmod(fd_, existing.st_mode & 07777) != 0)
            Fail(errno);
    }
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty())
        ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

void AtomicFile::Fail(int systemError) const
{
    throw FileError("Cannot create file \"" + path_ + "\": " + std::strerror(systemError), systemError);
}

void AtomicFile::OpenInPlace(int fd)
{
    if (fd < 0)
        Fail(errno);
    fd_ = fd;
    inPlace_ = true;
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

// An unnamed file leaves nothing behind whenever the process ends before Commit().
// Where the file system or a missing /proc does not allow one, a name no one can
// predict, created exclusively, stands in.
void AtomicFile::OpenTemporary(const std::string& folder)
{
    const std::string where = folder.empty() ? "." : folder;
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd_ = ::open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            return;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            Fail(errno);
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = TemporaryName(folder, NameOf(target_));
        fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            tempPath_ = name;
            return;
        }
        if (errno != EEXIST)
            Fail(errno);
    }
    Fail(EEXIST);
}

// Links the unnamed file into the folder under a fresh name, ready to be renamed.
std::string AtomicFile::NameTemporary(const std::string& folder)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = TemporaryName(folder, NameOf(target_));
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return name;
        if (errno != EEXIST)
            Fail(errno);
    }
    Fail(EEXIST);
}

void AtomicFile::Write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = inPlace_ ? WriteWithoutSigpipe(fd_, bytes, size) : ::write(fd_, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void AtomicFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::pwrite(fd_, bytes, size, static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        bytes += written;
        offset += static_cast<std::uint64_t>(written);
        size -= static_cast<std::size_t>(written);
    }
}

// The target keeps its inode, and with it every name, its owner and its mode; the temporary
// file goes with Discard().
void AtomicFile::CopyIntoLinkedTarget()
{
    struct stat written { };
    if (::fstat(fd_, &written) != 0)
        Fail(errno);
    const FileDescriptor target(::open(target_.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat earlier { };
    if (target.get() < 0 || ::fstat(target.get(), &earlier) != 0)
        Fail(errno);
    if (!S_ISREG(earlier.st_mode))
        Fail(EISDIR);
    const FileDescriptor saved(OpenScratch(FolderOf(target_), NameOf(target_)));
    if (saved.get() < 0 || !CopyBytes(target.get(), saved.get(), earlier.st_size))
        Fail(errno);
    // Room for the new content before the first byte changes, where the file system can
    // promise it.
    if (written.st_size > 0 && ::fallocate(target.get(), FALLOC_FL_KEEP_SIZE, 0, written.st_size) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS)
        Fail(errno);
    if (!CopyWhole(fd_, target.get(), written.st_size, options_.flushToDisk)) {
        const int error = errno;
        CopyWhole(saved.get(), target.get(), earlier.st_size, options_.flushToDisk);
        Fail(error);
    }
}

void AtomicFile::Commit()
{
    if (linked_ && fd_ >= 0) {
        try {
            CopyIntoLinkedTarget();
        } catch (...) {
            Discard();
            throw;
        }
        Discard();
        return;
    }
    try {
        if (!inPlace_ && options_.flushToDisk && ::fsync(fd_) != 0)
            Fail(errno);
        if (!inPlace_ && tempPath_.empty())
            tempPath_ = NameTemporary(FolderOf(target_));
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            Fail(errno);
        if (!inPlace_ && ::rename(tempPath_.c_str(), target_.c_str()) != 0)
            Fail(errno);
        tempPath_.clear();
    } catch (...) {
        Discard();
        throw;
    }
    if (!inPlace_ && options_.flushToDisk)
        FlushFolder(FolderOf(target_));
}

} // namespace fendrel
