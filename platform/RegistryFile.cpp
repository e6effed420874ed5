/*
 * Reads and rewrites registry-export text line by line. Parse checks the header and joins
 * backslash-continued value lines into one logical line, which ParseLine reads. Every physical
 * line's raw bytes are kept next to what was understood, so Text() concatenates them back
 * unchanged. Lookups scan lines_ in order and keep the last match. Set either reformats the
 * matched line in place, keeping its ending, or inserts a new line after the key's last value. New
 * lines take the header's line ending, or CRLF when the header line has none.
 */
#include "RegistryFile.h"

#include "AsciiText.h"

#include <cstdio>

namespace fendrel {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Only space and tab count as blanks. A CR inside a line is not trimmed and later fails the
// control-character check.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Tabs are the only control characters a line may hold; a stray CR is one too.
bool HasControlChar(std::string_view content)
{
    // Bytes from 0x80 up, as in UTF-8 text, pass.
    for (char c : content)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return true;
    return false;
}

// Physical lines, each with its own ending ("\n" or "\r\n"); the last may have none.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    // Each piece keeps its '\n', so joining the pieces gives back the text exactly: "a\nb" gives
    // "a\n" and "b".
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        end = (end == std::string_view::npos) ? text.size() : end + 1;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return lines;
}

std::string_view LineEnding(std::string_view raw)
{
    // A CR just before the LF belongs to the ending; a lone CR elsewhere stays in the content.
    if (raw.ends_with("\r\n"))
        return raw.substr(raw.size() - 2);
    if (raw.ends_with("\n"))
        return raw.substr(raw.size() - 1);
    return {};
}

std::string_view Content(std::string_view raw) { return raw.substr(0, raw.size() - LineEnding(raw).size()); }

// A quoted name or text at the front of `in`; only \\ and \" are escapes, as regedit writes them.
std::optional<std::string> TakeQuoted(std::string_view& in)
{
    if (in.empty() || in.front() != '"')
        return std::nullopt;
    std::string out;
    // On success `in` is advanced past the closing quote so the caller can check what follows; on
    // failure `in` is left as it was. "a\"b" yields a"b. An unterminated text refuses.
    for (std::size_t i = 1; i < in.size(); ++i) {
        char c = in[i];
        if (c == '"') {
            in.remove_prefix(i + 1);
            return out;
        }
        if (c == '\\') {
            // A backslash at the very end, or before any character other than a backslash or quote
            // (\n, for one), refuses the whole text.
            if (++i == in.size() || (in[i] != '\\' && in[i] != '"'))
                return std::nullopt;
            c = in[i];
        }
        out.push_back(c);
    }
    return std::nullopt;
}

// The one reader of hexadecimal numbers here: 1 to 8 digits, nothing else.
std::optional<std::uint32_t> ParseHexNumber(std::string_view digits)
{
    // Nine or more digits would overflow 32 bits, so they are refused rather than wrapped. No
    // digits at all, as in a bare "dword:", is refused too.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t number = 0;
    for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0)
            return std::nullopt;
        // "1f" runs 0 → 0x1 → 0x1f = 31.
        number = number << 4 | std::uint32_t(d);
    }
    return number;
}

// "aa,bb,cc" (possibly empty); every byte exactly two digits, no trailing comma.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view list)
{
    // Takes two digits, then one comma, at a time: "0a,ff" gives {10, 255}, while "a,ff", "0a,ff,"
    // and "0a, ff" are all refused.
    std::vector<std::uint8_t> bytes;
    if (list.empty())
        return bytes;
    // Each byte takes at most three characters with its comma, so this covers the whole list.
    bytes.reserve(list.size() / 3 + 1);
    for (;;) {
        const auto byte = list.size() >= 2 ? ParseHexNumber(list.substr(0, 2)) : std::nullopt;
        if (!byte)
            return std::nullopt;
        bytes.push_back(std::uint8_t(*byte));
        list.remove_prefix(2);
        if (list.empty())
            return bytes;
        if (list.front() != ',')
            return std::nullopt;
        list.remove_prefix(1);
    }
}

