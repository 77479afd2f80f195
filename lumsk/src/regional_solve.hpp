#pragma once
// The coarse regional solve: every point of every block chain, once each, is
// gridded onto a coarse grid over the whole padded grid, so that each block
// later starts from one regional surface and neighbouring blocks agree at
// large scale.
#include <cstdint>
#include <span>

#include "minc_state.hpp"

namespace lumsk {

// REJONL: solves the coarse grid of MincSettings::coarse from the data-sorting
// file. RECBUF holds one record (at least NPW values). Returns kStatusGood,
// -1003 (a chain record outside the records in use), -1004 (a record of more
// than 900 points) or -1010 (no value).
std::int32_t REJONL(MincState& state, std::span<float> RECBUF, std::int32_t NPW);

}  // namespace lumsk
