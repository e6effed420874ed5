#include "RegionalWriter.h"

#include "DisplayFormat.h"
#include "Error.h"
#include "MoneyUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace fendrel {
namespace {

using Wide = unsigned __int128;

// Whole digits of the largest amount shown (below 2^126 ten-thousandths), with room for
// the rounding carry and the decimals.
constexpr std::size_t kMostMoneyDigits = 40;
// "-2147483648" and "-9223372036854775808" without their sign.
constexpr std::size_t kMostYearDigits = 10;
constexpr std::size_t kMostIntegerDigits = 19;

// Pieces are copied 16 bytes at a time, whatever their length, which is a couple of
// instructions where a copy of the exact length is a library call; so every piece is
// followed by at least this much readable memory, and every text by this much room.
constexpr std::size_t kSlack = 16;

[[gnu::always_inline]] inline char* Put(const char* from, std::size_t size, char* out)
{
    if (size <= kSlack)
        std::memcpy(out, from, kSlack);
    else
        std::memcpy(out, from, size);
    return out + size;
}

// "00" to "99": two digits per division.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// ASCII digits written from the right, with room to copy them as pieces.
template <std::size_t Most>
struct DigitBuffer {
    char buffer[Most + kSlack];
    std::size_t first = Most;

    // `value` in at least `width` digits.
    template <typename Unsigned>
    void Write(Unsigned value, std::size_t width)
    {
        while (value >= 100) {
            const auto pair = static_cast<std::size_t>(value % 100) * 2;
            value /= 100;
            buffer[--first] = kDigitPairs[pair + 1];
            buffer[--first] = kDigitPairs[pair];
        }
        if (value >= 10) {
            const auto pair = static_cast<std::size_t>(value) * 2;
            buffer[--first] = kDigitPairs[pair + 1];
            buffer[--first] = kDigitPairs[pair];
        } else {
            buffer[--first] = static_cast<char>('0' + static_cast<unsigned>(value));
        }
        while (Most - first < width)
            buffer[--first] = '0';
    }

    std::string_view digits() const { return {buffer + first, Most - first}; }
};

// Decimal digits of a rounded amount: at least one whole digit, then its decimals
// ("005" for five cents, "0" for nothing in whole units).
struct RoundedDigits : DigitBuffer<48> {
    bool zero = false;
};

// |units| ten-thousandths rounded to `Decimals` decimals, ties to even. Sums of a large loan
// can exceed 64 bits of ten-thousandths, hence the wide path; the common case stays in
// 64-bit arithmetic. The divisor is a constant so that the division stays cheap.
template <int Decimals, typename Unsigned>
void WriteRounded(Unsigned units, RoundedDigits& out)
{
    static_assert(Decimals == 0 || Decimals == 2);
    constexpr auto divisor = static_cast<unsigned>(Decimals == 2 ? kMoneyUnitsPerCent : kMoneyUnit);
    Unsigned kept = units / divisor;
    const unsigned remainder = static_cast<unsigned>(units % divisor);
    if (remainder > divisor / 2 || (remainder == divisor / 2 && kept % 2 == 1))
        ++kept;
    out.zero = kept == 0;
    out.Write(kept, Decimals + 1);
}

template <int Decimals>
void Round(Extended units, RoundedDigits& out)
{
    const Extended magnitude = std::fabs(units);
    if (magnitude < 0x1p64L)
        WriteRounded<Decimals>(static_cast<std::uint64_t>(magnitude), out);
    else if (magnitude < 0x1p126L)
        WriteRounded<Decimals>(static_cast<Wide>(magnitude), out);
    else
        throw Error("The amount is too large to show.");
}

// Stands for the currency symbol in a pattern; "#" stands for the number.
constexpr std::string_view kSymbolMark = "\u00a4";

} // namespace

RegionalWriter::RegionalWriter(const RegionalSettings& settings)
{
    std::size_t longestDigit = 0;
    for (std::size_t i = 0; i < digits_.size(); ++i) {
        const std::string& digit = settings.digits[i];
        digits_[i] = Keep(digit);
        asciiDigits_ = asciiDigits_ && digit.size() == 1 && digit[0] == static_cast<char>('0' + i);
        longestDigit = std::max(longestDigit, digit.size());
    }
    thousandSeparator_ = Keep(settings.thousandSeparator);
    decimalSeparator_ = Keep(settings.decimalSeparator);
    negativeSign_ = Keep(settings.negativeSign);
    std::size_t longestMonth = 0;
    for (std::size_t i = 0; i < monthNames_.size(); ++i) {
        monthNames_[i] = Keep(settings.shortMonthNames[i]);
        longestMonth = std::max(longestMonth, settings.shortMonthNames[i].size());
    }

    // A whole part is grouped once it has `minimumGroupingDigits` digits beyond the first group.
    grouped_ = settings.primaryGroupSize > 0 && !settings.thousandSeparator.empty();
    if (grouped_) {
        primaryGroup_ = static_cast<std::size_t>(settings.primaryGroupSize);
        secondaryGroup_ = static_cast<std::size_t>(
            settings.secondaryGroupSize > 0 ? settings.secondaryGroupSize : settings.primaryGroupSize);
        shortestGrouped_ =
            primaryGroup_ + static_cast<std::size_t>(std::max(settings.minimumGroupingDigits, 1));
    }

    // Every "¤" of a pattern becomes the symbol and every "#" the number; the rest stays.
    const auto prepare = [&](std::string_view pattern, Pattern& prepared) {
        std::string text;
        for (std::size_t i = 0; i < pattern.size();) {
            if (pattern.compare(i, kSymbolMark.size(), kSymbolMark) == 0) {
                text += settings.currencySymbol;
                i += kSymbolMark.size();
            } else if (pattern[i] == '#') {
                prepared.numberAt.push_back(text.size());
                ++i;
            } else {
                text += pattern[i++];
            }
        }
        prepared.text = Keep(text);
    };
    prepare(settings.positiveCurrencyPattern, positive_);
    prepare(settings.negativeCurrencyPattern, negative_);
    pieces_.append(kSlack, '\0');

    // The longest number: every digit the longest one, a separator between any two whole
    // digits, the decimal separator.
    const std::size_t longestNumber =
        kMostMoneyDigits * (longestDigit + thousandSeparator_.size) + decimalSeparator_.size;
    std::size_t longest = 0;
    for (const Pattern* pattern : {&positive_, &negative_})
        longest = std::max(longest, pattern->text.size + pattern->numberAt.size() * longestNumber);
    longest = std::max(longest, longestMonth + 1 + negativeSign_.size + kMostYearDigits * longestDigit);
    longest = std::max(longest, negativeSign_.size + kMostIntegerDigits * longestDigit);
    buffer_.resize(longest + kSlack);
}

