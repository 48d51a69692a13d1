#include "engine/PuitsPolygones.h"
#include "engine/TraceurIFS.h"
#include "raster/Couleurs.h"
#include "raster/TracerSegment.h"

// Sections: tracerPolygone, tracerReperes.
//
// Both operations run for every contour of a tracing, millions of times:
// they draw with the engine's brush (engine/Pinceau.h), which allocates
// nothing once its buffers are large enough.

namespace {

// True when v truncates to an int X with X - 5 and X + 5 ints as well.
inline bool tientAvecMarqueur(double v) { return v > -2147483644.0 && v < 2147483643.0; }

}  // namespace

void TraceurIFS::tracerPolygone(Ecran& ecran, const PointPlan* points, int nbPoints,
                                std::uint32_t couleur, bool fermer) {
    if (puits != nullptr && !puits->polygone(points, nbPoints, couleur, fermer)) return;
    pinceau_.polygone(ecran, zoom, points, nbPoints, couleur, fermer);
}

void TraceurIFS::tracerReperes(Ecran& ecran, const PointPlan* points, int nbPoints) {
    if (nbPoints < 1) return;
    const PointPlan* s = pinceau_.versEcran(zoom, points, nbPoints);
    for (int k = 0; k < nbPoints; ++k) {
        if (!tientAvecMarqueur(s[k].x) || !tientAvecMarqueur(s[k].y)) continue;
        const int X = static_cast<int>(s[k].x);
        const int Y = static_cast<int>(s[k].y);
        // Four sides clockwise from the upper left; the lower-left corner
        // ends two of them and so stays unwritten.
        tracerSegment(ecran, X - 5, Y - 5, X + 5, Y - 5, Couleurs::VERT);
        tracerSegment(ecran, X + 5, Y - 5, X + 5, Y + 5, Couleurs::VERT);
        tracerSegment(ecran, X + 5, Y + 5, X - 5, Y + 5, Couleurs::VERT);
        tracerSegment(ecran, X - 5, Y + 5, X - 5, Y - 5, Couleurs::VERT);
    }
}