// A joined line (`continued`) may only hold a byte list; a text or dword cannot span lines.
std::optional<RegistryFile::Value> ParseData(std::string_view data, bool continued)
{
    RegistryFile::Value value;
    if (!continued && data.starts_with('"')) {
        auto text = TakeQuoted(data);
        if (!text || !data.empty())
            return std::nullopt;
        value.type = RegistryFile::kRegSz;
        value.data.assign(text->begin(), text->end());
        return value;
    }
    // Case is ignored, so "DWORD:" reads as well.
    if (!continued && StartsWithIgnoringAsciiCase(data, "dword:")) {
        auto number = ParseHexNumber(data.substr(6));
        if (!number)
            return std::nullopt;
        value.type = RegistryFile::kRegDword;
        // Kept little-endian: dword:00000102 gives the bytes 02 01 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            value.data.push_back(std::uint8_t(*number >> shift));
        return value;
    }
    if (StartsWithIgnoringAsciiCase(data, "hex:")) {
        value.type = RegistryFile::kRegBinary;
        data.remove_prefix(4);
    } else if (StartsWithIgnoringAsciiCase(data, "hex(")) {
        // The type is hexadecimal too, so hex(a) is type 10. A hex(1) value keeps type 1 even
        // though it was written as bytes.
        std::size_t close = data.find("):");
        auto type =
            close == std::string_view::npos ? std::nullopt : ParseHexNumber(data.substr(4, close - 4));
        if (!type)
            return std::nullopt;
        value.type = *type;
        data.remove_prefix(close + 2);
    } else {
        return std::nullopt;
    }
    auto bytes = ParseHexBytes(data);
    if (!bytes)
        return std::nullopt;
    value.data = std::move(*bytes);
    return value;
}

// Escapes exactly the two characters TakeQuoted unescapes, so the pair round-trips.
std::string Quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out.push_back('\\');
        out.push_back(c);
    }
    return out + '"';
}

// Picks a form that reads back to the same Value. The dword form is used only for a four-byte
// dword, and a quoted text only for text without control characters. Everything else becomes a hex
// list, so a two-byte type 4 becomes hex(4):01,00.
std::string FormatData(const RegistryFile::Value& value)
{
    char buffer[32];
    if (value.type == RegistryFile::kRegDword && value.data.size() == 4) {
        std::uint32_t number = 0;
        for (int i = 3; i >= 0; --i)
            number = number << 8 | value.data[std::size_t(i)];
        // %08x always writes eight digits, within ParseHexNumber's limit.
        std::snprintf(buffer, sizeof buffer, "dword:%08x", unsigned(number));
        return buffer;
    }
    std::string text(value.data.begin(), value.data.end());
    if (value.type == RegistryFile::kRegSz && !HasControlChar(text))
        return Quote(text);
    if (value.type == RegistryFile::kRegBinary)
        std::snprintf(buffer, sizeof buffer, "hex:");
    else
        std::snprintf(buffer, sizeof buffer, "hex(%x):", unsigned(value.type));
    std::string out = buffer;
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        // The list is written on one line without continuations; Parse reads lines of any length.
        std::snprintf(buffer, sizeof buffer, i == 0 ? "%02x" : ",%02x", unsigned(value.data[i]));
        out += buffer;
    }
    return out;
}

std::string FormatValueLine(std::string_view name, const RegistryFile::Value& value)
{
    // An empty name is written as @, which ParseLine reads back as the empty name.
    return (name.empty() ? std::string("@") : Quote(name)) + '=' + FormatData(value);
}

} // namespace

