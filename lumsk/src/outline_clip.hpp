#pragma once
// Outline clipping of the search-radius mask. The square reach of the radius
// spills into bays of the data and into the gaps between separate groups of
// data; RADCLP trims the mask back to the outline of the data cells:
//   1. the extent of the data in every mask row and column (widened by one
//      cell, stretched to the mask edge near the grid edge);
//   2. the four sides of that extent walked as a clip outline, bays whose
//      mouth is within the radius closed;
//   3. gaps within the radius bridged by straight runs limited by arcs of the
//      radius; wider gaps left open;
//   4. every cell outside its row's span or its column's span set to 0.
// The two builds of the library differ only in step 1 (see LibraryBuild).
#include <cstdint>
#include <vector>

#include "common/platform.hpp"
#include "minc_state.hpp"

namespace lumsk {

// A run of cells along one mask row or column, low..high; empty when low >
// high.
struct CellSpan {
    std::int32_t low = 0;
    std::int32_t high = 0;
};

// A point of the clip outline: mask column x, mask row y.
struct OutlinePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The work areas of RADCLP, sized for masks up to `maskColumns` x `maskRows`
// and a clip outline of up to `outlinePoints` points (MAXOUT): one mask row,
// the span of every row and of every column, and the outline.
struct OutlineClipWork {
    OutlineClipWork(std::int32_t maskColumns, std::int32_t maskRows, std::int32_t outlinePoints);

    std::vector<std::int32_t> row;
    std::vector<CellSpan> rowSpans;
    std::vector<CellSpan> columnSpans;
    std::vector<OutlinePoint> outline;
};

// Clips the mask open on MHAND (the mask header's own size drives the work);
// the variant comes from state.build. Returns kStatusGood, or
// kStatusMaskTooNarrow (-1013), leaving the mask unchanged, when the outline
// would need more than MAXOUT points or the mask is larger than the work
// areas.
std::int32_t RADCLP(const MincState& state, common::RawFile& MHAND, std::int32_t NWIN, OutlineClipWork& work);

// Points the clip outline of a MC x MR mask with window half-width r can need
// at most: one per non-empty span per side.
std::int32_t outlineCapacityNeeded(std::int32_t MC, std::int32_t MR, std::int32_t r);

}  // namespace lumsk
