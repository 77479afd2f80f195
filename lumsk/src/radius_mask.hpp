#pragma once
// Search-radius blanking: after the blocks are solved, the mask file holds
// code 1 on every node that received a data point. These routines decide from
// it which solved nodes are kept, streaming the mask row by row.
//
//   RADREM   clears data cells that have no other data cell in their search
//            window (a lone point makes no surface of its own);
//   RADMSK   gives code 2 to every blank cell that has a data cell in its
//            search window (the square reach of the radius);
//   TEMPLAT  copies the solved grid rows to the template grid file, writing the
//            null into every node whose mask code is the one given.
//
// The search window is the (2r+1) x (2r+1) cells centred on a cell, r being
// the half-width derived from the window size NWIN.
#include <cstdint>
#include <span>
#include <vector>

#include "common/platform.hpp"
#include "minc_state.hpp"

namespace lumsk {

inline constexpr const char* kTemplateFileName = "~minctm.tmp";

// r for a window size NWIN: NWIN / 2, lowered by 1 when 2r + 1 exceeds NWIN.
std::int32_t searchWindowHalfWidth(std::int32_t NWIN);

// The work areas of RADREM and RADMSK, sized for masks up to `maskColumns`
// wide and a search window of `windowRows` rows: the column sums over the
// window, the row being examined, and the ring of window rows, `columns`
// words apart.
struct MaskWindowWork {
    MaskWindowWork(std::int32_t maskColumns, std::int32_t windowRows);
    // Whether they hold a mask `maskColumns` wide and a window of `windowRows` rows.
    bool holds(std::int32_t maskColumns, std::int32_t windowRows) const;

    std::int32_t columns;
    std::vector<std::int32_t> columnSums;
    std::vector<std::int32_t> row;
    std::vector<std::int32_t> ring;
};

// Isolated-cell removal: a data cell goes when it is alone in its window.
// Returns kStatusGood; -1013 when the mask is wider than the work areas, or
// its window taller; -1014 when r is below 1 (the mask is unchanged in these
// cases). A row that cannot be read ends the pass (the failed transfer fails
// the call). Only rows that lost a cell are written back.
std::int32_t RADREM(const MincState& state, common::RawFile& MHAND, std::int32_t NWIN, MaskWindowWork& work);

// Reach marking: a blank cell with at least NMIN data cells in its search
// window gets code 2. A mask wider than the work areas, a window taller, or
// a window of no size, is left as it is. It has no status of its own: a row
// that cannot be read ends the pass (the failed transfer fails the call).
// Only rows in which a code was set are written back.
void RADMSK(const MincState& state, std::int32_t NMIN, common::RawFile& MHAND, std::int32_t NWIN,
            MaskWindowWork& work);

// Reads NY rows of NX values from GHAND at its current position and writes
// them to OHAND, putting VALUE into every node whose mask code (mask column
// ICOL0 - 1 + j of mask row IROW0 - 1 + i) equals ICODE. ROWBUF holds NX
// values (it holds the last row on return); rows move several at a time
// through a buffer of their own when more than one fits it, and the mask rows
// are read in chunks. A window outside the mask, or a shorter ROWBUF, writes
// nothing. It has no status of its own: a short transfer is noted and fails
// the call.
void TEMPLAT(const MincState& state, std::int32_t ICOL0, std::int32_t IROW0, std::int32_t ICODE, float VALUE,
             common::RawFile& MHAND, std::int32_t MCOLS, std::int32_t MROWS, common::RawFile& GHAND,
             std::span<float> ROWBUF, std::int32_t NX, std::int32_t NY, common::RawFile& OHAND);

}  // namespace lumsk
