#pragma once
// Target values of the minimum-curvature iteration, one stencil per node
// class, each written once for one node and for a vector of nodes. A stencil
// reads the neighbours of its node through `a`, whose E(), W(), ... give them
// as floats (Around, below: a node of a grid in memory) or as GCC vectors of
// floats (the band kernel's registers, a node per lane). Such vectors add,
// subtract and multiply lane by lane and take a float operand in every lane,
// so one expression evaluates in every lane exactly as for one node: the band
// kernel's results are a scalar sweep's to the bit.
// Neighbours use compass names: E, W, N, S one node away, NE, NW, SE, SW on
// the diagonals, E2, W2, N2, S2 two nodes away. Moving N leads to the next
// row (increasing y), moving E to the next column.
//
// The float operations are evaluated in the order written: the solve's
// results depend on float32 rounding step by step.
//
// Every stencil is inlined into its caller (always_inline): the AVX builds of
// the band kernel include this header above their target pragma, so a
// function of it compiled on its own is compiled for the baseline processor;
// inlined, it is compiled as part of the kernel, for the kernel's. No call is
// left to return a vector wider than the baseline's registers, so GCC's
// warning that such a call would change the calling convention (-Wpsabi) is
// silenced in those builds.
#include <array>
#include <cstddef>
#include <cstdint>

namespace lumsk::stencil {

// Reciprocals of the border stencils' divisors, as single-precision
// constants. 1/7 is the constant one unit in the last place below the
// nearest float to 1/7 (bits 3E124924).
inline constexpr float kOneTwentieth = 0.05f;
inline constexpr float kOneHalf = 0.5f;
inline constexpr float kOneSixth = 0.16666667f;
inline constexpr float kOneSeventh = 0.14285713f;
inline constexpr float kOneEighteenth = 0.055555556f;
inline constexpr float kOneNineteenth = 0.05263158f;

// Neighbourhood of one node of a grid in memory: p points at the node, the
// row stride leads to the next row and the column stride to the next column
// (1 in a row-major grid, more in the skewed band storage of the sweep). A
// neighbour is read only when a stencil asks for it, so a border node's
// stencil reads nothing outside the grid.
class Around {
public:
    Around(const float* node, std::ptrdiff_t rowStride, std::ptrdiff_t columnStride = 1)
        : p_(node), nx_(rowStride), e_(columnStride) {}

