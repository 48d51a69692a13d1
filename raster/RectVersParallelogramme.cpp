#include "raster/RectVersParallelogramme.h"

#include <cmath>
#include <cstddef>

#include "model/EnFloat.h"

// The roundings are part of the contract: contour tracing by parallelograms
// compares sizes computed from these points with a float threshold, so every
// product and sum below is stored as written, in this order.

void RectVersParallelogramme::definirRectangle(double nx, double ny, double nlargeur,
                                               double nhauteur) {
    for (int k = 0; k < nbPoints; ++k) {
        PointPlan& p = points[static_cast<std::size_t>(k)];
        p.x = p.x * largeur + x;
        p.y = p.y * hauteur + y;
    }
    x = nx;
    y = ny;
    largeur = nlargeur;
    hauteur = nhauteur;
    for (int k = 0; k < nbPoints; ++k) {
        PointPlan& p = points[static_cast<std::size_t>(k)];
        p.x = (p.x - x) / largeur;
        p.y = (p.y - y) / hauteur;
    }
}

void RectVersParallelogramme::chargerPoints(const PointPlan* source, int n) {
    if (capacite < n) {
        // Exactly n entries: the tracing reloads the same count over and
        // over, so growth by a factor would only waste room.
        points.reserve(static_cast<std::size_t>(n));
        points.resize(static_cast<std::size_t>(n));
        capacite = n;
    }
    nbPoints = n;
    for (int k = 0; k < n; ++k) {
        PointPlan& p = points[static_cast<std::size_t>(k)];
        p.x = (source[k].x - x) / largeur;
        p.y = (source[k].y - y) / hauteur;
    }
}

void RectVersParallelogramme::projeterDans(const PointPlan& o, const PointPlan& c1,
                                           const PointPlan& c2, PointPlan* sortie) const {
    // The corners are read again at every store, so that the rounding is
    // that of the four stores one after the other.
    for (int k = 0; k < nbPoints; ++k) {
        const PointPlan& p = points[static_cast<std::size_t>(k)];
        PointPlan& s = sortie[k];
        s.x = (c1.x - o.x) * p.x + o.x;
        s.y = (c1.y - o.y) * p.x + o.y;
        s.x = (c2.x - o.x) * p.y + s.x;
        s.y = (c2.y - o.y) * p.y + s.y;
    }
}

namespace {
double distance(const PointPlan& a, const PointPlan& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

float perimetre(const PointPlan* points, int n) {
    if (n < 1) return 0.0f;  // nothing to measure, and points[n - 1] would not exist
    // An expanding map's images outgrow the float range: their size is then
    // infinite, never the result of an undefined conversion.
    float s = enFloat(distance(points[0], points[n - 1]));
    for (int k = 0; k + 1 < n; ++k) s = enFloat(s + distance(points[k], points[k + 1]));
    return s;
}
