#include "RegistryFileStore.h"

#include "Error.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fendrel {

namespace {

constexpr char kUserHive[] = "HKEY_CURRENT_USER\\";
// Far beyond three values; a larger file is not ours and is not read into memory.
constexpr off_t kMaxFileSize = 4 << 20;

// A POSIX descriptor closed with its scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { if (fd_ >= 0) ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool Close() { int fd = fd_; fd_ = -1; return ::close(fd) == 0; }

private:
    int fd_;
};

// Serialises the read-change-replace cycle of every process that writes the file.
class FileLock {
public:
    explicit FileLock(const std::string& path)
        : fd_(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (fd_.get() < 0)
            return;
        int rc;
        do
            rc = ::flock(fd_.get(), LOCK_EX);
        while (rc != 0 && errno == EINTR);
        locked_ = rc == 0;
    }
    explicit operator bool() const { return locked_; }

private:
    Descriptor fd_;
    bool locked_ = false;
};

struct FileText {
    bool missing = false;
    std::optional<std::string> text; // empty when the file exists but cannot be read
};

FileText ReadFileText(const std::string& path)
{
    FileText result;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0) {
        result.missing = errno == ENOENT;
        return result;
    }
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileSize)
        return result;
    std::string text(std::size_t(info.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::read(fd.get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return result;
        done += std::size_t(n);
    }
    result.text = std::move(text);
    return result;
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// The temporary name is fixed: only the holder of the lock writes it.
bool ReplaceFile(const std::string& path, const std::string& text)
{
    struct stat old {};
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600;
    std::string temp = path + ".tmp";
    Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        return false;
    bool written = ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), text)
                   && ::fsync(fd.get()) == 0 && fd.Close()
                   && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!written) {
        ::unlink(temp.c_str());
        return false;
    }
    // Makes the rename itself durable; the data is already safe if this fails.
    std::string folder = std::filesystem::path(path).parent_path().string();
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return true;
}

bool CreateFolderOf(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return !error;
}

std::string Message(const char* pattern, const std::string& name)
{
    return std::string(pattern) + " for '" + name + "'";
}

// The registry stores numbers little-endian, whatever the machine.
std::uint64_t LittleEndian(const std::vector<std::uint8_t>& data)
{
    std::uint64_t number = 0;
    for (std::size_t i = data.size(); i-- > 0;)
        number = number << 8 | data[i];
    return number;
}

std::vector<std::uint8_t> LittleEndianBytes(std::uint64_t number, std::size_t size)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < size; ++i, number >>= 8)
        bytes.push_back(std::uint8_t(number));
    return bytes;
}

bool HasControlChar(const std::string& name)
{
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
    return false;
}

} // namespace

RegistryFileStore::RegistryFileStore(std::string path) : path_(std::move(path)) {}

std::string RegistryFileStore::UserSettingsPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (config && config[0] == '/')
        base = config;
    else if (home && home[0] == '/')
        base = std::string(home) + "/.config";
    else
        return {};
    return base + "/Fendrel/settings.reg";
}

bool RegistryFileStore::OpenKey(const std::string& key, bool canCreate)
{
    key_.clear();
    std::string full = kUserHive + (key.starts_with('\\') ? key.substr(1) : key);
    if (path_.empty() || !RegistryFile::IsValidKeyPath(full) || !CreateFolderOf(path_))
        return false;
    FileLock lock(path_);
    if (!lock)
        return false;
    FileText current = ReadFileText(path_);
    std::optional<RegistryFile> file;
    if (current.missing)
        file.emplace();
    else if (current.text)
        file = RegistryFile::Parse(*current.text);
    if (!file)
        return false;
    if (!file->HasKey(full)) {
        if (!canCreate)
            return false;
        file->AddKey(full);
        if (!ReplaceFile(path_, file->Text()))
            return false;
    }
    key_ = full;
    return true;
}

bool RegistryFileStore::ValueExists(const std::string& name)
{
    if (key_.empty())
        return false;
    FileText current = ReadFileText(path_);
    auto file = current.text ? RegistryFile::Parse(*current.text) : std::nullopt;
    return file && file->Find(key_, name).has_value();
}

RegistryFile::Value RegistryFileStore::Fetch(const std::string& name, std::uint32_t type,
                                             std::size_t size) const
{
    FileText current = ReadFileText(path_);
    auto file = current.text ? RegistryFile::Parse(*current.text) : std::nullopt;
    auto value = (file && !key_.empty()) ? file->Find(key_, name) : std::nullopt;
    if (!value)
        throw Error(Message("Failed to get data", name));
    if (value->type != type || value->data.size() != size)
        throw Error(Message("Invalid data type", name));
    return *value;
}

void RegistryFileStore::Store(const std::string& name, const RegistryFile::Value& value)
{
    if (key_.empty())
        return;
    if (HasControlChar(name) || !CreateFolderOf(path_))
        throw Error(Message("Failed to set data", name));
    FileLock lock(path_);
    if (!lock)
        throw Error(Message("Failed to set data", name));
    FileText current = ReadFileText(path_);
    std::optional<RegistryFile> file;
    if (current.missing)
        file.emplace(); // deleted while we run: written anew, as the key was opened with creation
    else if (current.text)
        file = RegistryFile::Parse(*current.text);
    if (!file)
        throw Error(Message("Failed to set data", name));
    file->Set(key_, name, value);
    if (!ReplaceFile(path_, file->Text()))
        throw Error(Message("Failed to set data", name));
}

bool RegistryFileStore::ReadBool(const std::string& name)
{
    return ReadInteger(name) != 0;
}

void RegistryFileStore::WriteBool(const std::string& name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

int RegistryFileStore::ReadInteger(const std::string& name)
{
    auto value = Fetch(name, RegistryFile::kRegDword, 4);
    return static_cast<int>(static_cast<std::uint32_t>(LittleEndian(value.data)));
}

void RegistryFileStore::WriteInteger(const std::string& name, int value)
{
    Store(name, {RegistryFile::kRegDword, LittleEndianBytes(static_cast<std::uint32_t>(value), 4)});
}

double RegistryFileStore::ReadFloat(const std::string& name)
{
    auto value = Fetch(name, RegistryFile::kRegBinary, sizeof(double));
    std::uint64_t bits = LittleEndian(value.data);
    double number;
    std::memcpy(&number, &bits, sizeof number);
    return number;
}

void RegistryFileStore::WriteFloat(const std::string& name, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Store(name, {RegistryFile::kRegBinary, LittleEndianBytes(bits, sizeof bits)});
}

std::unique_ptr<SettingsStore> CreateUserSettingsStore()
{
    return std::make_unique<RegistryFileStore>(RegistryFileStore::UserSettingsPath());
}

} // namespace fendrel
