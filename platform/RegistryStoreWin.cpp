// The settings store on Windows: the current user's registry hive through the Win32 API.
#include "Error.h"
#include "SettingsStore.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace fendrel {

namespace {

// Converts in two passes: the first call, with no buffer, returns how many UTF-16 units the text
// needs, and the second fills a string of exactly that size. The length is passed explicitly, so
// no terminator is counted or stored.
std::wstring Wide(const std::string& text)
{
    int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

// The reverse of Wide, in the same two passes: the first call sizes the result in bytes, and the
// second writes the UTF-8 text into it.
std::string Narrow(const std::wstring& text)
{
    int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(std::size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

// Builds the texts SettingsStore documents, e.g. Message("Failed to get data", "Width") gives
// "Failed to get data for 'Width'".
std::string Message(const char* pattern, const std::string& name)
{
    return std::string(pattern) + " for '" + name + "'";
}

class RegistryStoreWin : public SettingsStore {
public:
    ~RegistryStoreWin() override { Close(); }

    // The earlier key is closed first, so a failed open leaves no key open and later writes are
    // skipped. A leading backslash is dropped because the path is relative to HKEY_CURRENT_USER:
    // "\Software\Fendrel" opens "Software\Fendrel".
    bool OpenKey(const std::string& key, bool canCreate) override
    {
        Close();
        std::wstring path = Wide(key.starts_with('\\') ? key.substr(1) : key);
        LONG rc = canCreate
            ? ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                                &key_, nullptr)
            : ::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | KEY_WRITE, &key_);
        // A failed call gives no usable handle, so key_ is reset to null, which Store, Fetch and
        // ValueExists treat as no open key.
        if (rc != ERROR_SUCCESS)
            key_ = nullptr;
        return key_ != nullptr;
    }

    // Only asks whether the name is present, without type or data, so a value of any type counts
    // as existing.
    bool ValueExists(const std::string& name) override
    {
        return key_
            && ::RegQueryValueExW(key_, Wide(name).c_str(), nullptr, nullptr, nullptr, nullptr)
            == ERROR_SUCCESS;
    }

    // Any non-zero REG_DWORD reads as true; a value of another type or size throws from Fetch
    // through ReadInteger.
    bool ReadBool(const std::string& name) override { return ReadInteger(name) != 0; }
    void WriteBool(const std::string& name, bool value) override { WriteInteger(name, value); }

    int ReadInteger(const std::string& name) override
    {
        std::int32_t value = 0;
        Fetch(name, REG_DWORD, &value, sizeof value);
        return value;
    }

    void WriteInteger(const std::string& name, int value) override
    {
        // A fixed 32-bit copy matches REG_DWORD's four bytes, so a negative int is stored as its
        // bit pattern and reads back unchanged.
        std::int32_t data = value;
        Store(name, REG_DWORD, &data, sizeof data);
    }

    double ReadFloat(const std::string& name) override
    {
        double value = 0;
        // The double's raw 8 bytes are kept as REG_BINARY; finiteness is not checked here
        // (ReadStoredSingle does that).
        Fetch(name, REG_BINARY, &value, sizeof value);
        return value;
    }

    void WriteFloat(const std::string& name, double value) override
    {
        Store(name, REG_BINARY, &value, sizeof value);
    }

    std::string ReadString(const std::string& name) override
    {
        DWORD type = 0;
        DWORD size = 0;
        const std::wstring wide = Wide(name);
        if (!key_ || ::RegQueryValueExW(key_, wide.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            throw Error(Message("Failed to get data", name));
        // A byte count that is not a whole number of UTF-16 units cannot be wide text, so it is
        // reported as the wrong type.
        if (type != REG_SZ || size % sizeof(wchar_t) != 0)
            throw InvalidSettingType(Message("Invalid data type", name));
        std::wstring text(size / sizeof(wchar_t), L'\0');
        if (::RegQueryValueExW(key_, wide.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                               &size)
            != ERROR_SUCCESS)
            throw Error(Message("Failed to get data", name));
        // The second query gives the real byte count, and the trailing terminators are dropped:
        // "abc" stored as 8 bytes becomes 4 units, then "abc".
        text.resize(size / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        std::string utf8 = Narrow(text);
        // Checked after conversion, so stored text with control characters reads as the wrong type
        // and ReadStoredString takes it as absent.
        if (!IsStorableText(utf8))
            throw InvalidSettingType(Message("Invalid data type", name));
        return utf8;
    }

    void WriteString(const std::string& name, const std::string& value) override
    {
        if (!IsStorableText(value))
            throw Error(Message("Failed to set data", name));
        const std::wstring wide = Wide(value);
        // The size includes the terminator REG_SZ keeps: "abc" is written as (3 + 1) × 2 = 8
        // bytes.
        Store(name, REG_SZ, wide.c_str(), DWORD((wide.size() + 1) * sizeof(wchar_t)));
    }

private:
    void Close()
    {
        if (key_)
            ::RegCloseKey(key_);
        key_ = nullptr;
    }

    // A larger value than `size` is a wrong size too, not an unreadable value.
    void Fetch(const std::string& name, DWORD type, void* out, DWORD size) const
    {
        // The first query reads only the type and size, so the value is never copied into `out`
        // unless it fits exactly. For example, a 4-byte REG_BINARY asked for as a double throws
        // InvalidSettingType before any copy.
        DWORD actualType = 0;
        DWORD actualSize = 0;
        std::wstring wide = Wide(name);
        if (!key_
            || ::RegQueryValueExW(key_, wide.c_str(), nullptr, &actualType, nullptr, &actualSize)
                != ERROR_SUCCESS)
            throw Error(Message("Failed to get data", name));
        if (actualType != type || actualSize != size)
            throw InvalidSettingType(Message("Invalid data type", name));
        if (::RegQueryValueExW(key_, wide.c_str(), nullptr, &actualType, static_cast<BYTE*>(out), &actualSize)
            != ERROR_SUCCESS)
            throw Error(Message("Failed to get data", name));
    }

    // Without an open key there is nowhere to write; the caller goes on without it.
    void Store(const std::string& name, DWORD type, const void* data, DWORD size)
    {
        // With no open key the write is dropped without an error, as SettingsStore documents.
        if (!key_)
            return;
        if (::RegSetValueExW(key_, Wide(name).c_str(), 0, type, static_cast<const BYTE*>(data), size)
            != ERROR_SUCCESS)
            throw Error(Message("Failed to set data", name));
    }

    // Null while no key is open; owned by this object and closed by Close.
    HKEY key_ = nullptr;
};

} // namespace

// The Windows store starts with no key open; callers must call OpenKey before values can be read
// or written.
std::unique_ptr<SettingsStore> CreateUserSettingsStore() { return std::make_unique<RegistryStoreWin>(); }

} // namespace fendrel
