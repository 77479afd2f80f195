#pragma once
// The gridding status codes: the value MINC leaves in its last argument.
// 0 is a good run; every negative value is a failure after which no grid file
// is written; a positive value is not a failure. Each status has a meaning
// for the user in kStatusMeanings below, which docs/gridding-status.md lists.
#include <cstdint>
#include <string>
#include <string_view>

namespace lumsk {

inline constexpr std::int32_t kStatusGood = 0;
inline constexpr std::int32_t kStatusTooManyBlocks = -2;          // layout of more than 3600 blocks
// A grid that fits one block is made however few its nodes (4 x 4, say): only overlapping blocks need more.
inline constexpr std::int32_t kStatusBlocksCannotOverlap = -999;  // NCOL or NROW of 5 or less, in several blocks
inline constexpr std::int32_t kStatusBadDataFile = -1000;         // unusable point data name, or empty rotated extent
inline constexpr std::int32_t kStatusNoBlockLayout = -1001;       // no block layout fits the work area
inline constexpr std::int32_t kStatusNoPointInGrid = -1002;       // no usable point inside the grid
inline constexpr std::int32_t kStatusChainBroken = -1003;         // a point chain cannot be followed
inline constexpr std::int32_t kStatusChainBrokenRecord = -1004;   // likewise, at a record of the chain
// -1005 .. -1009: the coarse grid cannot be interpolated onto a block.
inline constexpr std::int32_t kStatusCoarseTooNarrow = -1005;     // its columns do not cover the block
inline constexpr std::int32_t kStatusCoarseTooShort = -1006;      // its rows do not cover the block
inline constexpr std::int32_t kStatusCoarseWindowTooLarge = -1007;  // the window or block exceeds its work area
inline constexpr std::int32_t kStatusBlockBeforeWindow = -1008;   // the block starts before the interpolated window
inline constexpr std::int32_t kStatusBlockBeyondWindow = -1009;   // the block ends beyond the interpolated window
inline constexpr std::int32_t kStatusCoarseFirst = kStatusCoarseTooNarrow;
inline constexpr std::int32_t kStatusCoarseLast = kStatusBlockBeyondWindow;
inline constexpr std::int32_t kStatusNoStartValue = -1010;        // a starting grid holds no value at all
inline constexpr std::int32_t kStatusSubArrayTooBig = -1011;      // a sub-array does not fit its target
inline constexpr std::int32_t kStatusMaskTooNarrow = -1013;       // the mask is narrower than its header says
inline constexpr std::int32_t kStatusMaskRadiusTooSmall = -1014;  // the mask window radius is below 1
// A file of the call could not be created or opened (for example in a
// read-only working folder), or the grid cannot be written whole, or its name
// exists as something else than a regular file or a link (a folder, a FIFO, a
// device): the call fails cleanly, leaving no temporary file, and whatever
// had the grid's name is left as it was.
inline constexpr std::int32_t kStatusFileUnavailable = -1015;
// The grid file would overwrite the point data file (any spelling, links
// included), or takes the name of one of the suite's fixed temporary files
// (which the call itself creates and deletes), or the point data file is one
// of the call's own files ("minc.log", a "~minc" temporary file): the call
// fails before creating anything, "minc.log" included. GEOFLIP and GEOROT
// likewise write nothing over their own input grid (they return false).
inline constexpr std::int32_t kStatusOutputIsInput = -1016;
// A read or write of "minc.log" or of a temporary file came up short (a full
// disk, a failed read), or a read of the point data file failed before its
// end: the call ends with no grid and no temporary file left. A grid file
// that cannot be written whole never takes its name and is reported as
// kStatusFileUnavailable.
inline constexpr std::int32_t kStatusFileTransferFailed = -1017;
// The null value, angle, origin, cell size or search radius is not finite.
inline constexpr std::int32_t kStatusArgumentNotFinite = -1018;
// The solve would put a value that is not finite into a node (values near the
// float32 limit overflow in its sums), or turning a solved value back into
// data units would; no grid is written. Points that are not finite never
// reach the solve: they are skipped like nulls.
inline constexpr std::int32_t kStatusSolveNotFinite = -1019;
// The grid is wider than the fixed work area can hold a row of: one grid row
// (and, with a mask, one mask row) must fit beside one block, G + NCB * NRB
// <= 256000, which ends at about 224 000 columns for the largest blocks.
inline constexpr std::int32_t kStatusGridTooWide = -1020;
// Another run holds the working folder (its fixed file names: "minc.log" and
// the "~minc" temporary files): the call creates and opens nothing. A call
// inside a program that holds the folder itself goes ahead.
inline constexpr std::int32_t kStatusFolderInUse = -1021;
// The point data file must be read twice for a rotated grid (once for the
// extent of the points, once to sort them) and is not a regular file (a pipe
// or FIFO, a device, a folder), so it cannot be read again: the call fails
// without opening it. An unrotated call reads any point data file once.
inline constexpr std::int32_t kStatusPointDataNotRereadable = -1022;

// What a status means, in words for the user of a program that grids.
struct StatusMeaning {
    std::int32_t status;
    std::string_view meaning;
};
inline constexpr StatusMeaning kStatusMeanings[] = {
    {kStatusGood, "the grid was made"},
    {kStatusTooManyBlocks, "the grid needs more than 3600 blocks"},
    {kStatusBlocksCannotOverlap,
     "the grid is split into blocks but has 5 columns or rows or fewer, too few for them to overlap"},
    {kStatusBadDataFile, "the point data file name cannot be used, or the rotated grid covers no area"},
    {kStatusNoBlockLayout, "no layout of blocks fits the work area"},
    {kStatusNoPointInGrid, "no usable point inside the grid"},
    {kStatusChainBroken, "a chain of sorted points cannot be followed"},
    {kStatusChainBrokenRecord, "a chain of sorted points cannot be followed at one of its records"},
    {kStatusCoarseTooNarrow, "the columns of the coarse grid do not cover a block"},
    {kStatusCoarseTooShort, "the rows of the coarse grid do not cover a block"},
    {kStatusCoarseWindowTooLarge, "the coarse grid's window or block is larger than its work area"},
    {kStatusBlockBeforeWindow, "a block starts before the window interpolated from the coarse grid"},
    {kStatusBlockBeyondWindow, "a block ends beyond the window interpolated from the coarse grid"},
    {kStatusNoStartValue, "a starting grid holds no value at all"},
    {kStatusSubArrayTooBig, "a part of the grid does not fit the work area meant for it"},
    {kStatusMaskTooNarrow, "the mask is narrower than its header says"},
    {kStatusMaskRadiusTooSmall, "the mask's search window reaches less than one cell"},
    {kStatusFileUnavailable, "a file of the call could not be created or opened (a read-only working folder?)"},
    {kStatusOutputIsInput,
     "the grid would replace the point data file or a file of the call, or take a temporary file's name"},
    {kStatusFileTransferFailed,
     "minc.log, a temporary file or the point data file could not be written or read whole (a full disk?)"},
    {kStatusArgumentNotFinite, "the null value, angle, origin, cell size or search radius is not a finite number"},
    {kStatusSolveNotFinite, "the solve would put a value that is not a finite number into the grid"},
    {kStatusGridTooWide, "the grid is too wide for the work area to hold a row (about 224 000 columns at most)"},
    {kStatusFolderInUse, "another run holds the working folder"},
    {kStatusPointDataNotRereadable, "the point data file must be read twice for a rotated grid and is not a regular file"},
};

// The meaning of a status; empty for a value the library does not return.
constexpr std::string_view statusMeaning(std::int32_t status) {
    for (const StatusMeaning& entry : kStatusMeanings) {
        if (entry.status == status) return entry.meaning;
    }
    return {};
}

// The status with its meaning, as the programs name a failed grid:
// "-1002, no usable point inside the grid".
inline std::string describeStatus(std::int32_t status) {
    const std::string_view meaning = statusMeaning(status);
    std::string text = std::to_string(status);
    if (!meaning.empty()) text.append(", ").append(meaning);
    return text;
}

}  // namespace lumsk
