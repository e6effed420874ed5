#pragma once

#include <cstdint>

namespace fendrel {

// Money arithmetic runs in the x87 80-bit extended format (64-bit significand);
// the build refuses a compiler whose long double is anything else.
using Extended = long double;

// Money is counted in whole ten-thousandths of the currency unit: 1.00 is kMoneyUnit.
inline constexpr std::int64_t kMoneyUnit = 10'000;
// Ten-thousandths in a cent.
inline constexpr std::int64_t kMoneyUnitsPerCent = kMoneyUnit / 100;

// The engine scales ten-thousandths to currency by this double widened, not by the nearest
// extended value to 0.0001: that choice decides the last cent of some amounts.
inline constexpr double kCurrencyPerMoneyUnit = 1.0 / kMoneyUnit;
static_assert(kCurrencyPerMoneyUnit == 0.0001);

// An amount in ten-thousandths as the engine takes it into currency units.
inline Extended FromMoneyUnits(std::int64_t tenThousandths)
{
    return static_cast<Extended>(tenThousandths) * static_cast<Extended>(kCurrencyPerMoneyUnit);
}

} // namespace fendrel
