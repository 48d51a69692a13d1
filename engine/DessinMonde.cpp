#include <cstddef>

#include "engine/TraceurIFS.h"
#include "raster/Couleurs.h"
#include "raster/TracerCote.h"
#include "raster/TracerSegment.h"

// Sections: tracerPolygone, tracerReperes.
//
// Both operations run for every contour of a tracing, millions of times:
// they map the points into tamponEcran_ (grown, never shrunk) and draw
// from there, allocating nothing once the buffer is large enough.

namespace {

// True when v truncates to an int X with X - 5 and X + 5 ints as well.
inline bool tientAvecMarqueur(double v) { return v > -2147483644.0 && v < 2147483643.0; }

}  // namespace

void TraceurIFS::tracerPolygone(Ecran& ecran, const PointPlan* points, int nbPoints,
                                std::uint32_t couleur, bool fermer) {
    if (nbPoints < 1) return;
    const auto n = static_cast<std::size_t>(nbPoints);
    if (tamponEcran_.size() < n) tamponEcran_.resize(n);
    PointPlan* s = tamponEcran_.data();
    zoom.versEcranDans(points, nbPoints, s);
    if (tamponPixels_.size() < 2 * n) tamponPixels_.resize(2 * n);
    tracerCotes(
        s, nbPoints, fermer, tamponPixels_.data(),
        [&](int x1, int y1, int x2, int y2) { tracerSegment(ecran, x1, y1, x2, y2, couleur); },
        [&](const PointPlan& a, const PointPlan& b) { tracerCote(ecran, a, b, couleur); });
}

void TraceurIFS::tracerReperes(Ecran& ecran, const PointPlan* points, int nbPoints) {
    if (nbPoints < 1) return;
    const auto n = static_cast<std::size_t>(nbPoints);
    if (tamponEcran_.size() < n) tamponEcran_.resize(n);
    PointPlan* s = tamponEcran_.data();
    zoom.versEcranDans(points, nbPoints, s);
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
