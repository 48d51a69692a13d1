#pragma once

#include <cstring>
#include <vector>

#include "model/Transfo.h"

// A point of space.
struct Point3D {
    double x = 0.0, y = 0.0, z = 0.0;
};

// One affine map of space with its weight, the thirteen numbers of a file's
// 3D row in their order: the matrix by rows, the translation, the weight.
//   x' = m[0]x + m[1]y + m[2]z + t[0]
//   y' = m[3]x + m[4]y + m[5]z + t[1]
//   z' = m[6]x + m[7]y + m[8]z + t[2]
struct Transfo3D {
    double m[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    double t[3] = {0, 0, 0};
    double p = 0.0;

    Point3D image(const Point3D& q) const noexcept {
        return Point3D{(m[0] * q.x + m[1] * q.y + m[2] * q.z) + t[0],
                       (m[3] * q.x + m[4] * q.y + m[5] * q.z) + t[1],
                       (m[6] * q.x + m[7] * q.y + m[8] * q.z) + t[2]};
    }

    double determinant() const noexcept {
        return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
               m[2] * (m[3] * m[7] - m[4] * m[6]);
    }

    // The map's action on x and y, as a planar map with the same weight: the
    // whole map when z feeds neither x nor y. What plane-only code sees of a
    // 3D entry.
    Transfo plan() const noexcept { return Transfo{m[0], m[1], m[3], m[4], t[0], t[1], p}; }
};

inline constexpr int NB_COEFFICIENTS_3D = 13;

// Coefficient i in the file's order (0 .. 12).
inline double& coefficient(Transfo3D& t, int i) {
    return i < 9 ? t.m[i] : i < 12 ? t.t[i - 9] : t.p;
}
inline double coefficient(const Transfo3D& t, int i) {
    return i < 9 ? t.m[i] : i < 12 ? t.t[i - 9] : t.p;
}

inline bool memesBits(const std::vector<Transfo3D>& u, const std::vector<Transfo3D>& v) noexcept {
    return u.size() == v.size() &&
           (u.empty() || std::memcmp(u.data(), v.data(), u.size() * sizeof(Transfo3D)) == 0);
}

// The planar parts of maps, one per map.
inline std::vector<Transfo> partiesPlanes(const std::vector<Transfo3D>& ts) {
    std::vector<Transfo> r;
    r.reserve(ts.size());
    for (const Transfo3D& t : ts) r.push_back(t.plan());
    return r;
}
