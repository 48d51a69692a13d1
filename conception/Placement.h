#pragma once

#include <vector>

#include "raster/Ecran.h"

// Where a window hides the least of the picture.

// A rectangle of the surface, in pixels.
struct RectEcran {
    int x = 0, y = 0, largeur = 0, hauteur = 0;
};

// Lit (not black) pixels of the surface under r, counted on every other
// row and column; the part of r off the surface counts nothing.
long pixelsAllumesSous(const Ecran& ecran, const RectEcran& r);

// The index of the candidate that hides the fewest lit pixels, the first
// one on a tie; -1 when there is none.
int placeLaMoinsGenante(const Ecran& ecran, const std::vector<RectEcran>& candidats);
