/*
 * Builds the baseline band sweep here and chooses at run time among the baseline, AVX2 and AVX-512
 * builds. The processor checks run once and are cached in function statics. sweepOfBand turns one
 * band of SkewedBands into the BandSweep a build reads.
 */
#include "curvature_band_kernel.hpp"

#include <cstring>

#include "curvature_stencils.hpp"
#include "skewed_bands.hpp"

namespace lumsk {

namespace baseline {
// Sets the vector width of the body included below for the baseline build.
constexpr std::int32_t kVectorBytes = 16;  // SSE2 on x86-64
#include "curvature_band_kernel.inl"
}  // namespace baseline

// Starts from 0, so lanes that are all zero or negative give 0.
float LaneLargest::overall() const {
    float largest = 0.0f;
    for (const float lane : size) {
        if (lane > largest) largest = lane;
    }
    return largest;
}

bool hasAvx2Kernel() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
#else
    return false;
#endif
}

bool hasAvx512Kernel() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool supported = __builtin_cpu_supports("avx512f");
    return supported;
#else
    return false;
#endif
}

// With a single band, that band is both first and last, so it also sweeps rows 1, 2, NY - 1 and
// NY.
BandSweep sweepOfBand(SkewedBands& bands, std::int32_t band, const std::int32_t* gridFlags) {
    return BandSweep{bands.stepZero(band),
                     bands.flagsAtStepZero(band),
                     bands.coefficientsAtStepZero(band),
                     bands.summariesAtStepZero(band),
                     bands.rowsIn(band),
                     bands.firstRow(band),
                     gridFlags,
                     bands.columns(),
                     band == 0,
                     band == bands.bandCount() - 1};
}

// AVX-512 is tried first, so a processor with both instruction sets gets the AVX-512 build.
SweepBand pickSweepBand() {
    if (hasAvx512Kernel()) return &avx512::sweepBand;
    return hasAvx2Kernel() ? &avx2::sweepBand : &baseline::sweepBand;
}

void sweepBand(const BandSweep& band, float omega, LaneLargest& largest) {
    pickSweepBand()(band, omega, largest);
}

}  // namespace lumsk
