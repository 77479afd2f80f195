#pragma once
// The library's own side of the grid file: the writer that gives a finished
// grid its name, GEOOUT from rows in a raw file (how MINC writes its grid),
// ROWIO, and the header read back from an open file.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/platform.hpp"
#include "common/replacing_file.hpp"
#include "lumsk/grid_file.hpp"

namespace lumsk {

// Where a grid writer's extremes start: a grid without any value keeps them.
inline constexpr float kZminStart = 1.0E7f;
inline constexpr float kZmaxStart = -1.0E7f;
// Reads and decodes the header of an open grid file; false when the file is
// shorter than a header.
bool readGridFileHeader(common::RawFile& file, GridFileHeader& header);

// The text before its first NUL when that NUL is the second character or
// later, else the text without trailing blanks (no default name).
std::string nameBeforeNul(std::string_view text);

// Where a grid writer writes the grid file `name`. A grid is written under a
// temporary name beside `name` and takes the name only when commit() is
// called on the finished grid (common::ReplacingFile): a failure or an
// interrupt before that leaves whatever had the name as it was, and a name
// that exists as something else than a regular file or a link (a folder, a
// FIFO, a device) is not opened at all. A fixed temporary name (the rotation
// scratch grid of a turned call) is the call's own file, which the call
// removes on every end and on an interrupt: it is created new in place, like
// the call's other temporary files.
class GridFileOutput {
public:
    explicit GridFileOutput(const std::string& name);
    // An uncommitted grid is removed: the temporary file, or the scratch grid.
    ~GridFileOutput();
    GridFileOutput(const GridFileOutput&) = delete;
    GridFileOutput& operator=(const GridFileOutput&) = delete;

    bool isOpen() const { return replacing_ ? replacing_->isOpen() : scratch_.isOpen(); }
    common::RawFile& file() { return replacing_ ? replacing_->file() : scratch_; }
    // Puts the finished grid under its name; false when it cannot.
    bool commit();

private:
    std::string name_;
    std::optional<common::ReplacingFile> replacing_;
    common::RawFile scratch_;
    bool committed_ = false;
};

// GEOOUT in handle mode, as the array mode in grid_file.hpp but for where the
// rows come from: they are read from IHAND, from offset 0, NX values per row,
// first row first; ZGRID is not read. The handle is left at the end of what
// was read; its owner closes it. A caller that judges the grid by its
// extremes before the grid takes its name passes `keep`: when keep(zmin,
// zmax) is false, the grid is dropped like one that failed and the result is
// false.
using GridExtremesCheck = std::function<bool(float zmin, float zmax)>;
bool GEOOUT(common::RawFile& IHAND, std::string_view OUTGRD, std::span<float> ROWBUF, std::int32_t NX,
            std::int32_t NY, std::span<const float> ZGRID, float X0, float Y0, float DX, float DY,
            ValueTransform ITRANS, std::int32_t KXFLAG, float DNULL, float& ZMIN, float& ZMAX,
            const GridExtremesCheck& keep = {});
// ROWIO appends the first N values of BUF at the current position of IHAND
// with one write; true when all 4N bytes were written.
bool ROWIO(common::RawFile& IHAND, std::int32_t N, std::span<const float> BUF);

}  // namespace lumsk
