#pragma once

#include <cstring>
#include <vector>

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

// The seven numbers of a map in the order of the files and the editor's
// columns, with their names there.
inline constexpr int NB_COEFFICIENTS = 7;
inline constexpr const char* NOMS_COEFFICIENTS[NB_COEFFICIENTS] = {"a", "b", "c", "d", "e", "f", "p"};
inline double& coefficient(Transfo& t, int i) {
    double Transfo::* const champs[NB_COEFFICIENTS] = {&Transfo::a, &Transfo::b, &Transfo::c, &Transfo::d,
                                                       &Transfo::e, &Transfo::f, &Transfo::p};
    return t.*champs[i];
}

// Bit for bit: -0.0 is not 0.0, and a NaN is itself. What an edit, an undo
// step or a reload must keep exactly.
inline bool memesBits(const Transfo& u, const Transfo& v) noexcept {
    return std::memcmp(&u, &v, sizeof(Transfo)) == 0;
}
inline bool memesBits(const std::vector<Transfo>& u, const std::vector<Transfo>& v) noexcept {
    return u.size() == v.size() && (u.empty() || std::memcmp(u.data(), v.data(), u.size() * sizeof(Transfo)) == 0);
}
