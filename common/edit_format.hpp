#pragma once
// Fortran-style fixed-width numbers: the Fw.d, Ew.d and Iw edit descriptors.
//
// Every numeric field that the suite writes into a text row or the gridding
// log goes through these functions, so that texts agree with what the
// producers and consumers of these files expect, digit for digit:
//   Fw.d  fixed point, rounded (ties to even) to d decimals, right-justified;
//         "0" before the point only when the field has room; d = 0 still ends
//         in "."; a set sign bit always shows "-" (so -0.0 gives "-0.00").
//   Ew.d  "0." + d significant digits + "E" + sign + two exponent digits.
//   Iw    right-justified integer.
// A value that does not fit its field is written as w asterisks. NaN and
// infinity are written as "NaN", "Inf"/"Infinity" right-justified (or
// asterisks when the field is too narrow), never by undefined behaviour.
//
// The roads a field takes, in the order they are tried; a short road writes
// the whole field or leaves it to the next, and each is held to the exact
// digits of the general road by the test named:
//   Fw.d  1. the REAL road (edit_format_roads.hpp): a float value, 1 to 8
//            decimals, scaled exactly in double
//            (RealFixedField.AgreesWithThePrintedDigits);
//         2. the integer road (edit_format.cpp): a value below 2^53, 0 to 9
//            decimals, scaled in 64- or 128-bit integers
//            (FieldWriting.ShortRoadAgreesWithTheExactConversion);
//         3. the general road: the standard library's exact conversion.
//   Ew.d  1. the REAL road: a float value, 1 to 8 digits, exponents within
//            two digits; 2. the integer road: 1 to 9 digits of a value from
//            1e-13 to 1e30; 3. the general road
//            (EditFormat.ExponentFieldsMatchTheExactConversion, both roads).
//   Iw    one road.
// A double value that a float holds exactly takes the REAL road too.
#include <cstdint>
#include <string>

#include "common/edit_format_roads.hpp"

namespace common {

// Append the field to `out`. A float32 value is passed widened to double,
// which is exact, so the same functions serve REAL and DOUBLE PRECISION.
void appendF(std::string& out, double value, int width, int decimals);
void appendE(std::string& out, double value, int width, int decimals);
void appendI(std::string& out, std::int64_t value, int width);

// Write the field into field[0, width) in place, exactly the text the
// append functions give: rows are formatted straight into their buffer.
void writeF(char* field, double value, int width, int decimals);
void writeE(char* field, double value, int width, int decimals);
void writeI(char* field, std::int64_t value, int width);

// The Fw.d field of a REAL (float32) value, the same text as writeF; the
// common case is formed inline (writeShortRealF), so that rows of many
// fields with constant widths compile to straight code.
inline void writeRealF(char* field, float value, int width, int decimals);
// The Ew.d field of a REAL value, the same text as writeE, likewise.
inline void writeRealE(char* field, float value, int width, int decimals);

std::string formatF(double value, int width, int decimals);
std::string formatE(double value, int width, int decimals);
std::string formatI(std::int64_t value, int width);

inline void writeRealE(char* field, float value, int width, int decimals) {
    if (width > 0 && edit_detail::writeShortRealE(field, value, width, decimals)) return;
    writeE(field, static_cast<double>(value), width, decimals);
}

inline void writeRealF(char* field, float value, int width, int decimals) {
    if (width > 0 && edit_detail::writeShortRealF(field, value, width, decimals)) return;
    writeF(field, static_cast<double>(value), width, decimals);
}

}  // namespace common
