/*
 * Reads and writes a loan as a JSON text file. Reading goes ReadSmallFile, then ParseLoanFileText,
 * which drives the nlohmann SAX parser through TrackedInput and DomBuilder so that deep nesting,
 * repeated keys and fault positions are caught, then DocumentOf checks format and version before
 * LoanReader turns each known key into a LoanDocument field, throwing Error on the first bad
 * value. Writing goes LoanFileText, which builds the JSON, reads it back through the same
 * LoanReader and refuses the save unless the result equals the document and fits the size limit;
 * WriteLoanFile then stores it through AtomicFile, flushed to disk.
 */
#include "LoanFile.h"

#include "AtomicFile.h"
#include "DecimalText.h"
#include "Error.h"
#include "FileDescriptor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fendrel {
namespace {

using Json = nlohmann::json;

// Our own keys nest three deep; anything deeper is no loan, and a limit keeps a hostile file
// from costing a value per byte of brackets.
constexpr int kMaxDepth = 32;

constexpr std::string_view kAmountAccepts =
    "an amount from 0 to 922337203685477.5807 with at most 4 decimals, as a text such as \"250000.00\"";
constexpr std::string_view kPercentAccepts =
    "a percentage from 0 to 50 with at most 4 decimals, as a text such as \"6.125\"";
constexpr std::string_view kSignedPercentAccepts =
    "a percentage from -50 to 50 with at most 4 decimals, as a text such as \"7.5\"";
constexpr std::string_view kMonthAccepts = "a month \"YYYY-MM\" from \"0001-01\" to \"9999-12\"";
constexpr std::string_view kPointsAccepts =
    "a percentage of the amount from 0 to 100 with at most 3 decimals, as a text such as \"1.25\"";

// The shortest decimal text that reads back as `value`; "nan" and exponents fail the reader.
std::string ShortestText(double value)
{
    // A fixed-notation text of a finite double fits here; if it did not, the text becomes "?",
    // which the reader refuses like "nan".
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Checks every value of a loan object and builds the loan; every fault throws before the
// caller's loan could change. `prefix` starts each message.
class LoanReader {
public:
    // The prefix names the file when opening and the failed save when LoanFileText checks its own
    // output, so one reader serves both paths.
    explicit LoanReader(std::string prefix)
        : prefix_(std::move(prefix))
    { }

    // Every refusal leaves through Fail; Bad words it as "\"rate\" must be <accepts>", so a
    // message always names the dotted key and the form it takes.
    [[noreturn]] void Fail(const std::string& reason) const { throw Error(prefix_ + reason); }
    [[noreturn]] void Bad(const std::string& key, std::string_view accepts) const
    {
        Fail("\"" + key + "\" must be " + std::string(accepts));
    }

    // Values go into a local document, so the caller's loan changes only if the whole object
    // passes. Only known keys are looked up, so unknown keys are ignored, and the first missing
    // required key in this order is the one reported.
    LoanDocument Read(const Json& root) const
    {
        LoanDocument document;
        LoanParameters& loan = document.loan;
        document.name = Text(root, "", "name");
        document.notes = Text(root, "", "notes");
        loan.amount = Amount(Require(root, "", "amount"), "amount");
        loan.annualRatePercent = Percent(Require(root, "", "rate"), "rate");
        loan.startDate = StartDate(Require(root, "", "start"));
        loan.termYears = TermYears(Require(root, "", "term_years"));
        loan.taxRatePercent = Percent(Require(root, "", "property_tax_percent"), "property_tax_percent");
        loan.pmiRatePercent = Percent(Require(root, "", "pmi_percent"), "pmi_percent");
        // Optional keys left out keep the default value of their LoanDocument fields.
        if (const Json* value = Find(root, "home_value"))
            loan.extras.homeValue = Amount(*value, "home_value");
        if (const Json* value = Find(root, "pmi_ends")) {
            // A non-string value equals neither text, so a number or object here is refused as
            // well.
            if (*value != "auto" && *value != "request")
                Bad("pmi_ends", "\"auto\" or \"request\"");
            loan.extras.pmiEnds =
                *value == "auto" ? PmiTermination::Automatic : PmiTermination::BorrowerRequested;
        }
        if (const Json* extra = Find(root, "extra"))
            ReadExtra(Object(*extra, "extra"), loan.extras);
        if (const Json* costs = Find(root, "costs"))
            ReadCosts(Object(*costs, "costs"), loan.costs);
        if (const Json* list = Find(root, "rate_changes"))
            ReadRateChanges(*list, loan.rateChanges);
        if (const Json* arm = Find(root, "adjustable_rate"))
            loan.adjustableRate = ReadAdjustableRate(Object(*arm, "adjustable_rate"));
        // Runs last, since the expansion needs the rate, start, term and preset, and the stored
        // changes must already be in the list; files of any other version keep rate_changes
        // exactly as read.
        if (loan.adjustableRate && IsVersion1(root))
            DropStoredExpansion(loan);
        return document;
    }

private:
    // DocumentOf has already required an unsigned version of at least 1; a root without one simply
    // counts as not version 1.
    static bool IsVersion1(const Json& root)
    {
        const auto version = root.find("version");
        return version != root.end() && version->is_number_unsigned() && version->get<std::uint64_t>() == 1;
    }

    // Version 1 stored the changes the preset had filled in, which may be stale by now: those
    // equal to its expansion from the file's own inputs go, the user's own entries stay.
    static void DropStoredExpansion(LoanParameters& loan)
    {
        // The expansion uses the values just read from this file, not any current defaults.
        const std::vector<RateChange> stored = ExpandAdjustableRate(
            *loan.adjustableRate, loan.annualRatePercent, loan.startDate, loan.termYears);
        // A change is dropped when it equals any expanded change, month and rate alike; a user
        // entry identical to one is dropped with them.
        std::erase_if(loan.rateChanges, [&stored](const RateChange& change) {
            return std::find(stored.begin(), stored.end(), change) != stored.end();
        });
    }

    // Builds the dotted path shown in messages: parent "extra.one_time[2]" and key "month" give
    // "extra.one_time[2].month"; an empty parent means a top-level key.
    static std::string Key(const std::string& parent, std::string_view key)
    {
        return parent.empty() ? std::string(key) : parent + "." + std::string(key);
    }

    // Returns null for an absent key, which callers treat as "keep the default".
    static const Json* Find(const Json& object, const char* key)
    {
        const auto found = object.find(key);
        return found == object.end() ? nullptr : &*found;
    }

    // The message names the full path, so a missing month in the third rate change reads
    // "\"rate_changes[2].month\" is missing".
    const Json& Require(const Json& object, const std::string& parent, const char* key) const
    {
        const Json* value = Find(object, key);
        if (!value)
            Fail("\"" + Key(parent, key) + "\" is missing");
        return *value;
    }

    // Returns the same value, so callers can check and use it in one expression.
    const Json& Object(const Json& value, const std::string& key) const
    {
        if (!value.is_object())
            Bad(key, "an object");
        return value;
    }

    // An absent key and an empty text read alike, as an empty string.
    std::string Text(const Json& object, const std::string& parent, const char* key) const
    {
        const Json* value = Find(object, key);
        if (!value)
            return {};
        if (!value->is_string())
            Bad(Key(parent, key), "a text");
        return value->get<std::string>();
    }

    // Only a JSON text is taken: the number 250000 is refused, since a double could not carry the
    // exact decimals that ParseFixedPoint keeps as a whole count.
    std::int64_t Amount(const Json& value, const std::string& key) const
    {
        const auto amount =
            value.is_string() ? ParseFixedPoint(value.get_ref<const std::string&>(), 4) : std::nullopt;
        if (!amount)
            Bad(key, kAmountAccepts);
        return *amount;
    }

    // The check and the division treat the parsed count as ten-thousandths: "6.125" reads as
    // 61250, under the 500000 limit, and returns 6.125.
    double Percent(const Json& value, const std::string& key) const
    {
        const auto percent = value.is_string()
            ? ParseFixedPoint(value.get_ref<const std::string&>(), inputs::kPercentDecimals)
            : std::nullopt;
        if (!percent || *percent > 50 * 10'000)
            Bad(key, kPercentAccepts);
        // Both integers are exact, so the quotient is the double nearest the decimal, as
        // the inputs read it.
        return static_cast<double>(*percent) / 10'000;
    }

    // is_number_integer holds for both signed and unsigned JSON integers; the bounds come from
    // inputs, inclusive.
    int TermYears(const Json& value) const
    {
        if (!value.is_number_integer() || value.get<std::int64_t>() < inputs::kMinTermYears
            || value.get<std::int64_t>() > inputs::kMaxTermYears)
            Bad("term_years", "a whole number of years from 1 to 50, such as 30");
        return static_cast<int>(value.get<std::int64_t>());
    }

    // "YYYY-MM-DD", or "YYYY-MM" for the first of the month.
    Date StartDate(const Json& value) const
    {
        // Exactly seven characters means the month form, which becomes the first day of that
        // month; any other length goes to ParseIsoDate.
        std::optional<Date> date;
        if (value.is_string()) {
            const std::string_view text = value.get_ref<const std::string&>();
            if (text.size() == 7) {
                if (const auto month = ParseYearMonth(text))
                    date = Date {month->year, month->month, 1};
            } else {
                date = ParseIsoDate(text);
            }
        }
        // An unparsable text, a non-string value and a date outside the limits all get the same
        // message.
        if (!date || *date < kMinStartDate || *date > kMaxStartDate)
            Bad("start", "a date \"YYYY-MM-DD\" from \"0001-01-01\" to \"4637-11-25\"");
        return *date;
    }

    // Each key of "extra" is optional; one-time payments are appended in file order, with no
    // sorting or merging here.
    void ReadExtra(const Json& extra, ExtraPayments& extras) const
    {
        if (const Json* value = Find(extra, "monthly"))
            extras.monthly = Amount(*value, "extra.monthly");
        if (const Json* value = Find(extra, "yearly"))
            extras.yearly = Amount(*value, "extra.yearly");
        if (const Json* value = Find(extra, "yearly_month")) {
            if (!value->is_number_integer() || value->get<std::int64_t>() < 1
                || value->get<std::int64_t>() > 12)
                Bad("extra.yearly_month", "a month from 1 to 12");
            extras.yearlyMonth = static_cast<int>(value->get<std::int64_t>());
        }
        if (const Json* list = Find(extra, "one_time")) {
            if (!list->is_array())
                Bad("extra.one_time", "a list of payments");
            // The index in the key lets a message point at one entry, such as
            // "extra.one_time[3].amount".
            for (std::size_t i = 0; i < list->size(); ++i) {
                const std::string key = "extra.one_time[" + std::to_string(i) + "]";
                const Json& item = (*list)[i];
                if (!item.is_object())
                    Bad(key, "an object with \"month\" and \"amount\"");
                // The month is read before the amount, so an entry with both wrong reports the
                // month.
                const auto month = Month(Require(item, key, "month"), key + ".month");
                extras.oneTime.push_back(
                    {month.year, month.month, Amount(Require(item, key, "amount"), key + ".amount")});
            }
        }
    }

    // Shared by one-time payments and rate changes, so both accept the same month form.
    YearMonth Month(const Json& value, const std::string& key) const
    {
        const auto month =
            value.is_string() ? ParseYearMonth(value.get_ref<const std::string&>()) : std::nullopt;
        if (!month)
            Bad(key, kMonthAccepts);
        return *month;
    }

    // As Percent, with a sign allowed: an assumed index can fall below zero.
    double SignedPercent(const Json& value, const std::string& key) const
    {
        // "-0.25" reads as -2500 and returns -0.25; the range is symmetric, from -500000 to 500000
        // counts.
        const auto percent = value.is_string()
            ? ParseSignedFixedPoint(value.get_ref<const std::string&>(), inputs::kPercentDecimals)
            : std::nullopt;
        if (!percent || *percent > 50 * 10'000 || *percent < -50 * 10'000)
            Bad(key, kSignedPercentAccepts);
        return static_cast<double>(*percent) / 10'000;
    }

    // Both bounds are inclusive; `accepts` is the caller's own wording, since the limits differ
    // per key.
    int WholeNumber(const Json& value, const std::string& key, int low, int high,
                    std::string_view accepts) const
    {
        if (!value.is_number_integer() || value.get<std::int64_t>() < low || value.get<std::int64_t>() > high)
            Bad(key, accepts);
        return static_cast<int>(value.get<std::int64_t>());
    }

    // Changes are appended in file order; duplicates and order are not checked here.
    void ReadRateChanges(const Json& list, std::vector<RateChange>& changes) const
    {
        if (!list.is_array())
            Bad("rate_changes", "a list of rate changes");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string key = "rate_changes[" + std::to_string(i) + "]";
            const Json& item = list[i];
            if (!item.is_object())
                Bad(key, "an object with \"month\" and \"rate\"");
            const auto month = Month(Require(item, key, "month"), key + ".month");
            changes.push_back({month.year, month.month, Percent(Require(item, key, "rate"), key + ".rate")});
        }
    }

    // The periods are bounded by the longest term: at most kMaxTermYears fixed years, and at most
    // 12 times that in months between adjustments.
    AdjustableRate ReadAdjustableRate(const Json& arm) const
    {
        const std::string key = "adjustable_rate";
        AdjustableRate preset;
        preset.fixedYears =
            WholeNumber(Require(arm, key, "fixed_years"), key + ".fixed_years", 1, inputs::kMaxTermYears,
                        "a whole number of years from 1 to 50, such as 5");
        preset.adjustEveryMonths =
            WholeNumber(Require(arm, key, "adjust_every_months"), key + ".adjust_every_months", 1,
                        12 * inputs::kMaxTermYears, "a whole number of months from 1 to 600, such as 12");
        // Without "worst_case", the field keeps its AdjustableRate default.
        if (const Json* value = Find(arm, "worst_case")) {
            if (!value->is_boolean())
                Bad(key + ".worst_case", "true or false");
            preset.worstCase = value->get<bool>();
        }
        // Kept in the worst case too, so that the dialog shows it again.
        if (const Json* value = Find(arm, "assumed_rate"))
            preset.assumedRatePercent = SignedPercent(*value, key + ".assumed_rate");
        else if (!preset.worstCase)
            Fail("\"" + key + ".assumed_rate\" is missing");
        // All three caps are required and use the unsigned 0 to 50 range of Percent.
        preset.firstCapPercent = Percent(Require(arm, key, "first_cap"), key + ".first_cap");
        preset.periodicCapPercent = Percent(Require(arm, key, "periodic_cap"), key + ".periodic_cap");
        preset.lifetimeCapPercent = Percent(Require(arm, key, "lifetime_cap"), key + ".lifetime_cap");
        return preset;
    }

    // Each cost is optional; points carry 3 decimals and are checked against kMaxPoints before the
    // narrowing cast to 32 bits.
    void ReadCosts(const Json& costs, LoanCosts& loanCosts) const
    {
        if (const Json* value = Find(costs, "points")) {
            const auto points =
                value->is_string() ? ParseFixedPoint(value->get_ref<const std::string&>(), 3) : std::nullopt;
            if (!points || *points > kMaxPoints)
                Bad("costs.points", kPointsAccepts);
            loanCosts.points = static_cast<std::int32_t>(*points);
        }
        if (const Json* value = Find(costs, "lender_fees"))
            loanCosts.lenderFees = Amount(*value, "costs.lender_fees");
        if (const Json* value = Find(costs, "other_costs"))
            loanCosts.otherCosts = Amount(*value, "costs.other_costs");
    }

    // Fixed at construction; Read is const, so one reader can be used again.
    std::string prefix_;
};

// The format and version come first: a newer file is refused as such, whatever else it holds.
LoanDocument DocumentOf(const Json& root, const std::string& fileName)
{
    // Format and version failures use the same prefix as LoanReader, except a newer version, which
    // gets its own message.
    const std::string prefix = "Cannot open the loan file \"" + fileName + "\": ";
    const LoanReader reader(prefix);
    // find is only called on an object; any other root takes the "not a loan file" path with the
    // same message.
    const auto format = root.is_object() ? root.find("format") : root.end();
    // A format that is no text, or another text, is refused before any version or loan key is
    // looked at.
    if (!root.is_object() || format == root.end() || *format != kLoanFileFormat)
        reader.Fail("it is not a Fendrel loan file");
    const auto version = root.find("version");
    if (version == root.end())
        reader.Fail("\"version\" is missing");
    // JSON's positive whole numbers read as unsigned; anything else is no version.
    if (!version->is_number_unsigned() || version->get<std::uint64_t>() < 1)
        reader.Bad("version", "a whole number from 1, such as 1");
    // A version too new is refused before reading anything else, so a later format with new
    // required keys is never reported as a missing key.
    if (version->get<std::uint64_t>() > kLoanFileVersion)
        throw Error("This loan was saved by a newer Fendrel: \"" + fileName + "\" is version "
                    + std::to_string(version->get<std::uint64_t>()) + ", this Fendrel reads version "
                    + std::to_string(kLoanFileVersion));
    return reader.Read(root);
}

// The parser's input, one character at a time, remembering how far the parser has read:
// the key events carry no position, and a repeated key is named with its own.
class TrackedInput {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // All copies share `furthest`: each increment stores the new position there, so it ends up
    // holding how far the parser has read; the end iterator is never incremented.
    TrackedInput(const char* at, const char** furthest)
        : at_(at)
        , furthest_(furthest)
    { }
    reference operator*() const { return *at_; }
    TrackedInput& operator++()
    {
        *furthest_ = ++at_;
        return *this;
    }
    // Goes through the prefix increment, so the shared position is updated the same way.
    TrackedInput operator++(int)
    {
        TrackedInput before = *this;
        ++*this;
        return before;
    }
    // Compares positions only; the shared pointer is the same for both ends of a parse.
    friend bool operator==(const TrackedInput& a, const TrackedInput& b) { return a.at_ == b.at_; }

private:
    const char* at_;
    const char** furthest_;
};

// Builds the document from the parser's events, as Json::parse would, but learns where any
// fault is (a number too large for a double is one, without a position in its exception),
// refuses nesting deeper than kMaxDepth before it costs memory, and refuses a key given twice
// in one object: JSON leaves open which one counts, and readers differ.
class DomBuilder : public nlohmann::json_sax<Json> {
public:
    // `furthest` is the same pointer the TrackedInput pair writes, read by KeyStart.
    DomBuilder(std::string_view text, const char* const* furthest)
        : text_(text)
        , furthest_(furthest)
    { }

    // Holds the parsed document once sax_parse returns true; after a refusal it holds a partial
    // tree.
    Json root;
    bool tooDeep = false;
    std::optional<std::string> repeatedKey;
    std::size_t errorByte = 0; // the byte after the fault, or the repeated key's first byte

    bool null() override { return Add(nullptr); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override { return Add(value); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(std::move(value)); }
    // Returning false stops the parse; JSON text never produces this event.
    bool binary(binary_t&) override { return false; } // JSON text has none
    bool start_object(std::size_t) override { return Open(Json::object()); }
    // The duplicate is caught before its value is parsed; key_ holds the name until Place stores
    // the value that follows.
    bool key(string_t& name) override
    {
        if (open_.back()->contains(name)) {
            repeatedKey = name;
            errorByte = KeyStart();
            return false;
        }
        key_ = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }
    // The parser's position counts characters read up to and including the fault;
    // ParseLoanFileText steps one back before turning it into a line and column.
    bool parse_error(std::size_t position, const std::string&, const Json::exception&) override
    {
        errorByte = position;
        return false;
    }

private:
    // The parser has just read the key's closing quote; its opening quote is the nearest
    // one before that no backslash escapes.
    std::size_t KeyStart() const
    {
        // Starts from the closing quote and walks back; a quote with an odd run of backslashes
        // before it is escaped. For {"a\"b":1}, the quote at 4 has one backslash and is skipped,
        // and the one at 1 is returned.
        std::size_t quote = static_cast<std::size_t>(*furthest_ - text_.data()) - 1;
        while (quote > 0) {
            --quote;
            std::size_t backslashes = 0;
            while (backslashes < quote && text_[quote - 1 - backslashes] == '\\')
                ++backslashes;
            if (text_[quote] == '"' && backslashes % 2 == 0)
                break;
        }
        return quote;
    }
    // At top level the value becomes root; in an array it is appended; in an object it goes under
    // key_. The returned pointer lets Open remember the new container.
    Json* Place(Json&& value)
    {
        if (open_.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        Json& slot = parent[key_];
        slot = std::move(value);
        return &slot;
    }
    bool Add(Json&& value)
    {
        Place(std::move(value));
        return true;
    }
    // A parent is never changed while a child is open, so the pointers stay valid.
    bool Open(Json&& container)
    {
        if (open_.size() >= static_cast<std::size_t>(kMaxDepth)) {
            tooDeep = true;
            return false;
        }
        open_.push_back(Place(std::move(container)));
        return true;
    }
    // Every end event matches an earlier Open, so the stack is never empty here.
    bool Close()
    {
        open_.pop_back();
        return true;
    }

    std::string_view text_;
    const char* const* furthest_;
    std::vector<Json*> open_;
    std::string key_;
};

// The line and column (in characters) of the byte after the first `offset` bytes.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset)
{
    // The offset is clamped to the text; a column counts characters, not bytes, by skipping UTF-8
    // continuation bytes (10xxxxxx), so a two-byte "é" adds one.
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    std::size_t line = 1;
    std::size_t column = 1;
    for (const char c : before) {
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

// The whole file, if it is a regular file of at most 1 MiB. O_NONBLOCK: opening a FIFO
// does not wait for a writer.
std::string ReadSmallFile(const std::string& path, std::string_view shownName)
{
    // Open, stat and read failures all carry the shown name and the system reason.
    const std::string prefix = "Cannot open the loan file \"" + std::string(shownName) + "\": ";
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        throw Error(prefix + std::strerror(errno));
    struct stat status { };
    if (::fstat(file.get(), &status) != 0)
        throw Error(prefix + std::strerror(errno));
    // A folder gets its own message before the general check for anything that is not a regular
    // file.
    if (S_ISDIR(status.st_mode))
        throw Error(prefix + "it is a folder");
    if (!S_ISREG(status.st_mode))
        throw Error(prefix + "it is not a regular file");
    const std::string tooLarge = prefix + "it is larger than 1 MiB";
    // The size from fstat refuses a large file before any reading.
    if (status.st_size > static_cast<off_t>(kLoanFileMaxBytes))
        throw Error(tooLarge);
    // One byte more than allowed tells a file that grew since fstat.
    std::string text(kLoanFileMaxBytes + 1, '\0');
    std::size_t size = 0;
    // Reads until end of file or until the buffer, one byte larger than the limit, is full; EINTR
    // is retried.
    while (size < text.size()) {
        const ssize_t got = ::read(file.get(), text.data() + size, text.size() - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Error(prefix + std::strerror(errno));
        if (got == 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    // More than the limit means the file grew after fstat; the same message as the early check
    // applies.
    if (size > kLoanFileMaxBytes)
        throw Error(tooLarge);
    text.resize(size);
    return text;
}

// A percentage the reader takes is a whole count of ten-thousandths; any other value is
// written as it is, for the reader's check to refuse.
std::string PercentText(double percent)
{
    // An example: 6.125 gives 61250, and 61250 / 10000 equals 6.125, so the count is written;
    // 6.12345 rounds to 61235, which reads back differently, so its own longer text is written and
    // the read-back check refuses it.
    constexpr double kScale = 10'000;
    if (std::isfinite(percent) && std::fabs(percent) <= 100) {
        const long long count = std::llround(percent * kScale);
        if (static_cast<double>(count) / kScale == percent)
            return FixedPointText(count, inputs::kPercentDecimals);
    }
    return ShortestText(percent);
}

// The same month form that ParseYearMonth reads.
std::string MonthText(int year, int month) { return YearMonthText(year, month); }

// Monthly and yearly amounts are always written, zero included; yearly_month and one_time only
// when set, so the reader keeps its defaults otherwise.
Json ExtraJson(const ExtraPayments& extras)
{
    Json extra = Json::object();
    extra["monthly"] = FixedPointText(extras.monthly, 4, 2);
    extra["yearly"] = FixedPointText(extras.yearly, 4, 2);
    if (extras.yearlyMonth != 0)
        extra["yearly_month"] = extras.yearlyMonth;
    if (!extras.oneTime.empty()) {
        Json list = Json::array();
        for (const OneTimePayment& payment : extras.oneTime)
            list.push_back({{"month", MonthText(payment.year, payment.month)},
                            {"amount", FixedPointText(payment.amount, 4, 2)}});
        extra["one_time"] = std::move(list);
    }
    return extra;
}

// One line per change in list order, in the forms Month and Percent read.
Json RateChangesJson(const std::vector<RateChange>& changes)
{
    Json list = Json::array();
    for (const RateChange& change : changes)
        list.push_back({{"month", MonthText(change.year, change.month)},
                        {"rate", PercentText(change.annualRatePercent)}});
    return list;
}

// assumed_rate is written even in the worst case, matching the reader, which keeps it so the
// dialog can show it again; worst_case appears only when true.
Json AdjustableRateJson(const AdjustableRate& arm)
{
    Json preset = {{"fixed_years", arm.fixedYears},
                   {"adjust_every_months", arm.adjustEveryMonths},
                   {"assumed_rate", PercentText(arm.assumedRatePercent)},
                   {"first_cap", PercentText(arm.firstCapPercent)},
                   {"periodic_cap", PercentText(arm.periodicCapPercent)},
                   {"lifetime_cap", PercentText(arm.lifetimeCapPercent)}};
    if (arm.worstCase)
        preset["worst_case"] = true;
    return preset;
}

// As Json::dump(2), but with each entry of a list on one line of its own: a loan with
// thousands of one-time payments then stays within what the reader takes, where the
// indented entries would take twice the room.
void AppendWithListsOnePerLine(const Json& value, std::size_t depth, std::string& out)
{
    // Objects are indented as dump(2) indents them, while each array element is dumped compact on
    // a line of its own; empty containers and scalars go through dump() as they are.
    const std::string inner(2 * depth + 2, ' ');
    const std::string outer(2 * depth, ' ');
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        const char* separator = "";
        // Object keys come in the order nlohmann keeps them, the same as dump(2); Json(key).dump()
        // quotes and escapes each key.
        for (const auto& [key, item] : value.items()) {
            out += separator + inner + Json(key).dump() + ": ";
            AppendWithListsOnePerLine(item, depth + 1, out);
            separator = ",\n";
        }
        out += "\n" + outer + "}";
    } else if (value.is_array() && !value.empty()) {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i)
            out += inner + value[i].dump() + (i + 1 < value.size() ? ",\n" : "\n");
        out += outer + "]";
    } else {
        out += value.dump();
    }
}

// Decides whether the "extra" object is written at all.
bool HasExtraInputs(const ExtraPayments& extras)
{
    return extras.monthly != 0 || extras.yearly != 0 || extras.yearlyMonth != 0 || !extras.oneTime.empty();
}

} // namespace

// The size is checked here too, for text that did not come through ReadSmallFile.
LoanDocument ParseLoanFileText(std::string_view text, std::string_view fileName)
{
    const std::string name(fileName);
    const std::string prefix = "Cannot open the loan file \"" + name + "\": ";
    if (text.size() > kLoanFileMaxBytes)
        throw Error(prefix + "it is larger than 1 MiB");
    // Starts at the first byte, so a fault before the parser reads anything still gives a
    // position.
    const char* furthest = text.data();
    DomBuilder builder(text, &furthest);
    // sax_parse fails on a syntax error or when DomBuilder returns false; the flags tell which,
    // checked depth first, then a repeated key, else a syntax error.
    if (!Json::sax_parse(TrackedInput(text.data(), &furthest),
                         TrackedInput(text.data() + text.size(), &furthest), &builder)) {
        if (builder.tooDeep)
            throw Error(prefix + "its values nest more than " + std::to_string(kMaxDepth) + " deep");
        if (builder.repeatedKey) {
            const auto [line, column] = LineAndColumn(text, builder.errorByte);
            throw Error(prefix + "the key \"" + *builder.repeatedKey + "\" is given twice (line "
                        + std::to_string(line) + ", column " + std::to_string(column) + ")");
        }
        const std::size_t byte = builder.errorByte;
        // One step back lands on the faulty character itself; a position of 0 stays 0 instead of
        // wrapping.
        const auto [line, column] = LineAndColumn(text, byte == 0 ? 0 : byte - 1);
        throw Error(prefix + "it is not valid JSON (line " + std::to_string(line) + ", column "
                    + std::to_string(column) + ")");
    }
    const Json& root = builder.root;
    return DocumentOf(root, name);
}

// Messages then show the path itself as the file name.
LoanDocument ReadLoanFile(const std::string& path) { return ReadLoanFile(path, path); }

LoanDocument ReadLoanFile(const std::string& path, std::string_view shownName)
{
    return ParseLoanFileText(ReadSmallFile(path, shownName), shownName);
}

// The document is built as JSON first; dumping, the read-back check and the size check all must
// pass before any text is returned.
std::string LoanFileText(const LoanDocument& document)
{
    const LoanParameters& loan = document.loan;
    Json root = Json::object();
    root["format"] = kLoanFileFormat;
    // An earlier Fendrel would read a preset as no more than the dialog's settings.
    root["version"] = loan.adjustableRate ? kLoanFileVersion : kLoanFileVersionWithoutPreset;
    root["name"] = document.name;
    // The name is always written and the notes only when not empty; the reader reads both as empty
    // when absent.
    if (!document.notes.empty())
        root["notes"] = document.notes;
    root["amount"] = FixedPointText(loan.amount, 4, 2);
    root["rate"] = PercentText(loan.annualRatePercent);
    root["start"] = IsoDateText(loan.startDate);
    root["term_years"] = loan.termYears;
    root["property_tax_percent"] = PercentText(loan.taxRatePercent);
    root["pmi_percent"] = PercentText(loan.pmiRatePercent);
    // pmi_ends is always written, though the reader takes it as optional.
    root["pmi_ends"] = loan.extras.pmiEnds == PmiTermination::Automatic ? "auto" : "request";
    if (loan.extras.homeValue != 0)
        root["home_value"] = FixedPointText(loan.extras.homeValue, 4, 2);
    if (HasExtraInputs(loan.extras))
        root["extra"] = ExtraJson(loan.extras);
    // Costs are written as a whole object as soon as any of the three is not zero.
    if (loan.costs.points != 0 || loan.costs.lenderFees != 0 || loan.costs.otherCosts != 0)
        root["costs"] = {{"points", FixedPointText(loan.costs.points, 3, 0)},
                         {"lender_fees", FixedPointText(loan.costs.lenderFees, 4, 2)},
                         {"other_costs", FixedPointText(loan.costs.otherCosts, 4, 2)}};
    if (!loan.rateChanges.empty())
        root["rate_changes"] = RateChangesJson(loan.rateChanges);
    if (loan.adjustableRate)
        root["adjustable_rate"] = AdjustableRateJson(*loan.adjustableRate);
    std::string text;
    try {
        // dump throws type_error on strings that are not valid UTF-8, and only the name and notes
        // hold free text.
        text = root.dump(2) + "\n";
        // The compact list form is tried only when the indented text is over the limit; the final
        // check below still applies to it.
        if (text.size() > kLoanFileMaxBytes) {
            text.clear();
            AppendWithListsOnePerLine(root, 0, text);
            text += "\n";
        }
    } catch (const Json::type_error&) {
        throw Error("The loan cannot be saved: its name or notes are not UTF-8 text");
    }
    // What the reader would refuse is not written: the same checks, the exact values, and
    // the size the reader takes.
    const LoanDocument back = LoanReader("The loan cannot be saved: ").Read(root);
    if (!(back == document))
        throw Error("The loan cannot be saved: a value has more decimals or is out of the inputs' limits");
    // Checked after the compact fallback, so only a file too big in both forms is refused.
    if (text.size() > kLoanFileMaxBytes)
        throw Error("The loan cannot be saved: its file would be larger than 1 MiB, the most Fendrel opens "
                    "(fewer one-time payments, rate changes or a shorter note make it smaller)");
    return text;
}

void WriteLoanFile(const LoanDocument& document, const std::string& path)
{
    const std::string text = LoanFileText(document);
    // A loan is the user's own work, unlike a report that can be written again: it must
    // survive a power cut right after the save.
    AtomicFile file(path, {.flushToDisk = true});
    file.Write(text);
    // Only Commit replaces the target; an exception before it leaves any earlier file as it was.
    file.Commit();
}

} // namespace fendrel
