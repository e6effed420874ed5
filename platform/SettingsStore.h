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
    // REG_SZ: UTF-8 text without control characters (what a line of the settings file keeps
    // readable). A stored text that is not such text reads as InvalidSettingType; writing one
    // throws "Failed to set data for '<name>'".
    virtual std::string ReadString(const std::string& name) = 0;
    virtual void WriteString(const std::string& name, const std::string& value) = 0;

    // The text under `name` replaced by what `change` makes of it at the moment of writing
    // (given nothing when it is absent or unusable), so that two programs changing one list
    // at once keep each other's change. Returns the text now stored; throws as WriteString.
    using TextChange = std::function<std::string(const std::optional<std::string>& stored)>;
    virtual std::string UpdateString(const std::string& name, const TextChange& change)
    {
        std::string value = change(ReadStoredString(name));
        WriteString(name, value);
        return value;
    }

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
    std::optional<std::string> ReadStoredString(const std::string& name)
    {
        return ReadUsable<std::string>(name, [&] { return ReadString(name); });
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

    // UTF-8 without control characters (below U+0020, DEL) and without overlong forms or
    // surrogates: what a string value may hold.
    static bool IsStorableText(const std::string& text)
    {
        std::size_t i = 0;
        while (i < text.size()) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte < 0x20 || byte == 0x7f)
                return false;
            if (byte < 0x80) {
                ++i;
                continue;
            }
            const std::size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc2 ? 2 : 0;
            if (length == 0 || byte > 0xf4 || i + length > text.size())
                return false;
            char32_t code = byte & (0x7f >> length);
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xc0) != 0x80)
                    return false;
                code = code << 6 | (next & 0x3f);
            }
            const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
            if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                return false;
            i += length;
        }
        return true;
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
