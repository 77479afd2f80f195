// The vector band sweep built for processors with AVX2, picked at run time
// by sweepBand(). Fused multiply-add stays off (no "fma" target and
// -ffp-contract=off): the results are those of every other build. Elsewhere
// than on x86 the baseline build stands in for it.
//
// Every #include stays above the target pragma. A function defined inline in
// a header (Around's neighbour reads, SkewedBands' members, the standard
// library's) is a weak symbol: every object that calls it out of line holds a
// copy, and the linker keeps one of them for the whole program. A header
// included below the pragma would give this object AVX2 copies, and where
// the linker kept one, the baseline code would call it too and crash on
// processors without AVX2.
// Templates defined above the pragma are compiled for the baseline too: the
// stencils are always inlined, so that their vector forms are compiled here,
// for AVX2. Compiled on their own they would return vectors wider than the
// baseline's registers, which GCC warns would change the calling convention;
// no such call is left, and the warning is silenced.
#pragma GCC diagnostic ignored "-Wpsabi"
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "curvature_band_kernel.hpp"
#include "curvature_stencils.hpp"
#include "skewed_bands.hpp"

#if defined(__x86_64__) || defined(__i386__)
#pragma GCC target("avx2")
namespace lumsk::avx2 {
constexpr std::int32_t kVectorBytes = 32;
#include "curvature_band_kernel.inl"
}  // namespace lumsk::avx2
#else
namespace lumsk::avx2 {
void sweepBand(const BandSweep& band, float omega, LaneLargest& largest) {
    baseline::sweepBand(band, omega, largest);
}
}  // namespace lumsk::avx2
#endif
