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

    // Usual case: every vertex fits an int, so each is truncated once and
    // the sides go straight to tracerSegment.
    bool tousDansInt = true;
    for (int k = 0; k < nbPoints; ++k)
        tousDansInt &= tientDansInt(s[k].x) & tientDansInt(s[k].y);
    if (!tousDansInt) {
        for (int k = 0; k + 1 < nbPoints; ++k) tracerCote(ecran, s[k], s[k + 1], couleur);
        if (fermer) tracerCote(ecran, s[nbPoints - 1], s[0], couleur);
        return;
    }
    if (tamponPixels_.size() < 2 * n) tamponPixels_.resize(2 * n);
    int* const p = tamponPixels_.data();
    for (int k = 0; k < nbPoints; ++k) {
        p[2 * k] = static_cast<int>(s[k].x);
        p[2 * k + 1] = static_cast<int>(s[k].y);
    }
    for (int k = 0; k + 1 < nbPoints; ++k)
        tracerSegment(ecran, p[2 * k], p[2 * k + 1], p[2 * k + 2], p[2 * k + 3], couleur);
    if (fermer) {
        const int d = 2 * (nbPoints - 1);
        tracerSegment(ecran, p[d], p[d + 1], p[0], p[1], couleur);
    }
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
