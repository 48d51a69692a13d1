#include <cmath>

#include "engine/TraceurIFS.h"

int TraceurIFS::trouverSommet(int X, int Y, const PointPlan* points, int n) {
    const std::vector<PointPlan> ecran = zoom.versEcran(points, n);
    for (int i = 0; i < n; ++i) {
        // Truncated toward zero, then compared in double: no int conversion,
        // so a huge or NaN position is simply never within reach.
        const double sx = std::trunc(ecran[static_cast<std::size_t>(i)].x);
        const double sy = std::trunc(ecran[static_cast<std::size_t>(i)].y);
        if (std::fabs(sx - X) <= 5.0 && std::fabs(sy - Y) <= 5.0) return i;
    }
    return -1;
}
