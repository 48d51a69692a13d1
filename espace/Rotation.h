#pragma once

#include <array>

#include "model/Transfo3D.h"

// A rotation of space, as the 3x3 matrix by rows that turns a point.
struct Rotation {
    std::array<double, 9> m = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    // Rz(z) Ry(y) Rx(x), angles in degrees: x first. Multiples of 90 degrees
    // are exact (cos 90 is 0, not 6e-17), so that they permute the axes.
    static Rotation depuisAngles(double x, double y, double z);

    // This rotation followed by r.
    Rotation puis(const Rotation& r) const;

    bool estIdentite() const { return m == Rotation{}.m; }

    Point3D appliquer(const Point3D& p) const noexcept {
        return Point3D{m[0] * p.x + m[1] * p.y + m[2] * p.z, m[3] * p.x + m[4] * p.y + m[5] * p.z,
                       m[6] * p.x + m[7] * p.y + m[8] * p.z};
    }
};
