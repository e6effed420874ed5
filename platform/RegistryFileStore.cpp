/*
 * Keeps settings as values under one key of the current user's hive in a registry-export file. The
 * file is read into file_ when a key is first opened. Each write runs TryUpdate, which makes the
 * folder and takes a lock on a companion .lock file. It then rereads the file, replays changes
 * still held in unsaved_, applies the new one and replaces the file. When a step fails, the change
 * goes only to the copy in memory and waits for the next write that succeeds. OpenKey must succeed
 * first; until then reads throw and writes do nothing.
 */
#include "RegistryFileStore.h"

#include "AtomicFile.h"
#include "Error.h"
#include "FileDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fendrel {

namespace {

constexpr char kUserHive[] = "HKEY_CURRENT_USER\\";
// Far beyond three values.
constexpr off_t kMaxFileSize = off_t(RegistryFileStore::kMaxFileSize);

// Serialises the read-change-replace cycle of every process that writes the file, waiting
// for another holder at most `wait`.
class FileLock {
public:
    // Held: another process kept the lock past the wait. Failed: the lock file could not be opened
    // or flock reported an error.
    enum class State { Locked, Held, Failed };

    // Created when missing with owner-only permissions; O_NOFOLLOW refuses a symbolic link at the
    // lock path.
    FileLock(const std::string& path, std::chrono::milliseconds wait)
        : fd_(::open(LockPath(path).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600))
    {
        if (fd_.get() < 0) {
            error_ = errno;
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            // Polls with a non-blocking flock every 10 ms. With a 0 ms wait the deadline has
            // already passed after the first refusal, so it tries exactly once.
            if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) {
                state_ = State::Locked;
                return;
            }
            // An interrupted call is retried like a busy lock; any other error is final.
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error_ = errno;
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                state_ = State::Held;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    static std::string LockPath(const std::string& path) { return path + ".lock"; }
    State state() const { return state_; }
    // The system's reason when the state is Failed.
    int error() const { return error_; }

private:
    FileDescriptor fd_;
    State state_ = State::Failed;
    int error_ = 0;
};

// Tells a missing file, which is normal on first use, from one that exists but cannot be read.
struct FileText {
    bool missing = false;
    std::optional<std::string> text; // empty when the file exists but cannot be read
    std::string problem;             // why it cannot be read
};

// Only a regular file is read: a FIFO or device in its place must not block the start.
FileText ReadFileText(const std::string& path)
{
    FileText result;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info { };
    if (fd.get() < 0) {
        // Only ENOENT counts as missing.
        result.missing = errno == ENOENT;
        result.problem = std::strerror(errno);
        return result;
    }
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.problem = "it is not a regular file";
        return result;
    }
    // The size is checked before the buffer is allocated.
    if (info.st_size > kMaxFileSize) {
        result.problem = "it is larger than 4 MiB";
        return result;
    }
    std::string text(std::size_t(info.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::read(fd.get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A read that returns 0 before st_size bytes means the file shrank meanwhile.
            result.problem = n < 0 ? std::strerror(errno) : "it changed while being read";
            return result;
        }
        done += std::size_t(n);
    }
    result.text = std::move(text);
    return result;
}

// The file, or nothing when it exists but is not one this program may read or rewrite;
// `problem` then says why.
std::optional<RegistryFile> ParseFileText(const FileText& current, std::string& problem)
{
    // A missing file becomes a fresh file holding only the header, so the first write creates it.
    if (current.missing)
        return RegistryFile();
    if (!current.text) {
        problem = current.problem;
        return std::nullopt;
    }
    std::size_t line = 0;
    auto file = RegistryFile::Parse(*current.text, &line);
    if (!file)
        problem = "line " + std::to_string(line) + " is not in the registry export format";
    return file;
}

// Why the file could not be replaced; nothing when it was.
std::optional<std::string> ReplaceFile(const std::string& path, const std::string& text)
{
    try {
        AtomicFile file(path, {.flushToDisk = true});
        file.Write(text);
        file.Commit();
        return std::nullopt;
    } catch (const FileError& error) {
        // Only a FileError is turned into a reason; any other exception passes on.
        return std::strerror(error.systemError());
    }
}

// Why the file's folder could not be made; nothing when it is there.
std::optional<std::string> CreateFolderOf(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error)
        return error.message();
    return std::nullopt;
}

std::string Message(const char* pattern, const std::string& name)
{
    return std::string(pattern) + " for '" + name + "'";
}

// The registry stores numbers little-endian, whatever the machine.
std::uint64_t LittleEndian(const std::vector<std::uint8_t>& data)
{
    std::uint64_t number = 0;
    // Starts from the last byte: 02 01 00 00 gives 0x102 = 258.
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

// Unlike the check in RegistryFile.cpp, a tab counts here too, so a name with a tab is refused.
bool HasControlChar(const std::string& name)
{
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
    return false;
}

} // namespace

RegistryFileStore::RegistryFileStore(std::string path, std::chrono::milliseconds lockWait)
    : path_(std::move(path))
    , lockWait_(lockWait)
{ }

// With HOME=/home/u/, "/home/u/.config/x" shows as "~/.config/x". An unset or relative HOME leaves
// the path as it is, and so does a path that only shares the prefix, such as "/home/u2/x".
std::string RegistryFileStore::DisplayPath(const std::string& path)
{
    const char* home = std::getenv("HOME");
    std::string prefix = home ? home : "";
    while (prefix.ends_with('/'))
        prefix.pop_back();
    if (!prefix.starts_with('/') || !path.starts_with(prefix + '/'))
        return path;
    return "~" + path.substr(prefix.size());
}

std::string RegistryFileStore::CannotSaveMessage(const std::string& path, const std::string& reason)
{
    return "Cannot save settings to " + DisplayPath(path) + ": " + reason;
}

std::string RegistryFileStore::Where() const { return "the settings file " + DisplayPath(path_); }

// A relative XDG_CONFIG_HOME is ignored. Without an absolute base the path is empty, and OpenKey
// then refuses every key.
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

// On failure file_ is left empty. The notice is given at most once per store, however often Load
// fails.
bool RegistryFileStore::Load()
{
    std::string problem;
    file_ = ParseFileText(ReadFileText(path_), problem);
    if (!file_ && !damageTold_) {
        damageTold_ = true;
        Notice("The settings file \"" + DisplayPath(path_) + "\" cannot be read: " + problem
               + ". Fendrel leaves it as it is and keeps online content off until the file is "
                 "fixed or removed.");
    }
    return file_.has_value();
}

// Relies on file_ holding a file, which OpenKey ensures before any key is open.
void RegistryFileStore::Update(const Change& change)
{
    bool tooLarge = false;
    const auto failure = TryUpdate(change, tooLarge);
    if (!failure)
        return;
    // The running program goes on with the change; the file gets it with the next write
    // that succeeds, unless it could never fit.
    change(*file_);
    if (!tooLarge)
        unsaved_.push_back(change);
    if (!saveTold_) {
        saveTold_ = true;
        Notice(CannotSaveMessage(path_, *failure));
    }
}

// The steps run in this order: folder, lock, reread, replay, apply, size check, replace. The first
// one that fails returns its reason.
std::optional<std::string> RegistryFileStore::TryUpdate(const Change& change, bool& tooLarge)
{
    if (auto failure = CreateFolderOf(path_))
        return failure;
    // Once the user knows, later writes only try: the window must not stall at every one.
    FileLock lock(path_, lockTold_ ? std::chrono::milliseconds(0) : lockWait_);
    if (lock.state() == FileLock::State::Held) {
        // A held lock counts as success to Update: the change is applied and queued here, and only
        // the lock notice is given.
        change(*file_);
        unsaved_.push_back(change);
        if (!lockTold_) {
            lockTold_ = true;
            Notice(kLockHeldMessage);
        }
        return std::nullopt;
    }
    if (lock.state() != FileLock::State::Locked)
        return DisplayPath(FileLock::LockPath(path_)) + ": " + std::strerror(lock.error());
    std::string problem;
    // The file is reread under the lock so that values other processes wrote since Load are kept
    // rather than overwritten from file_.
    auto current = ParseFileText(ReadFileText(path_), problem);
    if (!current)
        return problem;
    // Queued changes are replayed in their original order before the new one. Each is a closure
    // over its key, name and data, so it applies to whatever the file now holds.
    for (const Change& earlier : unsaved_)
        earlier(*current);
    change(*current);
    std::string text = current->Text();
    // A file this program could not read back at the next start would lose every value.
    tooLarge = text.size() > kMaxFileSize;
    // Update still applies the change to file_ but does not queue it, since every later write
    // would fail the same way.
    if (tooLarge)
        return "it would be larger than 4 MiB";
    if (auto failure = ReplaceFile(path_, text))
        return failure;
    // file_ becomes exactly what was written, values from other processes included.
    file_ = std::move(current);
    unsaved_.clear();
    return std::nullopt;
}

bool RegistryFileStore::OpenKey(const std::string& key, bool canCreate)
{
    key_.clear();
    // A leading backslash is dropped, so "\Software\X" and "Software\X" open the same key.
    std::string full = kUserHive + (key.starts_with('\\') ? key.substr(1) : key);
    if (path_.empty() || !RegistryFile::IsValidKeyPath(full))
        return false;
    if (!file_) {
        // Without a folder there is no file to read; the first write says why.
        if (CreateFolderOf(path_).has_value())
            file_.emplace();
        else if (!Load())
            return false;
    }
    // A new key goes through Update and so is written to the file at once.
    if (!file_->HasKey(full)) {
        if (!canCreate)
            return false;
        Update([full](RegistryFile& file) { file.AddKey(full); });
    }
    // Set even when writing the new key failed, because file_ already has it.
    key_ = full;
    return true;
}

bool RegistryFileStore::ValueExists(const std::string& name)
{
    return !key_.empty() && file_->Find(key_, name).has_value();
}

// A missing value, or no open key, throws Error. A value of another type or size, such as a dword
// read as a double, throws InvalidSettingType.
RegistryFile::Value RegistryFileStore::Fetch(const std::string& name, std::uint32_t type,
                                             std::size_t size) const
{
    auto value = key_.empty() ? std::nullopt : file_->Find(key_, name);
    if (!value)
        throw Error(Message("Failed to get data", name));
    if (value->type != type || value->data.size() != size)
        throw InvalidSettingType(Message("Invalid data type", name));
    return *value;
}

void RegistryFileStore::Store(const std::string& name, const RegistryFile::Value& value)
{
    // Without an open key the write is silently dropped.
    if (key_.empty())
        return;
    if (HasControlChar(name))
        throw Error(Message("Failed to set data", name));
    // The closure holds its own copies, so a queued change stays usable after this call returns.
    Update([key = key_, name, value](RegistryFile& file) { file.Set(key, name, value); });
}

// Any non-zero dword reads as true.
bool RegistryFileStore::ReadBool(const std::string& name) { return ReadInteger(name) != 0; }

void RegistryFileStore::WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }

