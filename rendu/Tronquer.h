#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// v truncated toward zero as an unsigned 32-bit value, whatever v is:
// what a cell index outside every grid is made of when v is NaN or
// beyond the 32-bit integers. The point streams' cell, with no branch.
inline std::uint32_t tronquer(double v) noexcept {
#if defined(__SSE2__)
    return static_cast<std::uint32_t>(_mm_cvttsd_si32(_mm_set_sd(v)));
#else
    return v > -1.0 && v < 2147483648.0 ? static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) : 0x80000000u;
#endif
}
