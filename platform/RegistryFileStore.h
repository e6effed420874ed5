#pragma once

#include "RegistryFile.h"
#include "SettingsStore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace fendrel {

// The settings store where there is no registry: one registry-export file per user.
//
// Every read looks at the file as it is now; every write takes an exclusive lock on
// "<file>.lock", re-reads the file, changes only its own value and replaces the file through
// "<file>.tmp" (written, flushed, renamed), so two running instances keep each other's values
// and a failed write leaves the old file as it was. A file that cannot be parsed is never
// rewritten: the key does not open, and a write while it is broken fails.
class RegistryFileStore : public SettingsStore {
public:
    explicit RegistryFileStore(std::string path);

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

    std::string path_;
    std::string key_; // full path of the open key; empty while none is open
};

} // namespace fendrel
