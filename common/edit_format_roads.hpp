#pragma once
// The short roads of the REAL fields, inline so that rows of many fields with
// constant widths compile to straight code, and what the integer roads of
// edit_format.cpp share with them: the digit writers and the placing of an
// Fw.d or Ew.d field from its digits. A short road writes the whole field and
// returns true, or writes nothing and returns false for the next road.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/decimal_arithmetic.hpp"
#include "common/float_to_int.hpp"

namespace common::edit_detail {

// An Ew.d field beside its d digits: the point and four exponent characters
// ("E+dd", or "+ddd" beyond 99) at the least, and the "0" before the point
// where the field has room for it.
inline constexpr int kPointAndExponentWidth = 5;
inline constexpr int kZeroPointAndExponentWidth = kPointAndExponentWidth + 1;

// Blanks over field[0, width): two overlapping 4- or 8-byte stores for the
// usual widths of 4 to 16 rather than a library call per field.
inline void fillShortBlanks(char* field, int width) {
    constexpr char kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    if (width >= 8 && width <= 16) {
        std::memcpy(field, kBlanks, 8);
        std::memcpy(field + width - 8, kBlanks, 8);
        return;
    }
    if (width >= 4 && width < 8) {
        std::memcpy(field, kBlanks, 4);
        std::memcpy(field + width - 4, kBlanks, 4);
        return;
    }
    for (int k = 0; k < width; ++k) field[k] = ' ';
}

// "00" to "99", for writing digits two at a time.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the two digits of `pair` (below 100) to the left of `end`; returns
// the first.
template <typename Unsigned>
inline char* writeDigitPair(char* end, Unsigned pair) {
    const auto at = static_cast<std::size_t>(pair) * 2;
    *--end = kDigitPairs[at + 1];
    *--end = kDigitPairs[at];
    return end;
}

// Writes the digits of `value` (at least one) to the left of `end`; returns
// the first.
template <typename Unsigned>
inline char* writeDigitsBefore(char* end, Unsigned value) {
    while (value >= 100U) {
        end = writeDigitPair(end, value % 100U);
        value /= 100U;
    }
    if (value >= 10U) return writeDigitPair(end, value);
    *--end = static_cast<char>('0' + value);
    return end;
}

// Writes the last `count` digits of `value` (leading zeros included) to the
// left of `end`, two at a time, and takes them off `value`; returns the
// first.
template <typename Unsigned>
inline char* writeLastDigits(char* end, Unsigned& value, int count) {
    for (; count >= 2; count -= 2) {
        end = writeDigitPair(end, value % 100U);
        value /= 100U;
    }
    if (count != 0) {
        *--end = static_cast<char>('0' + value % 10U);
        value /= 10U;
    }
    return end;
}

// Whether the whole part of an Fw.d field fits the `room` its sign, point and
// decimals leave: a zero whole part takes no room when there are decimals,
// for its "0" is written only where the field has room for it.
inline bool wholePartFits(std::uint64_t whole, int room, int decimals) {
    return room >= 0 && (whole == 0U ? room > 0 || decimals > 0 : decimal::fitsDigits(whole, room));
}

// Whether the whole part is written: a zero one only where there is room.
inline bool wholePartShows(std::uint64_t whole, int room) { return whole != 0U || room > 0; }

// Writes the Fw.d field of `units` of the last of `decimals` decimals into
// field[0, width), which has room for the point and the decimals. Right to
// left: the decimals (which asterisks overwrite when the whole part does not
// fit), the point, what is left of `units` as the whole part, the sign.
template <typename Unsigned>
inline void placeFixedUnits(char* field, int width, int decimals, bool negative, Unsigned units) {
    char* at = writeLastDigits(field + width, units, decimals);
    const int fractionWidth = decimals + 1;
    const int room = width - fractionWidth - (negative ? 1 : 0);
    if (!wholePartFits(units, room, decimals)) {
        std::memset(field, '*', static_cast<std::size_t>(width));
        return;
    }
    fillShortBlanks(field, width - fractionWidth);
    *--at = '.';
    if (wholePartShows(units, room)) at = writeDigitsBefore(at, units);
    if (negative) *--at = '-';
}

// ---------------------------------------------------------------------------
// The short road of Fw.d for REAL values (1 to 8 decimals, at most 2^31 - 1
// units of the last decimal): the value scaled by 10^d is exact in double,
// because a float has 24 significant bits and 10^d = 2^d * 5^d with
// 5^8 < 2^19; rounding it to an integer with ties to even is then the
// rounding of the exact binary value, which is what every road gives.
inline constexpr int kMostRealDecimals = 8;
// Scaled values up to this become an int32 digit string exactly.
inline constexpr double kLargestScaledReal = 2147483647.0;

// Writes `value` as an Fw.d field into field[0, width) and returns true;
// returns false, writing nothing, for a value, a decimal count or a width the
// short road does not take (not finite, too many units, no room for the
// decimals), which writeF handles.
inline bool writeShortRealF(char* field, float value, int width, int decimals) {
    if (decimals < 1 || decimals > kMostRealDecimals || decimals >= width) return false;
    const auto places = static_cast<std::size_t>(decimals);
    const double scaled = std::fabs(static_cast<double>(value)) * decimal::kDoublePowers[places];
    if (!(scaled <= kLargestScaledReal)) return false;  // also NaN and infinity
    const auto digits = static_cast<std::uint32_t>(truncateToInt32(decimal::roundedToInteger(scaled)));
    placeFixedUnits(field, width, decimals, std::signbit(value), digits);
    return true;
}

// Whether an Ew.d field of `decimals` significant digits has room for the
// full form "0.dddE+dd", the only one the short roads write.
inline bool fullExponentFits(int width, int decimals, bool negative) {
    return decimals + kZeroPointAndExponentWidth + (negative ? 1 : 0) <= width;
}

// "0.dd...dE+xx" right-justified in field[0, width), which has room for it:
// `units` holds the `decimals` significant digits, the point stands before
// the first of them, and the shown exponent has two digits at most.
inline void placeShortExponent(char* field, int width, int decimals, bool negative, std::uint64_t units,
                               int shownExponent) {
    const auto exponentSize = static_cast<unsigned>(shownExponent < 0 ? -shownExponent : shownExponent);
    char* at = writeDigitPair(field + width, exponentSize);
    *--at = shownExponent < 0 ? '-' : '+';
    *--at = 'E';
    at = writeLastDigits(at, units, decimals);
    *--at = '.';
    *--at = '0';
    if (negative) *--at = '-';
    fillShortBlanks(field, static_cast<int>(at - field));
}

// The short road of Ew.d for REAL values, on the same ground as the Fw.d one:
// with d significant digits and the first of them at 10^e, the value scaled
// by 10^(d-1-e) is exact in double while that power is at most 10^12
// (24 bits times 5^12 < 2^28), and its rounding to an integer, ties to even,
// gives the digits. Values that need another power (below 10^-12 or at
// least 10^d) and subnormals go to writeE's general road.
inline constexpr int kMostRealExponentDigits = 8;
inline constexpr int kMostExactRealScale = 12;

inline bool writeShortRealE(char* field, float value, int width, int decimals) {
    const bool negative = std::signbit(value);
    if (decimals < 1 || decimals > kMostRealExponentDigits || !fullExponentFits(width, decimals, negative)) {
        return false;
    }
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude == 0.0) {
        placeShortExponent(field, width, decimals, negative, 0U, 0);  // 0.000E+00
        return true;
    }
    const auto biasedExponent = static_cast<int>((std::bit_cast<std::uint32_t>(value) >> 23) & 0xFFU);
    if (biasedExponent == 0 || biasedExponent == 0xFF) return false;  // subnormal, infinity, NaN
    // The decimal exponent or one below it; the loop settles it.
    int exponent = decimal::floorLog10Pow2(biasedExponent - 127);
    const auto places = static_cast<std::size_t>(decimals);
    for (;;) {
        const int scale = decimals - 1 - exponent;
        if (scale < 0 || scale > kMostExactRealScale) return false;
        const double scaled = magnitude * decimal::kDoublePowers[static_cast<std::size_t>(scale)];
        const auto units = static_cast<std::uint64_t>(decimal::roundedToInteger(scaled));
        if (units >= decimal::kIntegerPowers[places]) {
            ++exponent;  // one digit too many: the estimate was low, or rounding carried
        } else if (units < decimal::kIntegerPowers[places - 1]) {
            --exponent;
        } else {
            placeShortExponent(field, width, decimals, negative, units, exponent + 1);
            return true;
        }
    }
}

}  // namespace common::edit_detail
