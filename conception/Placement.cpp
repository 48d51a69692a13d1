/*
 * Chooses where to put a window over the rendered picture by estimating how many lit pixels each
 * candidate rectangle would cover. The count is sampled on every other row and column, and the
 * candidate with the lowest count wins.
 */
#include "conception/Placement.h"

#include <algorithm>

long pixelsAllumesSous(const Ecran& ecran, const RectEcran& r) {
    // In long: a rectangle near INT_MAX must not overflow its far edge.
    const long x0 = std::max(0L, static_cast<long>(r.x));
    const long y0 = std::max(0L, static_cast<long>(r.y));
    // A negative width or height counts as empty, and the rectangle is clipped to the surface on
    // both sides.
    const long x1 = std::min(static_cast<long>(ecran.largeur), static_cast<long>(r.x) + std::max(0, r.largeur));
    const long y1 = std::min(static_cast<long>(ecran.hauteur), static_cast<long>(r.y) + std::max(0, r.hauteur));
    long n = 0;
    for (long y = y0; y < y1; y += 2) {
        const std::uint32_t* ligne = ecran.lignes[static_cast<std::size_t>(y)];
        // Only the low 24 bits are tested, so any non-zero colour channel counts as lit and the
        // top byte is ignored. A 10 × 10 rectangle inside the surface samples 25 pixels.
        for (long x = x0; x < x1; x += 2) n += (ligne[x] & 0xFFFFFFu) != 0;
    }
    return n;
}

int placeLaMoinsGenante(const Ecran& ecran, const std::vector<RectEcran>& candidats) {
    int meilleur = -1;
    long min = 0;
    for (std::size_t i = 0; i < candidats.size(); ++i) {
        const long n = pixelsAllumesSous(ecran, candidats[i]);
        // The strict comparison keeps the earlier candidate on a tie.
        if (meilleur < 0 || n < min) {
            meilleur = static_cast<int>(i);
            min = n;
        }
    }
    return meilleur;
}
