#include "RegionalWriter.h"

#include "DisplayFormat.h"
#include "Error.h"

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

// Decimal digits of a rounded amount: at least one whole digit, then its decimals
// ("005" for five cents, "0" for nothing in whole units).
struct RoundedDigits {
    char buffer[48];
    std::size_t first = sizeof buffer;

    std::string_view digits() const { return {buffer + first, sizeof buffer - first}; }
    bool isZero() const { return digits().find_first_not_of('0') == std::string_view::npos; }
};

// |units| ten-thousandths rounded to `Decimals` decimals, ties to even. Sums of a large loan
// can exceed 64 bits of ten-thousandths, hence the wide path; the common case stays in
// 64-bit arithmetic. The divisor is a constant so that the division stays cheap.
template <int Decimals, typename Unsigned>
void WriteRounded(Unsigned units, RoundedDigits& out)
{
    static_assert(Decimals == 0 || Decimals == 2);
    constexpr unsigned divisor = Decimals == 2 ? 100 : 10000;
    Unsigned kept = units / divisor;
    const unsigned remainder = static_cast<unsigned>(units % divisor);
    if (remainder > divisor / 2 || (remainder == divisor / 2 && kept % 2 == 1))
        ++kept;
    do {
        out.buffer[--out.first] = static_cast<char>('0' + static_cast<unsigned>(kept % 10));
        kept /= 10;
    } while (kept != 0);
    while (sizeof out.buffer - out.first < Decimals + 1)
        out.buffer[--out.first] = '0';
}

template <int Decimals>
RoundedDigits Rounded(Extended units)
{
    const Extended magnitude = std::fabs(units);
    RoundedDigits out;
    if (magnitude < 0x1p64L)
        WriteRounded<Decimals>(static_cast<std::uint64_t>(magnitude), out);
    else if (magnitude < 0x1p126L)
        WriteRounded<Decimals>(static_cast<Wide>(magnitude), out);
    else
        throw Error("The amount is too large to show.");
    return out;
}

// Stands for the currency symbol in a pattern; "#" stands for the number.
constexpr std::string_view kSymbolMark = "\u00a4";

char* Put(std::string_view piece, char* out)
{
    std::memcpy(out, piece.data(), piece.size());
    return out + piece.size();
}

// The digits of `magnitude` at the end of `buffer`, at least `width` of them.
std::string_view AsciiDigits(unsigned long long magnitude, std::size_t width, char (&buffer)[24])
{
    std::size_t first = sizeof buffer;
    do {
        buffer[--first] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (sizeof buffer - first < width)
        buffer[--first] = '0';
    return {buffer + first, sizeof buffer - first};
}

} // namespace

RegionalWriter::RegionalWriter(const RegionalSettings& settings)
    : digits_(settings.digits)
    , thousandSeparator_(settings.thousandSeparator)
    , decimalSeparator_(settings.decimalSeparator)
    , negativeSign_(settings.negativeSign)
    , monthNames_(settings.shortMonthNames)
{
    for (std::size_t i = 0; i < digits_.size(); ++i)
        asciiDigits_ = asciiDigits_ && digits_[i].size() == 1 && digits_[i][0] == static_cast<char>('0' + i);

    // A whole part is grouped once it has `minimumGroupingDigits` digits beyond the first group.
    grouped_ = settings.primaryGroupSize > 0 && !thousandSeparator_.empty();
    if (grouped_) {
        primaryGroup_ = static_cast<std::size_t>(settings.primaryGroupSize);
        secondaryGroup_ = static_cast<std::size_t>(
            settings.secondaryGroupSize > 0 ? settings.secondaryGroupSize : settings.primaryGroupSize);
        shortestGrouped_ =
            primaryGroup_ + static_cast<std::size_t>(std::max(settings.minimumGroupingDigits, 1));
    }

    // Every "¤" of a pattern becomes the symbol and every "#" the number; the rest stays.
    const auto prepare = [&](std::string_view pattern, Pattern& prepared) {
        for (std::size_t i = 0; i < pattern.size();) {
            if (pattern.compare(i, kSymbolMark.size(), kSymbolMark) == 0) {
                prepared.text += settings.currencySymbol;
                i += kSymbolMark.size();
            } else if (pattern[i] == '#') {
                prepared.numberAt.push_back(prepared.text.size());
                ++i;
            } else {
                prepared.text += pattern[i++];
            }
        }
    };
    prepare(settings.positiveCurrencyPattern, positive_);
    prepare(settings.negativeCurrencyPattern, negative_);

    std::size_t longestDigit = 0;
    for (const std::string& digit : digits_)
        longestDigit = std::max(longestDigit, digit.size());
    std::size_t longestMonth = 0;
    for (const std::string& name : monthNames_)
        longestMonth = std::max(longestMonth, name.size());
    std::size_t longest = 0;
    for (const Pattern* pattern : {&positive_, &negative_})
        longest =
            std::max(longest, pattern->text.size() + pattern->numberAt.size() * LongestNumber(longestDigit));
    longest = std::max(longest, longestMonth + 1 + negativeSign_.size() + kMostYearDigits * longestDigit);
    longest = std::max(longest, negativeSign_.size() + kMostIntegerDigits * longestDigit);
    buffer_.resize(longest);
}