// Walks the backslash-separated parts. An empty part from a leading, doubled or trailing backslash
// fails, as in "HKEY_A\\B\\". Brackets would end a key line early, so they are refused. The HKEY_
// prefix is matched without regard to case.
bool RegistryFile::IsValidKeyPath(std::string_view path)
{
    if (!StartsWithIgnoringAsciiCase(path, "HKEY_") || path.find_first_of("[]") != std::string_view::npos
        || HasControlChar(path))
        return false;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = path.find('\\', start);
        if (end == start || start == path.size())
            return false;
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

// Only the header line, ended with eol_, which is still CRLF here.
RegistryFile::RegistryFile() { lines_.push_back({LineKind::Other, std::string(kHeader) + eol_, {}, {}}); }

// Blank and comment lines come back as Other with nothing else set. Trailing blanks are dropped
// but leading ones are not, so an indented key or value line is refused.
std::optional<RegistryFile::Line> RegistryFile::ParseLine(std::string_view content, bool continued)
{
    Line line;
    std::string_view trimmed = TrimRight(content);
    if (TrimLeft(trimmed).empty() || TrimLeft(trimmed).starts_with(';'))
        return line;
    if (trimmed.starts_with('[')) {
        if (!trimmed.ends_with(']') || !IsValidKeyPath(trimmed.substr(1, trimmed.size() - 2)))
            return std::nullopt;
        line.kind = LineKind::Key;
        line.name = trimmed.substr(1, trimmed.size() - 2);
        return line;
    }
    std::optional<std::string> name;
    if (trimmed.starts_with('@')) {
        name.emplace();
        trimmed.remove_prefix(1);
    } else {
        name = TakeQuoted(trimmed);
    }
    // Nothing may stand between the name and '=': "a" = 1 is refused.
    if (!name || !trimmed.starts_with('='))
        return std::nullopt;
    auto value = ParseData(trimmed.substr(1), continued);
    if (!value)
        return std::nullopt;
    line.kind = LineKind::Value;
    line.name = std::move(*name);
    line.value = std::move(*value);
    return line;
}

std::optional<RegistryFile> RegistryFile::Parse(std::string_view text, std::size_t* failedLine)
{
    std::size_t lineNumber = 1;
    auto fail = [&]() -> std::optional<RegistryFile> {
        if (failedLine)
            *failedLine = lineNumber;
        return std::nullopt;
    };
    if (text.find('\0') != std::string_view::npos)
        return fail(); // UTF-16 or binary data
    std::vector<std::string_view> raw = SplitLines(text);
    if (raw.empty())
        return fail();
    std::string_view header = Content(raw[0]);
    // The mark may precede the header. It stays in the raw header line and so is written back.
    if (header.starts_with(kUtf8Bom))
        header.remove_prefix(kUtf8Bom.size());
    if (TrimRight(header) != kHeader)
        return fail();

    RegistryFile file;
    file.lines_.reserve(raw.size());
    // Replaces the constructor's header with the file's own bytes, ending included.
    file.lines_[0].raw = std::string(raw[0]);
    // A header line without an ending leaves new lines on CRLF.
    if (!LineEnding(raw[0]).empty())
        file.eol_ = std::string(LineEnding(raw[0]));
    bool inKey = false;
    std::string logical;
    for (std::size_t i = 1; i < raw.size(); ++i) {
        lineNumber = i + 1;
        std::string_view content = Content(raw[i]);
        logical.assign(content);
        std::size_t first = i;
        // Long byte lists go on over lines that end in a backslash and start indented.
        // Each piece is appended once, so a long list costs time in proportion to its length.
        bool isValue = content.starts_with('"') || content.starts_with('@');
        // Only unindented value lines may continue, because `isValue` is read from the untrimmed
        // content.
        while (isValue && TrimRight(logical).ends_with('\\')) {
            // Points at the continuation line in case it is missing or unindented.
            lineNumber = i + 2;
            // Fails when the last line ends in a backslash, or when the line after it is empty or
            // not indented.
            if (++i == raw.size() || Content(raw[i]).empty() || !IsBlank(Content(raw[i])[0]))
                return fail();
            // Drops trailing blanks and the backslash, then appends the next piece without its
            // leading blanks: "01,\" then "  02" becomes "01,02".
            logical.resize(TrimRight(logical).size() - 1);
            logical += TrimLeft(Content(raw[i]));
        }
        // Any other failure names the first physical line of the logical one.
        lineNumber = first + 1;
        if (HasControlChar(logical))
            return fail();
        auto line = ParseLine(logical, i != first);
        // A value line before any key line makes the file invalid.
        if (!line || (line->kind == LineKind::Value && !inKey))
            return fail();
        inKey = inKey || line->kind == LineKind::Key;
        // A joined value keeps every physical line in one raw, so Set replaces them all with a
        // single line.
        for (std::size_t j = first; j <= i; ++j)
            line->raw += raw[j];
        file.lines_.push_back(std::move(*line));
    }
    return file;
}

// Scans the whole file and keeps the last match, as an import would.
int RegistryFile::LastKeyLine(std::string_view key) const
{
    int found = -1;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == LineKind::Key && EqualsIgnoringAsciiCase(lines_[i].name, key))
            found = int(i);
    return found;
}