    float E() const { return p_[e_]; }
    float W() const { return p_[-e_]; }
    float N() const { return p_[nx_]; }
    float S() const { return p_[-nx_]; }
    float NE() const { return p_[nx_ + e_]; }
    float NW() const { return p_[nx_ - e_]; }
    float SE() const { return p_[-nx_ + e_]; }
    float SW() const { return p_[-nx_ - e_]; }
    float E2() const { return p_[2 * e_]; }
    float W2() const { return p_[-2 * e_]; }
    float N2() const { return p_[2 * nx_]; }
    float S2() const { return p_[-2 * nx_]; }

private:
    const float* p_;
    std::ptrdiff_t nx_;
    std::ptrdiff_t e_;
};

// 2x, written as x + x (the same value to the bit): a product with a
// constant that is subtracted is otherwise turned into an addition of the
// product with the negated constant, which costs vector code a register or a
// load for the constant where x + x needs none.
template <typename V>
inline __attribute__((always_inline)) V twice(const V& x) {
    return x + x;
}

// A free node of the interior (rows and columns 3 to N - 2): zero curvature.
template <typename A>
inline __attribute__((always_inline)) auto interiorFreeTarget(const A& a) {
    return kOneTwentieth * (8.0f * (a.E() + a.W() + a.N() + a.S()) - twice(a.NE() + a.NW() + a.SE() + a.SW()) -
                            (a.E2() + a.W2() + a.N2() + a.S2()));
}

// The four neighbours that the data part of a data node's equation reads,
// picked by the quadrant code of the data (the node's flag, 1 to 4, anything
// above 4 taken as 4):
//   code 1 (data up and to the right):  S, SE, W, NW
//   code 2 (up and to the left):        S, SW, E, NE
//   code 3 (down and to the left):      N, NW, E, SE
//   code 4 (down and to the right):     N, NE, W, SW
// The caller picks them: the band kernel for a vector of nodes with selects
// on the codes, compiled in its own instruction set (compiled here, for the
// baseline processor, such selects would come out a lane at a time).
template <typename V>
struct DataNeighbours {
    V vertical;      // S or N
    V nearDiagonal;  // the diagonal neighbour on the side of the data
    V horizontal;    // W or E
    V farDiagonal;   // the diagonal neighbour opposite
};

// A data node of the interior: the curvature part balanced against the data
// part. c[0] to c[5] are the node's coefficients c1 to c6.
template <typename A, typename V, typename Coefficients>
inline __attribute__((always_inline)) auto dataNodeTarget(const A& a, const DataNeighbours<V>& data,
                                                          const Coefficients& c) {
    const auto curvature = 0.25f * (a.N2() + a.W2() + a.S2() + a.E2()) + 0.5f * (a.NW() + a.SW() + a.SE() + a.NE()) -
                           (a.N() + a.W() + a.S() + a.E());
    const auto pull =
        c[1] * data.vertical + c[0] * data.nearDiagonal + c[2] * data.horizontal + c[3] * data.farDiagonal;
    return (pull + c[4] - curvature) * c[5];
}

// Where a node lies across one axis of the grid: in the first or last
// row (column), the second or second last, or between them.
enum class EdgePlace { first, second, middle, secondLast, last };

inline EdgePlace edgePlace(std::int32_t index, std::int32_t count) {
    if (index == 1) return EdgePlace::first;
    if (index == 2) return EdgePlace::second;
    if (index == count) return EdgePlace::last;
    if (index == count - 1) return EdgePlace::secondLast;
    return EdgePlace::middle;
}

// Divisor of a border stencil: 2 at a corner, 6 beside a corner, 7 along the
// outermost rows and columns, 18 diagonally in from a corner, 19 along the
// second rows and columns.
constexpr std::int32_t borderDivisor(EdgePlace column, EdgePlace row) {
    const auto isOuter = [](EdgePlace place) { return place == EdgePlace::first || place == EdgePlace::last; };
    const auto isInner = [](EdgePlace place) {
        return place == EdgePlace::second || place == EdgePlace::secondLast;
    };
    if (isOuter(column) && isOuter(row)) return 2;
    if ((isOuter(column) && isInner(row)) || (isInner(column) && isOuter(row))) return 6;
    if (isOuter(column) || isOuter(row)) return 7;
    if (isInner(column) && isInner(row)) return 18;
    return 19;
}

// The single-precision reciprocal of borderDivisor() that the stencil uses.
constexpr float borderReciprocal(EdgePlace column, EdgePlace row) {
    switch (borderDivisor(column, row)) {
        case 2:
            return kOneHalf;
        case 6:
            return kOneSixth;
        case 7:
            return kOneSeventh;
        case 18:
            return kOneEighteenth;
        default:
            return kOneNineteenth;
    }
}

// borderReciprocal() of every (column, row) place, worked out when the
// library is built: every sweep visits thousands of border nodes.
inline constexpr std::array<std::array<float, 5>, 5> kBorderReciprocals = [] {
    std::array<std::array<float, 5>, 5> table{};
    for (std::size_t column = 0; column < 5; ++column) {
        for (std::size_t row = 0; row < 5; ++row) {
            table[column][row] = borderReciprocal(static_cast<EdgePlace>(column), static_cast<EdgePlace>(row));
        }
    }
    return table;
}();

}  // namespace lumsk::stencil

// The border stencils' weighted sums (borderWeightedSum), which need the
// types above.
#include "curvature_border_sums.hpp"  // IWYU pragma: export

namespace lumsk::stencil {

// Target value of a border node (one not in the interior).
template <typename A>
inline __attribute__((always_inline)) auto borderTarget(const A& a, EdgePlace column, EdgePlace row) {
    return borderWeightedSum(a, column, row) *
           kBorderReciprocals[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

}  // namespace lumsk::stencil
