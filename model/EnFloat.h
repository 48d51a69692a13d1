#pragma once

#include <cfloat>
#include <cmath>
#include <limits>

// Rounds v to single precision. Beyond the float range the result is an
// infinity (NaN stays NaN): a plain conversion of such a value is undefined.
inline float enFloat(double v) noexcept {
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    if (v > FLT_MAX) return std::numeric_limits<float>::infinity();
    if (v < -FLT_MAX) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}