// `inKey` is reset at every key line, so values under any repeat of the key count, and the last
// one wins.
int RegistryFile::LastValueLine(std::string_view key, std::string_view name) const
{
    int found = -1;
    bool inKey = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == LineKind::Key)
            inKey = EqualsIgnoringAsciiCase(line.name, key);
        else if (line.kind == LineKind::Value && inKey && EqualsIgnoringAsciiCase(line.name, name))
            found = int(i);
    }
    return found;
}

// Just after the key's last value, so that comments and blank lines before the next key stay there.
int RegistryFile::InsertionPoint(int keyLine) const
{
    // With the key at index 3, values at 4 and 5, a comment at 6 and the next key at 7, this
    // returns 6.
    int point = keyLine + 1;
    for (std::size_t i = std::size_t(point); i < lines_.size(); ++i) {
        if (lines_[i].kind == LineKind::Key)
            break;
        if (lines_[i].kind == LineKind::Value)
            point = int(i) + 1;
    }
    return point;
}

// Without this, text appended after a last line that has no ending would run into it.
void RegistryFile::EndLastLine()
{
    if (LineEnding(lines_.back().raw).empty())
        lines_.back().raw += eol_;
}

bool RegistryFile::HasKey(std::string_view key) const { return LastKeyLine(key) >= 0; }

std::optional<RegistryFile::Value> RegistryFile::Find(std::string_view key, std::string_view name) const
{
    int index = LastValueLine(key, name);
    if (index < 0)
        return std::nullopt;
    return lines_[std::size_t(index)].value;
}

std::vector<RegistryFile::ValueName> RegistryFile::ValueNames() const
{
    std::vector<ValueName> names;
    std::string key;
    for (const Line& line : lines_) {
        if (line.kind == LineKind::Key)
            key = line.name;
        else if (line.kind == LineKind::Value)
            names.push_back({key, line.name});
    }
    return names;
}

// A key that already exists in any case spelling is not added again.
void RegistryFile::AddKey(std::string_view key)
{
    if (HasKey(key))
        return;
    EndLastLine();
    // A blank line separates the new key from whatever content ends the file.
    if (!TrimLeft(Content(lines_.back().raw)).empty())
        lines_.push_back({LineKind::Other, eol_, {}, {}});
    lines_.push_back({LineKind::Key, '[' + std::string(key) + ']' + eol_, std::string(key), {}});
}

// An existing line keeps its own spelling of the name and its ending; only the data part is
// rewritten.
void RegistryFile::Set(std::string_view key, std::string_view name, const Value& value)
{
    int index = LastValueLine(key, name);
    if (index >= 0) {
        Line& line = lines_[std::size_t(index)];
        line.raw = FormatValueLine(line.name, value) + std::string(LineEnding(line.raw));
        line.value = value;
        return;
    }
    AddKey(key);
    int point = InsertionPoint(LastKeyLine(key));
    // The insertion point is the end when nothing follows the key's last value (or the key
    // itself), so that last line needs its ending first.
    if (std::size_t(point) == lines_.size())
        EndLastLine();
    Line line {LineKind::Value, FormatValueLine(name, value) + eol_, std::string(name), value};
    lines_.insert(lines_.begin() + point, std::move(line));
}

std::string RegistryFile::Text() const
{
    std::string text;
    for (const Line& line : lines_)
        text += line.raw;
    return text;
}

} // namespace fendrel
