#pragma once

#include "AmortizationSchedule.h"
#include "Date.h"
#include "RegionalSettings.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fendrel {

// Writes money, month and number texts in one region's format without a temporary string:
// the region's pieces (the currency patterns with the symbol put in, the digits, the
// separators, the month names) are measured once, when the writer is made, and every text
// is written into the writer's own buffer, sized then for the longest text it can write.
// A recalculation writes thousands of texts, so it makes its writer once per change of the
// regional settings, not once per text.
//
// Each text returned stays valid until the writer's next call.
class RegionalWriter {
public:
    explicit RegionalWriter(const RegionalSettings& settings);

    // The texts of FormatMoney, FormatWholeMoney and FormatMonthYear.
    std::string_view Money(Extended x);
    std::string_view WholeMoney(Extended x);
    std::string_view MonthYear(const Date& date);
    // A whole number in the regional digits and negative sign, not grouped.
    std::string_view Integer(long long value);

private:
    // A piece's place in pieces_.
    struct Piece {
        std::size_t at = 0;
        std::size_t size = 0;
    };
    // A currency pattern with the symbol put in; the number goes at each of `numberAt`.
    struct Pattern {
        Piece text;
        std::vector<std::size_t> numberAt;
    };

    Piece Keep(std::string_view text);
    template <int Decimals>
    std::string_view MoneyText(Extended x);
    char* WriteNumber(std::string_view asciiDigits, std::size_t decimals, char* out) const;
    char* WriteDigits(std::string_view asciiDigits, char* out) const;
    char* Write(Piece piece, char* out) const;
    std::string_view Written(const char* end) const
    {
        return {buffer_.data(), static_cast<std::size_t>(end - buffer_.data())};
    }

    std::string pieces_; // every piece in turn, then room to copy the last one in 16 bytes
    Pattern positive_;
    Pattern negative_;
    std::array<Piece, 10> digits_;
    bool asciiDigits_ = true; // the digits are "0".."9": copied as they are
    Piece thousandSeparator_;
    Piece decimalSeparator_;
    Piece negativeSign_;
    bool grouped_ = false;
    std::size_t primaryGroup_ = 0;
    std::size_t secondaryGroup_ = 0;
    std::size_t shortestGrouped_ = 0; // whole digits a number needs before it is grouped
    std::array<Piece, 12> monthNames_;
    std::string buffer_;
};

} // namespace fendrel
