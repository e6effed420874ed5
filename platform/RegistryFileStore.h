#pragma once

#include "RegistryFile.h"
#include "SettingsStore.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fendrel {

// The settings store where there is no registry: one registry-export file per user.
//
// The file is read and parsed once, when the key opens; reads answer from that copy. Every
// write takes an exclusive lock on "<file>.lock", re-reads the file, changes only its own
// value and replaces the file atomically (flushed to disk; a symlinked file is replaced where
// the link points), so two running instances keep each other's values and a failed write
// leaves the old file as it was.
//
// A file that cannot be read or parsed (or is no regular file) is never rewritten: the key
// does not open, the user is told once, naming the file and the line, and writes while it is
// broken are skipped. A write the file cannot take (no folder, a link into a missing one, a
// full disk, a lock that cannot be made, a file that would pass the read limit) is kept in
// memory for the session (and goes into the file with the next write that succeeds, unless
// it made the file too large), and the user is told once, with the file and the system's
// reason;
// the key opens in memory too when the file cannot be created. When another program holds
// the lock longer than `lockWait`, the write is kept in memory only, and the user is told
// once. Nothing this store writes is larger than it reads.
class RegistryFileStore : public SettingsStore {
public:
    static constexpr std::chrono::milliseconds kLockWait {2000};
    static constexpr const char* kLockHeldMessage =
        "The settings could not be saved: another program holds them.";
    // The largest file read; a larger one is not ours and is not read into memory.
    static constexpr std::size_t kMaxFileSize = 4 << 20;

    explicit RegistryFileStore(std::string path, std::chrono::milliseconds lockWait = kLockWait);

    // "$XDG_CONFIG_HOME/Fendrel/settings.reg", or "$HOME/.config/Fendrel/settings.reg" when the
    // variable is unset or not absolute; empty when neither variable gives an absolute folder.
    static std::string UserSettingsPath();

    // A path as messages show it: the home folder as "~".
    static std::string DisplayPath(const std::string& path);
    // "Cannot save settings to <file>: <reason>"
    static std::string CannotSaveMessage(const std::string& path, const std::string& reason);

    // `key` is relative to HKEY_CURRENT_USER ("Software\Fendrel"). Creates the file's folder and,
    // with canCreate, the file and the key (in memory only when they cannot be saved); false when
    // no settings path is known or the file is there but unreadable.
    bool OpenKey(const std::string& key, bool canCreate) override;
    bool ValueExists(const std::string& name) override;

    bool ReadBool(const std::string& name) override;
    void WriteBool(const std::string& name, bool value) override;
    int ReadInteger(const std::string& name) override;
    void WriteInteger(const std::string& name, int value) override;
    double ReadFloat(const std::string& name) override;
    void WriteFloat(const std::string& name, double value) override;
    std::string ReadString(const std::string& name) override;
    void WriteString(const std::string& name, const std::string& value) override;
    // The change reads the file as it is under the write's lock; a text it makes that the
    // file cannot keep leaves the value as it was.
    std::string UpdateString(const std::string& name, const TextChange& change) override;

    // "the settings file <file>"
    std::string Where() const override;

    const std::string& path() const { return path_; }

private:
    RegistryFile::Value Fetch(const std::string& name, std::uint32_t type, std::size_t size) const;
    // Writes without an open key are skipped: the window must still close when the file is bad.
    void Store(const std::string& name, const RegistryFile::Value& value);
    // Parses the file into the copy; false (after telling the user once) when it is unusable.
    bool Load();
    // A change of the file; it holds what it needs by value, as it may be replayed later.
    using Change = std::function<void(RegistryFile&)>;
    // Applies `change` to the file under the lock and replaces it; when it cannot, applies it
    // to the copy in memory, keeps it for the next write and tells the user once why.
    void Update(const Change& change);
    // Why the file could not take the earlier unsaved changes and this one; nothing when
    // it took them. `tooLarge` tells that the file would have passed the read limit.
    std::optional<std::string> TryUpdate(const Change& change, bool& tooLarge);

    std::string path_;
    std::chrono::milliseconds lockWait_;
    std::string key_;                  // full path of the open key; empty while none is open
    std::optional<RegistryFile> file_; // the file as last read or written
    bool damageTold_ = false;
    bool lockTold_ = false;
    bool saveTold_ = false;
    std::vector<Change> unsaved_; // changes the file still misses, in order
};

} // namespace fendrel