RegionalWriter::Piece RegionalWriter::Keep(std::string_view text)
{
    const Piece piece {pieces_.size(), text.size()};
    pieces_ += text;
    return piece;
}

[[gnu::always_inline]] inline char* RegionalWriter::Write(Piece piece, char* out) const
{
    return Put(pieces_.data() + piece.at, piece.size, out);
}

std::string_view RegionalWriter::Money(Extended x) { return MoneyText<2>(x); }

std::string_view RegionalWriter::WholeMoney(Extended x) { return MoneyText<0>(x); }

template <int Decimals>
std::string_view RegionalWriter::MoneyText(Extended x)
{
    const Extended units = CurrencyUnits(x);
    RoundedDigits rounded;
    Round<Decimals>(units, rounded);
    const Pattern& pattern = units < 0 && !rounded.zero ? negative_ : positive_;

    char* out = buffer_.data();
    std::size_t from = 0;
    for (const std::size_t at : pattern.numberAt) {
        out = Write({pattern.text.at + from, at - from}, out);
        out = WriteNumber(rounded.digits(), Decimals, out);
        from = at;
    }
    out = Write({pattern.text.at + from, pattern.text.size - from}, out);
    return Written(out);
}

// "1,944.75" from "194475": the whole digits grouped as the region groups them, then the
// decimal separator and the decimals if there are any.
char* RegionalWriter::WriteNumber(std::string_view asciiDigits, std::size_t decimals, char* out) const
{
    const std::size_t whole = asciiDigits.size() - decimals;
    if (grouped_ && whole >= shortestGrouped_) {
        // Separators stand where primaryGroup_, then every secondaryGroup_ further, whole
        // digits remain: `next` is the first of those counts below `whole`.
        std::size_t next = primaryGroup_ + (whole - primaryGroup_ - 1) / secondaryGroup_ * secondaryGroup_;
        std::size_t from = 0;
        while (from < whole) {
            const std::size_t to = whole - next;
            out = WriteDigits(asciiDigits.substr(from, to - from), out);
            from = to;
            if (next == 0)
                break;
            out = Write(thousandSeparator_, out);
            next = next > primaryGroup_ ? next - secondaryGroup_ : 0;
        }
    } else {
        out = WriteDigits(asciiDigits.substr(0, whole), out);
    }
    if (decimals == 0)
        return out;
    out = Write(decimalSeparator_, out);
    return WriteDigits(asciiDigits.substr(whole), out);
}

// Digits are read from a DigitBuffer, whose slack allows the copy of 16 bytes.
[[gnu::always_inline]] inline char* RegionalWriter::WriteDigits(std::string_view asciiDigits, char* out) const
{
    if (asciiDigits_)
        return Put(asciiDigits.data(), asciiDigits.size(), out);
    for (const char digit : asciiDigits)
        out = Write(digits_[static_cast<std::size_t>(digit - '0')], out);
    return out;
}

std::string_view RegionalWriter::MonthYear(const Date& date)
{
    const Piece month = monthNames_.at(static_cast<std::size_t>(date.month - 1));
    const long long year = date.year;
    DigitBuffer<kMostYearDigits> digits;
    digits.Write(static_cast<unsigned long long>(year < 0 ? -year : year), 4);
    char* out = Write(month, buffer_.data());
    *out++ = ' ';
    if (year < 0)
        out = Write(negativeSign_, out);
    return Written(WriteDigits(digits.digits(), out));
}

std::string_view RegionalWriter::Integer(long long value)
{
    // The magnitude of the most negative value does not fit a long long.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    DigitBuffer<kMostIntegerDigits> digits;
    digits.Write(magnitude, 1);
    char* out = buffer_.data();
    if (value < 0)
        out = Write(negativeSign_, out);
    return Written(WriteDigits(digits.digits(), out));
}

} // namespace fendrel
