/*
 * Builds the log's text. Each parameter line puts its label from column 1 and its number
 * right-aligned to end in column 28, with blanks between, and ends in CR LF. callParameterLines
 * joins the request's parameters in a fixed order. writeLogLine reports whether every byte of a
 * line was written.
 */
#include "minc_log.hpp"

#include "number_text.hpp"

namespace lumsk {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The number of a parameter line ends in column 28.
constexpr std::size_t kNumberEnd = 28;
constexpr std::int32_t kNumberWidth = 12;
constexpr std::int32_t kWideNumberWidth = 14;  // the y origin's

// The first `width` characters of the number's text, as the log takes them.
std::string numberText(float value, std::int32_t width, std::int32_t decimals) {
    // The text starts as `width` blanks. The substr keeps only the first `width` characters,
    // whatever length REAL2CHAR leaves.
    std::string text(static_cast<std::size_t>(width), ' ');
    REAL2CHAR(value, width, decimals, text);
    return text.substr(0, static_cast<std::size_t>(width));
}

// Label from column 1, the number ending in column 28; blanks between.
std::string labelAndNumber(std::string_view label, const std::string& number) {
    // For example, " x origin " (10 characters) fills indexes 0 to 9. A 12-wide number fills
    // indexes 16 to 27, which are columns 17 to 28. The 14-wide y origin fills indexes 14 to 27.
    std::string line(kNumberEnd, ' ');
    line.replace(0, label.size(), label);
    line.replace(kNumberEnd - number.size(), number.size(), number);
    return line;
}

}  // namespace

std::string parameterLine(std::string_view label, float value, std::int32_t decimals) {
    return labelAndNumber(label, numberText(value, kNumberWidth, decimals)).append(kLineEnd);
}

std::string yOriginLine(float Y0) {
    return labelAndNumber(" y origin ", numberText(Y0, kWideNumberWidth, 2)).append(kLineEnd);
}

std::string rotationAngleLine(float ANGLE) {
    // This line alone carries a blank before its line end.
    return labelAndNumber(" rotation angle ", numberText(ANGLE, kNumberWidth, 3)).append(" ").append(kLineEnd);
}

std::string callParameterLines(const MincRequest& p) {
    std::string lines;
    lines += parameterLine(" x origin ", p.X0, 2);
    lines += yOriginLine(p.Y0);
    lines += parameterLine(" x cell size ", p.DX, 4);
    lines += parameterLine(" y cell size ", p.DY, 4);
    // The label's two trailing blanks are part of the text as it stands.
    lines += parameterLine(" num columns  ", static_cast<float>(p.NCOL), 0);
    lines += parameterLine(" num rows ", static_cast<float>(p.NROW), 0);
    lines += parameterLine(" z channel ", static_cast<float>(p.ZCHAN), 0);
    lines += parameterLine(" max chan ", static_cast<float>(p.MAXCHN), 0);
    lines += parameterLine(" search radius ", p.RADIUS, 3);
    lines += rotationAngleLine(p.ANGLE);
    lines += parameterLine(" null data ", p.DNULL, 3);
    return lines;
}

// Returns false on a short write; MINC then marks the call's transfers failed.
bool writeLogLine(common::RawFile& log, std::string_view line) {
    const std::int64_t bytes = static_cast<std::int64_t>(line.size());
    return log.write(line.data(), bytes) == bytes;
}

}  // namespace lumsk
