#pragma once

#include <cstdint>
#include <vector>

#include "ajustement/Masque.h"
#include "model/FractalesCollection.h"
#include "model/Transfo.h"

// How close an attractor is to a shape, the one definition the fitter, the
// command line, the tests and the benchmark use: both are rasterised on a
// COTE_MESURE x COTE_MESURE grid laid over the shape's bounding square, a
// cell lit when anything of theirs falls in it.
inline constexpr int COTE_MESURE = 128;

// A square of the world (y up), side cote, its lower-left corner (x0, y0).
struct CarreMonde {
    double x0 = 0, y0 = 0, cote = 1;
    Fenetre fenetre() const { return Fenetre{x0, x0 + cote, y0, y0 + cote}; }
};

struct Mesure {
    double iou = 0;      // intersection over union of the two masks
    double chamfer = 0;  // symmetric Chamfer distance, in grid sides
};

// Intersection over union of two masks of one size; 1 when both are empty.
double intersectionSurUnion(const Masque& a, const Masque& b);

// The mean over the lit cells of a of the distance to the nearest lit cell
// of b, and the same from b to a, averaged, divided by the grid's side.
// 0 when both are empty; sqrt(2) (the farthest two cells can be) when only
// one is.
double distanceChamfer(const Masque& a, const Masque& b);

Mesure mesurer(const Masque& forme, const Masque& attracteur);

// The attractor of transfos drawn by the renderer over carre on a cote x
// cote grid, flat: a cell lit by any of its points. The same on any number
// of threads. points: the renderer's default when 0.
Masque masqueAttracteur(const std::vector<Transfo>& transfos, const CarreMonde& carre, int threads,
                        int cote = COTE_MESURE, std::uint64_t points = 0);
