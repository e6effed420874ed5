#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace fendrel {

// The per-user settings key (a registry key on Windows, a registry-export text file elsewhere).
// Reads and writes throw fendrel::Error with the user's message:
//   "Invalid data type for '<name>'", "Failed to get data for '<name>'",
//   "Failed to set data for '<name>'".
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // Opens `key` ("Software\\Fendrel") under the current user's hive, creating it if missing
    // and canCreate is set. While no key is open, writes are skipped and ValueExists is false.
    virtual bool OpenKey(const std::string& key, bool canCreate) = 0;
    virtual bool ValueExists(const std::string& name) = 0;

    virtual bool ReadBool(const std::string& name) = 0; // REG_DWORD, non-zero is true
    virtual void WriteBool(const std::string& name, bool value) = 0;
    virtual int ReadInteger(const std::string& name) = 0; // REG_DWORD, signed
    virtual void WriteInteger(const std::string& name, int value) = 0;
    virtual double ReadFloat(const std::string& name) = 0; // REG_BINARY, 8-byte double
    virtual void WriteFloat(const std::string& name, double value) = 0;

    // Receives what the user should know although no call failed (a damaged file left
    // alone, a write skipped); each such message is given once.
    using NoticeHandler = std::function<void(const std::string& message)>;
    void SetNoticeHandler(NoticeHandler handler) { notice_ = std::move(handler); }

protected:
    void Notice(const std::string& message) const
    {
        if (notice_)
            notice_(message);
    }

private:
    NoticeHandler notice_;
};

// The platform's store for the current user.
std::unique_ptr<SettingsStore> CreateUserSettingsStore();

} // namespace fendrel
