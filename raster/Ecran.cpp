/*
 * Clears no more rows than both hauteur and the row pointers held allow, and nothing when largeur
 * is not positive.
 */
#include "raster/Ecran.h"

#include <algorithm>

void effacer(Ecran& e) {
    if (e.largeur <= 0) return;
    const std::size_t n = std::min(e.lignes.size(), static_cast<std::size_t>(std::max(e.hauteur, 0)));
    for (std::size_t y = 0; y < n; ++y) std::fill(e.lignes[y], e.lignes[y] + e.largeur, 0u);
}
