#pragma once

#include "model/PointPlan.h"

// One affine map of the plane with its weight:
// x' = (a*x + b*y) + e, y' = (c*x + d*y) + f.
struct Transfo {
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0, e = 0.0, f = 0.0;
    double p = 0.0;  // weight in the random choice

    // Image of q, both coordinates from q.
    PointPlan image(const PointPlan& q) const noexcept {
        return PointPlan((a * q.x + b * q.y) + e, (c * q.x + d * q.y) + f);
    }
};
