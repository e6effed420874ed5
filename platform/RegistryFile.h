#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fendrel {

// A registry-export text file ("Windows Registry Editor Version 5.00") held as its lines, so
// that everything this program does not know (other keys, other values, comments, spacing,
// line endings) is written back exactly as it was read.
//
// Encoding: 8-bit text without a byte-order mark. Everything this program writes is ASCII (a
// text value is UTF-8, and the program's own texts, file addresses, are ASCII), which reads the
// same as UTF-8 on Linux and in any Windows code page, and regedit imports such files as readily
// as the UTF-16 files it exports itself; a UTF-16 file is rejected, never rewritten.
//
// Parse() is strict: it accepts only the header, blank lines, ';' comments, key lines
// "[HKEY_...\...]" and value lines in export syntax ("Name"= or @= followed by "text",
// dword:<1-8 hex digits>, hex:<bytes> or hex(<type>):<bytes>, bytes continued with ",\").
// Anything else, including import-only forms ([-Key], "Name"=-), makes the whole file invalid.
class RegistryFile {
public:
    // Registry data types as the registry numbers them.
    static constexpr std::uint32_t kRegSz = 1;
    static constexpr std::uint32_t kRegBinary = 3;
    static constexpr std::uint32_t kRegDword = 4;

    struct Value {
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data; // REG_SZ: the unescaped text bytes, no terminator
        friend bool operator==(const Value&, const Value&) = default;
    };

    struct ValueName {
        std::string key; // full key path
        std::string name;
    };

    static constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

    // A new file holding only the header; new lines end in CRLF as regedit writes them.
    RegistryFile();
    // Empty when the text is not a file this program may read or rewrite; `failedLine` then
    // receives the number (from 1) of the line that could not be read. Linear in the text.
    static std::optional<RegistryFile> Parse(std::string_view text, std::size_t* failedLine = nullptr);

    // A full key path that a key line can hold: "HKEY_..." with non-empty parts, no brackets.
    static bool IsValidKeyPath(std::string_view key);

    // Key paths are full ("HKEY_CURRENT_USER\Software\Fendrel"); names compare without regard to
    // ASCII case, as the registry compares them. When a key or value occurs twice, the last one
    // counts, as it does when the file is imported.
    bool HasKey(std::string_view key) const;
    std::optional<Value> Find(std::string_view key, std::string_view name) const;
    // Every value line's key and name, in file order (a name occurring twice, twice).
    std::vector<ValueName> ValueNames() const;

    // Adds the key at the end of the file when it is missing.
    void AddKey(std::string_view key);
    // Replaces the value's line in place, or adds it to the key (adding the key when missing).
    void Set(std::string_view key, std::string_view name, const Value& value);

    std::string Text() const;

private:
    enum class LineKind { Other, Key, Value };
    struct Line {
        LineKind kind = LineKind::Other;
        std::string raw;  // the exact bytes, line ending(s) included
        std::string name; // key path or value name
        Value value;
    };

    static std::optional<Line> ParseLine(std::string_view content, bool continued);

    int LastKeyLine(std::string_view key) const;
    int LastValueLine(std::string_view key, std::string_view name) const;
    int InsertionPoint(int keyLine) const;
    void EndLastLine();

    std::vector<Line> lines_;
    std::string eol_ = "\r\n";
};

} // namespace fendrel
