#include "engine/Contours0.h"
// STUB: to be written.
Contours0::Contours0() : points(new PointPlan[30]) {}
void Contours0::reserver(int n) {
    if (nbPoints + n <= capacite) return;
    std::unique_ptr<PointPlan[]> t(new PointPlan[nbPoints + n]);
    for (int i = 0; i < nbPoints; ++i) t[i] = points[i];
    points = std::move(t); capacite = nbPoints + n;
}
