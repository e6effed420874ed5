#pragma once

#include "Error.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace fendrel {

// A stored value of another type or size than the one asked for.
class InvalidSettingType : public Error {
public:
    using Error::Error;
};

// The per-user settings key (a registry key on Windows, a registry-export text file elsewhere).
// Reads throw fendrel::Error with the user's message: "Invalid data type for '<name>'" (as
// InvalidSettingType), "Failed to get data for '<name>'". A write the store cannot keep
// throws "Failed to set data for '<name>'" unless the store tells the user itself.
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

    // Where the values are kept, as the user's messages name it.
    virtual std::string Where() const { return "the settings"; }

    // The stored value, or nothing when it is absent or unusable: of another type or size,
    // or (ReadSingle) a double that is not finite in single precision. An unusable value is
    // left as it is, taken as absent, and told once, naming where it is kept.
    std::optional<bool> ReadStoredBool(const std::string& name)
    {
        return ReadUsable<bool>(name, [&] { return ReadBool(name); });
    }
    std::optional<int> ReadStoredInteger(const std::string& name)
    {
        return ReadUsable<int>(name, [&] { return ReadInteger(name); });
    }
    std::optional<float> ReadStoredSingle(const std::string& name)
    {
        auto value = ReadUsable<double>(name, [&] { return ReadFloat(name); });
        // NaN fails the comparison too; a value beyond single precision would read as infinity.
        if (value && !(std::fabs(*value) <= std::numeric_limits<float>::max())) {
            TellUnusable(name);
            return std::nullopt;
        }
        return value ? std::optional<float>(static_cast<float>(*value)) : std::nullopt;
    }

    static std::string UnusableMessage(const std::string& name, const std::string& where)
    {
        return "'" + name + "' in " + where
            + " is not a value Fendrel can use; Fendrel goes on as if it were not there.";
    }

    // Receives what the user should know although no call failed (a damaged file left
    // alone, a write that could not be kept, a value not used); each such message is given
    // once.
    using NoticeHandler = std::function<void(const std::string& message)>;
    void SetNoticeHandler(NoticeHandler handler) { notice_ = std::move(handler); }

protected:
    void Notice(const std::string& message) const
    {
        if (notice_)
            notice_(message);
    }

private:
    template <typename T, typename Read>
    std::optional<T> ReadUsable(const std::string& name, Read read)
    {
        if (!ValueExists(name))
            return std::nullopt;
        try {
            return read();
        } catch (const InvalidSettingType&) {
            TellUnusable(name);
            return std::nullopt;
        }
    }

    void TellUnusable(const std::string& name)
    {
        if (toldUnusable_.insert(name).second)
            Notice(UnusableMessage(name, Where()));
    }

    NoticeHandler notice_;
    std::set<std::string> toldUnusable_;
};

// The platform's store for the current user.
std::unique_ptr<SettingsStore> CreateUserSettingsStore();

} // namespace fendrel
