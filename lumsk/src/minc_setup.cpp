/*
 * Works out the settings of one MINC call from its arguments: the iteration limit, the folded
 * rotation angle and whether it turns the frame, the search radius in cells, the half window, the
 * work words the mask passes need, the rotated working frame, and the grid and point data file
 * names. Every function is pure and independent of the others. The half window and the mask work
 * words are both measured against the work array of kWorkWords.
 */
#include "minc_setup.hpp"

#include <algorithm>
#include <cmath>

#include "common/float_to_int.hpp"
#include "lumsk/grid_file.hpp"
#include "minc_state.hpp"
#include "outline_clip.hpp"

namespace lumsk {

namespace {

constexpr std::int32_t kDefaultIterationLimit = 512;
constexpr std::int32_t kLeastIterationLimit = 32;
// Below this folded angle (degrees) the frame is taken as unrotated.
constexpr float kLeastRotation = 2.0f;

}  // namespace

// For example, ISTAT 40 gives 40, while ISTAT 10 or a negative ISTAT gives 512.
std::int32_t iterationLimitFor(std::int32_t ISTAT) {
    return ISTAT >= kLeastIterationLimit ? ISTAT : kDefaultIterationLimit;
}

float foldAngle(float ANGLE) {
    // Reduced modulo 360 with the sign of ANGLE.
    float a = ANGLE - 360.0f * std::trunc(ANGLE / 360.0f);
    // Traces: 130 becomes 40 after the 90-degree step, 80 becomes -10 after the 45-degree step,
    // and -200 becomes -20.
    if (a > 180.0f) a -= 180.0f;
    if (a < -180.0f) a += 180.0f;
    if (a > 90.0f) a -= 90.0f;
    if (a < -90.0f) a += 90.0f;
    if (a > 45.0f) a -= 90.0f;
    if (a < -45.0f) a += 90.0f;
    return a;
}

// Written as a negated comparison, so a NaN angle counts as rotated.
bool isRotatedAngle(float foldedAngle) { return !(std::fabs(foldedAngle) < kLeastRotation); }

float searchRadiusInCells(LibraryBuild build, float RADIUS, std::int32_t NCOL, std::int32_t NROW, float DX,
                          float DY) {
    if (build == LibraryBuild::wideOutline) {
        // For example, with NCOL 100 and DX 10 the half width is 500, so a RADIUS of 600 gives 0.
        const bool widerThanHalfGrid = static_cast<float>(NCOL) * DX / 2.0f < RADIUS;
        const bool tallerThanHalfGrid = static_cast<float>(NROW) * DY / 2.0f < RADIUS;
        if (widerThanHalfGrid || tallerThanHalfGrid) return 0.0f;
    }
    return RADIUS / DX;
}

HalfWindow halfWindowFor(float radiusCells, float unitCell, std::int32_t workingColumns) {
    if (radiusCells < 0.0f) radiusCells = 0.0f;
    const float wanted = std::fabs(radiusCells / unitCell) + 0.5f;
    // A radius that is not a number makes no mask.
    if (std::isnan(wanted)) return {};
    // The fit test in double: a huge radius must not overflow the product.
    const double h = std::trunc(static_cast<double>(wanted));
    const double G = static_cast<double>(workingColumns);
    // (2h + 3)(2h + G) expands to 4h^2 + (2G + 6)h + 3G. With G = 500 and h = 100 this is 203 *
    // 700 = 142100, which fits.
    if ((2.0 * h + 3.0) * (2.0 * h + G) <= static_cast<double>(kWorkWords)) {
        return {common::truncateToInt32(wanted), false};
    }
    // The largest h with 4h^2 + (2G + 6)h + 3G - 256000 <= 0.
    const float a = 2.0f * static_cast<float>(workingColumns) + 6.0f;
    const float b = 3.0f * static_cast<float>(workingColumns) - static_cast<float>(kWorkWords);
    // Takes the positive root, truncated. For G = 1000, a is 2006 and b is -253000, which gives
    // root 2841.2 and h = 104. That yields 211 * 1208 = 254888 <= 256000, whereas h = 105 would
    // give 257730.
    const float root = std::sqrt(a * a - 16.0f * b);
    return {common::truncateToInt32((root - a) / 8.0f), true};
}

std::int64_t maskWorkWords(std::int32_t maskColumns, std::int32_t maskRows, std::int32_t halfWindow) {
    const std::int64_t MC = maskColumns;
    const std::int64_t MR = maskRows;
    const std::int64_t ringWords = MC * (2 * static_cast<std::int64_t>(halfWindow) + 3);
    const std::int64_t outlineWords =
        2 * static_cast<std::int64_t>(outlineCapacityNeeded(maskColumns, maskRows, halfWindow));
    // Each outline point takes two words. For MC 200, MR 100 and h 10 the terms are 4600 and 1856,
    // so the result is 256000.
    return std::max({static_cast<std::int64_t>(kWorkWords), ringWords, 3 * MC + 2 * MR + outlineWords});
}

std::optional<WorkingFrame> rotatedWorkingFrame(float xmin, float xmax, float ymin, float ymax) {
    // The negated tests also reject NaN bounds and a zero-width extent.
    if (!(xmin < xmax) || !(ymin < ymax)) return std::nullopt;
    const float x0 = std::trunc(xmin) - 1.0f;
    const float x1 = xmax + 1.0f;
    const float y0 = std::trunc(ymin) - 1.0f;
    const float y1 = ymax + 1.0f;
    WorkingFrame frame;
    frame.xOriginCells = x0;
    frame.yOriginCells = y0;
    // For example, xmin 3.7 and xmax 10.2 give x0 = 2 and x1 = 11.2, so 10 columns.
    frame.columns = common::roundToInt32(x1 - x0) + 1;
    frame.rows = common::roundToInt32(y1 - y0) + 1;
    return frame;
}

bool realArgumentsFinite(float DNULL, float ANGLE, float X0, float Y0, float DX, float DY, float RADIUS) {
    for (const float value : {DNULL, ANGLE, X0, Y0, DX, DY, RADIUS}) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

std::optional<std::string> heldGridName(std::string_view OUTGRD) {
    std::string name = gridFileName(OUTGRD);
    if (name.empty()) return std::nullopt;
    name.push_back('\0');
    return name;
}

std::optional<std::string> pointDataFileName(std::string_view DATFIL, bool nulRequired) {
    const std::size_t nul = DATFIL.find('\0');
    // For example, "ab" followed by a NUL and "xx" gives "ab".
    if (nul != std::string_view::npos && nul >= 1) return std::string(DATFIL.substr(0, nul));
    // A name that starts with a NUL is empty to the file system.
    if (nulRequired || nul == 0) return std::nullopt;
    const std::size_t last = DATFIL.find_last_not_of(' ');
    const std::size_t length = last == std::string_view::npos ? 0 : last + 1;
    // So "abc  " gives "abc", while a single-character name such as "a " names no file.
    if (length < 2) return std::nullopt;
    return std::string(DATFIL.substr(0, length));
}

}  // namespace lumsk
