#pragma once
// Block tiling: the gridder solves the padded grid block by block, each block
// small enough for the fixed work area and its edges small enough for the edge
// stores. PRTISH chooses how the grid is cut.
#include <cstdint>

#include "lumsk/status.hpp"

namespace lumsk {

// The cut of the padded grid: NSECT sections per tier and NTIER tiers of NCB
// by NRB nodes.
struct BlockLayout {
    std::int32_t NCB = 0;
    std::int32_t NRB = 0;
    std::int32_t NSECT = 0;
    std::int32_t NTIER = 0;
    std::int32_t status = kStatusGood;  // kStatusNoBlockLayout (the sizes 0) when no layout fits
};

// PRTISH cuts an NXT by NYT padded grid into blocks that overlap by NOVL
// nodes. A block holds at most MAXPTS / 8 nodes, and three of its columns or
// rows fit in MAXEDG values. The squarest block wins, unless a layout of
// fewer blocks is not too tall.
BlockLayout PRTISH(std::int32_t MAXPTS, std::int32_t MAXEDG, std::int32_t NXT, std::int32_t NYT, std::int32_t NOVL);

}  // namespace lumsk
