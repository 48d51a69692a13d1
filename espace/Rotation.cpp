/*
 * Builds rotation matrices from three angles in degrees and composes them by matrix product.
 * Quarter turns get exact entries, so they permute axes without rounding noise.
 */
#include "espace/Rotation.h"

#include <cmath>

namespace {

// cos and sin of an angle in degrees, exact at multiples of 90.
void cosSin(double degres, double& c, double& s) {
    const double quart = degres / 90;
    if (std::isfinite(quart) && quart == std::nearbyint(quart)) {
        // The +4 and the outer %4 bring negative quarters into 0..3. For -90 degrees, quart is -1,
        // fmod gives -1, and k becomes 3, so c is 0 and s is -1.
        const long long k = static_cast<long long>(std::fmod(quart, 4.0) + 4) % 4;
        static constexpr double C[4] = {1, 0, -1, 0}, S[4] = {0, 1, 0, -1};
        c = C[k];
        s = S[k];
        return;
    }
    const double r = degres * (M_PI / 180);
    c = std::cos(r);
    s = std::sin(r);
}

}  // namespace

Rotation Rotation::depuisAngles(double x, double y, double z) {
    double cx, sx, cy, sy, cz, sz;
    cosSin(x, cx, sx);
    cosSin(y, cy, sy);
    cosSin(z, cz, sz);
    const Rotation rx{{1, 0, 0, 0, cx, -sx, 0, sx, cx}};
    const Rotation ry{{cy, 0, sy, 0, 1, 0, -sy, 0, cy}};
    const Rotation rz{{cz, -sz, 0, sz, cz, 0, 0, 0, 1}};
    return rx.puis(ry).puis(rz);
}

Rotation Rotation::puis(const Rotation& r) const {
    Rotation p;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            p.m[3 * i + j] = r.m[3 * i] * m[j] + r.m[3 * i + 1] * m[3 + j] + r.m[3 * i + 2] * m[6 + j];
    return p;
}
