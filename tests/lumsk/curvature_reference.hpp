#pragma once
// The reference the band kernel of the minimum-curvature iteration is held
// to: a plain Gauss-Seidel sweep, node after node, row 1 to NY, each row
// column 1 to NX, through the stencils of curvature_stencils.hpp on single
// floats, every node updated at once. The neighbours of a data node's data
// part are picked here from a table, one node at a time, independently of the
// kernel's selects on vectors of quadrant codes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "curvature_stencils.hpp"

namespace tests {

// The data part's neighbours of the node at `a` for a quadrant code (above 4
// taken as 4), in the order they meet c2, c1, c3 and c4.
inline lumsk::stencil::DataNeighbours<float> dataNeighbours(const lumsk::stencil::Around& a, std::int32_t code) {
    switch (code) {
        case 1:
            return {a.S(), a.SE(), a.W(), a.NW()};
        case 2:
            return {a.S(), a.SW(), a.E(), a.NE()};
        case 3:
            return {a.N(), a.NW(), a.E(), a.SE()};
        default:
            return {a.N(), a.NE(), a.W(), a.SW()};
    }
}

// One sweep with over-relaxation factor omega over an nx by ny row-major grid
// with its node flags and data records (six coefficients a node); returns the
// largest size of change below 1.0E8 among the interior nodes.
inline float plainSweep(std::vector<float>& values, const std::vector<std::int32_t>& flags,
                        const std::vector<float>& records, std::int32_t nx, std::int32_t ny, float omega) {
    using lumsk::stencil::edgePlace;
    using lumsk::stencil::EdgePlace;
    float largest = 0.0f;
    for (std::int32_t row = 1; row <= ny; ++row) {
        for (std::int32_t col = 1; col <= nx; ++col) {
            const std::size_t i = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(nx) +
                                  static_cast<std::size_t>(col - 1);
            const std::int32_t flag = flags[i];
            if (flag < 0) continue;
            const lumsk::stencil::Around around(&values[i], nx);
            const EdgePlace colPlace = edgePlace(col, nx);
            const EdgePlace rowPlace = edgePlace(row, ny);
            const bool interior = colPlace == EdgePlace::middle && rowPlace == EdgePlace::middle;
            float target = 0.0f;
            if (!interior) {
                target = lumsk::stencil::borderTarget(around, colPlace, rowPlace);
            } else if (flag == 0) {
                target = lumsk::stencil::interiorFreeTarget(around);
            } else {
                target = lumsk::stencil::dataNodeTarget(around, dataNeighbours(around, flag), &records[i * 6]);
            }
            const float old = values[i];
            values[i] = old + omega * (target - old);
            const float size = std::fabs(values[i] - old);
            if (interior && size < 1.0E8f && size >= largest) largest = size;
        }
    }
    return largest;
}

}  // namespace tests