// The longest number text: every digit the longest one, a separator between any two whole
// digits, the decimal separator.
std::size_t RegionalWriter::LongestNumber(std::size_t longestDigit) const
{
    return kMostMoneyDigits * (longestDigit + thousandSeparator_.size()) + decimalSeparator_.size();
}

std::string_view RegionalWriter::Money(Extended x) { return MoneyText<2>(x); }

std::string_view RegionalWriter::WholeMoney(Extended x) { return MoneyText<0>(x); }

template <int Decimals>
std::string_view RegionalWriter::MoneyText(Extended x)
{
    const Extended units = CurrencyUnits(x);
    const RoundedDigits rounded = Rounded<Decimals>(units);
    const bool negative = units < 0 && !rounded.isZero();
    const Pattern& pattern = negative ? negative_ : positive_;
    const std::string_view text = pattern.text;

    char* const start = buffer_.data();
    char* out = start;
    std::size_t from = 0;
    for (const std::size_t at : pattern.numberAt) {
        out = Put(text.substr(from, at - from), out);
        out = WriteNumber(rounded.digits(), Decimals, out);
        from = at;
    }
    out = Put(text.substr(from), out);
    return {start, static_cast<std::size_t>(out - start)};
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
            out = Put(thousandSeparator_, out);
            next = next > primaryGroup_ ? next - secondaryGroup_ : 0;
        }
    } else {
        out = WriteDigits(asciiDigits.substr(0, whole), out);
    }
    if (decimals == 0)
        return out;
    out = Put(decimalSeparator_, out);
    return WriteDigits(asciiDigits.substr(whole), out);
}

char* RegionalWriter::WriteDigits(std::string_view asciiDigits, char* out) const
{
    if (asciiDigits_)
        return Put(asciiDigits, out);
    for (const char digit : asciiDigits)
        out = Put(digits_[static_cast<std::size_t>(digit - '0')], out);
    return out;
}

std::string_view RegionalWriter::MonthYear(const Date& date)
{
    const std::string& month = monthNames_.at(static_cast<std::size_t>(date.month - 1));
    const long long year = date.year;
    char digits[24];
    char* const start = buffer_.data();
    char* out = Put(month, start);
    *out++ = ' ';
    if (year < 0)
        out = Put(negativeSign_, out);
    out = WriteDigits(AsciiDigits(static_cast<unsigned long long>(year < 0 ? -year : year), 4, digits), out);
    return {start, static_cast<std::size_t>(out - start)};
}

std::string_view RegionalWriter::Integer(long long value)
{
    // The magnitude of the most negative value does not fit a long long.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char digits[24];
    char* const start = buffer_.data();
    char* out = start;
    if (value < 0)
        out = Put(negativeSign_, out);
    out = WriteDigits(AsciiDigits(magnitude, 1, digits), out);
    return {start, static_cast<std::size_t>(out - start)};
}

} // namespace fendrel
