#include <cmath>

#include "engine/TraceurIFS.h"

int TraceurIFS::trouverSommet(int X, int Y, const PointPlan* points, int n) {
    for (int i = 0; i < n; ++i) {
        // Truncated toward zero, then compared in double: no int conversion,
        // so a huge or NaN position is simply never within reach.
        const PointPlan s = zoom.versEcran(points[i]);
        const double sx = std::trunc(s.x);
        const double sy = std::trunc(s.y);
        if (std::fabs(sx - X) <= 5.0 && std::fabs(sy - Y) <= 5.0) return i;
    }
    return -1;
}
