#pragma once

#include "MoneyUnit.h"
#include "vteExcelTypes.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

namespace fendrel {

// A currency value: a 64-bit count of ten-thousandths of the unit.
struct CellCurrency {
    std::int64_t TenThousandths = 0;
    friend bool operator==(const CellCurrency&, const CellCurrency&) = default;
};

// A date as a day count from 30 December 1899; the fraction is the time of day.
struct CellDate {
    double Days = 0;
    friend bool operator==(const CellDate&, const CellDate&) = default;
};

// An explicit null, distinct from the empty value.
struct CellNull {
    friend bool operator==(const CellNull&, const CellNull&) = default;
};

// Numbers are the 16- and 32-bit signed integers, both floating-point kinds, currency and
// the 8-bit unsigned integer; every other kind, empty included, is text. One rule for
// CellValue and for ranges, which keep a value as its bytes.
template <typename T>
constexpr bool IsNumberKind =
    std::is_same_v<
        T,
        std::
            int16_t> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, CellCurrency> || std::is_same_v<T, std::uint8_t>;

template <typename T>
constexpr TvteCellDataType DataTypeOf()
{
    return IsNumberKind<T> ? vtecdtNumber : vtecdtString;
}

// A value as a 64-bit float (currency: ten-thousandths / 10000); 0 for a text kind.
template <typename T>
double NumberOf(const T& v)
{
    if constexpr (std::is_same_v<T, CellCurrency>)
        return static_cast<double>(v.TenThousandths) / static_cast<double>(kMoneyUnit);
    else if constexpr (IsNumberKind<T>)
        return static_cast<double>(v);
    else
        return 0.0;
}

// The content of a range: one tagged value. 8-bit text is UTF-8; 16-bit text is accepted
// by TvteXLSRange::SetValue, which stores it as 8-bit text.
class CellValue {
public:
    using Storage = std::variant<std::monostate, // empty, the default
                                 std::int16_t, std::int32_t, float, double, CellCurrency, std::uint8_t,
                                 std::string, std::u16string, CellDate, bool, CellNull, std::int8_t,
                                 std::uint16_t, std::uint32_t, std::int64_t>;

    CellValue() = default;
    template <typename T>
        requires requires(T v) { Storage(std::in_place_type<T>, v); }
    CellValue(T value)
        : data_(std::in_place_type<T>, std::move(value))
    { }
    CellValue(const char* text)
        : data_(std::in_place_type<std::string>, text)
    { }
    CellValue(const char16_t* text)
        : data_(std::in_place_type<std::u16string>, text)
    { }

    const Storage& Data() const { return data_; }
    bool IsEmpty() const { return data_.index() == 0; }
    template <typename T>
    bool Holds() const
    {
        return std::holds_alternative<T>(data_);
    }
    template <typename T>
    const T& Get() const
    {
        return std::get<T>(data_);
    }

    // By IsNumberKind.
    TvteCellDataType GetCellDataType() const;

    // The value as a 64-bit float (currency: ten-thousandths / 10000); 0 for a text kind.
    double AsNumber() const;

    // The text a writer shows: the text itself, "" when empty or null, numbers in the
    // shortest form that reads back the same ("." as decimal separator), booleans
    // "True"/"False", dates "YYYY-MM-DD" with " hh:mm:ss" when there is a time.
    std::string AsText() const;

    friend bool operator==(const CellValue&, const CellValue&) = default;

private:
    Storage data_;
};

} // namespace fendrel
