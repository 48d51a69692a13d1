#pragma once

#include <cmath>

#include "model/PointPlan.h"
#include "model/Transfo.h"

// An affine map of the plane, x' = (a*x + b*y) + e, y' = (c*x + d*y) + f,
// with no weight: a composition of the IFS's maps.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine de(const Transfo& t) noexcept { return Affine{t.a, t.b, t.c, t.d, t.e, t.f}; }
    Transfo versTransfo() const noexcept { return Transfo{a, b, c, d, e, f, 0.0}; }

    // Same operations as Transfo::image, so that a composition of one map
    // plots the same point as the map.
    PointPlan image(const PointPlan& q) const noexcept {
        return PointPlan((a * q.x + b * q.y) + e, (c * q.x + d * q.y) + f);
    }
    bool fini() const noexcept {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(e) && std::isfinite(f);
    }
};

// g o h: h applied first.
inline Affine composer(const Affine& g, const Affine& h) noexcept {
    return Affine{g.a * h.a + g.b * h.c, g.a * h.b + g.b * h.d,
                  g.c * h.a + g.d * h.c, g.c * h.b + g.d * h.d,
                  (g.a * h.e + g.b * h.f) + g.e, (g.c * h.e + g.d * h.f) + g.f};
}

// The point that f leaves in place, when I - L is invertible.
inline bool pointFixe(const Affine& f, PointPlan& q) noexcept {
    const double m00 = 1 - f.a, m01 = -f.b, m10 = -f.c, m11 = 1 - f.d;
    const double det = m00 * m11 - m01 * m10;
    if (!(std::fabs(det) > 1e-12)) return false;
    q = PointPlan((f.e * m11 - m01 * f.f) / det, (m00 * f.f - m10 * f.e) / det);
    return std::isfinite(q.x) && std::isfinite(q.y);
}