int RegistryFileStore::ReadInteger(const std::string& name)
{
    auto value = Fetch(name, RegistryFile::kRegDword, 4);
    // A dword above 0x7fffffff comes back negative, with ffffffff as -1, matching how WriteInteger
    // stores negatives.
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

// The double's bit pattern is stored as eight little-endian bytes of REG_BINARY, which ReadFloat
// reverses.
void RegistryFileStore::WriteFloat(const std::string& name, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Store(name, {RegistryFile::kRegBinary, LittleEndianBytes(bits, sizeof bits)});
}

std::string RegistryFileStore::ReadString(const std::string& name)
{
    auto value = key_.empty() ? std::nullopt : file_->Find(key_, name);
    if (!value)
        throw Error(Message("Failed to get data", name));
    std::string text(value->data.begin(), value->data.end());
    // Another type, or bytes (a hex(1) form) that are no text of ours.
    if (value->type != RegistryFile::kRegSz || !IsStorableText(text))
        throw InvalidSettingType(Message("Invalid data type", name));
    return text;
}

void RegistryFileStore::WriteString(const std::string& name, const std::string& value)
{
    if (!IsStorableText(value))
        throw Error(Message("Failed to set data", name));
    Store(name, {RegistryFile::kRegSz, std::vector<std::uint8_t>(value.begin(), value.end())});
}

// The change gets the stored text, or nothing when the value is absent, of another type or not
// storable. It may run more than once: on the reread file, then again on every later write that
// replays it. A result that is not storable is not written. Without an open key the change runs on
// nothing and its result is returned unstored.
std::string RegistryFileStore::UpdateString(const std::string& name, const TextChange& change)
{
    if (key_.empty())
        return change(std::nullopt);
    if (HasControlChar(name))
        throw Error(Message("Failed to set data", name));
    Update([key = key_, name, change](RegistryFile& file) {
        std::optional<std::string> stored;
        if (const auto value = file.Find(key, name); value && value->type == RegistryFile::kRegSz) {
            std::string text(value->data.begin(), value->data.end());
            if (IsStorableText(text))
                stored = std::move(text);
        }
        const std::string text = change(stored);
        if (IsStorableText(text))
            file.Set(key, name, {RegistryFile::kRegSz, std::vector<std::uint8_t>(text.begin(), text.end())});
    });
    return ReadStoredString(name).value_or(std::string());
}

// The path is empty when no absolute config or home folder is set.
std::unique_ptr<SettingsStore> CreateUserSettingsStore()
{
    return std::make_unique<RegistryFileStore>(RegistryFileStore::UserSettingsPath());
}

} // namespace fendrel
