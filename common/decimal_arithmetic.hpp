#pragma once
// Decimal arithmetic on binary numbers, one place for each rule that the
// edit formats (number to text) and the list reader (text to number) share:
// the powers of ten, the decimal exponent of a power of two, rounding half to
// even, and whether an integer fits a number of digits.
#include <array>
#include <cstddef>
#include <cstdint>

namespace common::decimal {

// 10^0 to 10^(Count-1), each the one before times ten: every entry is exact
// while the type holds that power exactly (the product of two values it holds
// exactly is then exact too).
template <typename Number, std::size_t Count>
constexpr std::array<Number, Count> powersOfTen() {
    std::array<Number, Count> powers{};
    powers[0] = 1;
    for (std::size_t exponent = 1; exponent < Count; ++exponent) {
        powers[exponent] = powers[exponent - 1] * static_cast<Number>(10);
    }
    return powers;
}

// Every power of ten that each type holds exactly: 10^k is 2^k * 5^k, and
// 5^10 < 2^24 < 5^11, 5^22 < 2^53 < 5^23; 10^19 < 2^64 < 10^20.
inline constexpr auto kFloatPowers = powersOfTen<float, 11>();
inline constexpr auto kDoublePowers = powersOfTen<double, 23>();
inline constexpr auto kIntegerPowers = powersOfTen<std::uint64_t, 20>();

// floor(log10(2^e)), the decimal exponent of the power of two 2^e, for e
// within +-kFloorLog10Pow2Range: 78913 / 2^18 is log10(2) to six digits, and
// the product first falls on the wrong side of a whole number at e = +-1651.
// Every binary exponent of a float or a double (-1074 to 1023) is within it.
inline constexpr int kFloorLog10Pow2Range = 1650;
constexpr int floorLog10Pow2(int e) { return (e * 78913) >> 18; }

namespace detail {
// floorLog10Pow2 against log10(2) to fifteen digits over the whole range.
constexpr bool floorLog10Pow2HoldsOverItsRange() {
    constexpr std::int64_t kLog10Of2 = 301029995663981;  // log10(2) * 10^15, truncated
    constexpr std::int64_t kScale = 1000000000000000;
    for (int e = -kFloorLog10Pow2Range; e <= kFloorLog10Pow2Range; ++e) {
        const std::int64_t scaled = e * kLog10Of2;
        const std::int64_t floor = scaled / kScale - (scaled % kScale < 0 ? 1 : 0);
        if (floorLog10Pow2(e) != floor) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::floorLog10Pow2HoldsOverItsRange());

// value / 2^shift rounded to nearest, ties to even, for a shift from 0 to one
// below the width of Unsigned.
template <typename Unsigned>
constexpr Unsigned roundedShift(Unsigned value, int shift) {
    if (shift == 0) return value;
    const Unsigned quotient = value >> shift;
    const Unsigned remainder = value - (quotient << shift);
    const Unsigned half = static_cast<Unsigned>(1) << (shift - 1);
    return remainder > half || (remainder == half && (quotient & 1) != 0) ? quotient + 1 : quotient;
}

// numerator / denominator rounded to nearest, ties to even; twice the
// denominator must fit Unsigned.
template <typename Unsigned>
constexpr Unsigned roundedQuotient(Unsigned numerator, Unsigned denominator) {
    const Unsigned quotient = numerator / denominator;
    const Unsigned twiceRemainder = (numerator - quotient * denominator) * 2;
    return twiceRemainder > denominator || (twiceRemainder == denominator && (quotient & 1) != 0) ? quotient + 1
                                                                                                  : quotient;
}

// `value` (from 0 to 2^52) rounded to an integer, ties to even: adding and
// taking away 2^52 leaves no bit below the units, in the default rounding
// mode (the build keeps floating-point contraction off).
inline double roundedToInteger(double value) {
    constexpr double kTwoTo52 = 4503599627370496.0;
    return (value + kTwoTo52) - kTwoTo52;
}

// Whether `value` is written in at most `digits` digits; zero takes none (a
// zero whole part is written only where the field has room for it).
constexpr bool fitsDigits(std::uint64_t value, int digits) {
    if (digits < 0) return false;
    return digits >= static_cast<int>(kIntegerPowers.size()) ||
           value < kIntegerPowers[static_cast<std::size_t>(digits)];
}

}  // namespace common::decimal
