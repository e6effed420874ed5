#pragma once

#include "MoneyUnit.h"

#include <cstdint>

// Exact money arithmetic of the disclosures: amounts in ten-thousandths, products in 128 bits,
// each quotient rounded half up once.
namespace fendrel::cents {

using Wide = __int128;

// numerator / denominator rounded half up; the denominator is positive.
constexpr Wide DivideHalfUpWide(Wide numerator, Wide denominator)
{
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder < 0) {
        --quotient;
        remainder += denominator;
    }
    if (2 * remainder >= denominator)
        ++quotient;
    return quotient;
}

constexpr std::int64_t DivideHalfUp(Wide numerator, Wide denominator)
{
    return static_cast<std::int64_t>(DivideHalfUpWide(numerator, denominator));
}

// Ten-thousandths to whole cents, half up.
constexpr std::int64_t Cents(std::int64_t tenThousandths)
{
    return DivideHalfUp(tenThousandths, kMoneyUnitsPerCent);
}

} // namespace fendrel::cents
