#pragma once

#include "RegistryFile.h"
#include "SettingsStore.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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
// does not open, the user is told once, naming the file and the line, and a write while it is
// broken fails. When another program holds the lock longer than `lockWait`, the write is
// skipped, kept in memory only, and the user is told once.
class RegistryFileStore : public SettingsStore {
public:
    static constexpr std::chrono::milliseconds kLockWait {2000};
    static constexpr const char* kLockHeldMessage =
        "The settings could not be saved: another program holds them.";

    explicit RegistryFileStore(std::string path, std::chrono::milliseconds lockWait = kLockWait);

    // "$XDG_CONFIG_HOME/Fendrel/settings.reg", or "$HOME/.config/Fendrel/settings.reg" when the
    // variable is unset or not absolute; empty when neither variable gives an absolute folder.
    static std::string UserSettingsPath();

    // `key` is relative to HKEY_CURRENT_USER ("Software\Fendrel"). Creates the file's folder and,
    // with canCreate, the file and the key; false when any of that fails or the file is unreadable.
    bool OpenKey(const std::string& key, bool canCreate) override;
    bool ValueExists(const std::string& name) override;

    bool ReadBool(const std::string& name) override;
    void WriteBool(const std::string& name, bool value) override;
    int ReadInteger(const std::string& name) override;
    void WriteInteger(const std::string& name, int value) override;
    double ReadFloat(const std::string& name) override;
    void WriteFloat(const std::string& name, double value) override;

    const std::string& path() const { return path_; }

private:
    RegistryFile::Value Fetch(const std::string& name, std::uint32_t type, std::size_t size) const;
    // Writes without an open key are skipped: the window must still close when the file is bad.
    void Store(const std::string& name, const RegistryFile::Value& value);
    // Parses the file into the copy; false (after telling the user once) when it is unusable.
    bool Load();
    // Applies `change` to the file under the lock and replaces it; false when it cannot.
    bool Update(const std::function<void(RegistryFile&)>& change);

    std::string path_;
    std::chrono::milliseconds lockWait_;
    std::string key_;                  // full path of the open key; empty while none is open
    std::optional<RegistryFile> file_; // the file as last read or written
    bool damageTold_ = false;
    bool lockTold_ = false;
};

} // namespace fendrel
