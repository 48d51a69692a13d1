#pragma once

#include <optional>
#include <vector>

#include "model/Transfo.h"
#include "model/Transfo3D.h"

// Regions proved to hold the whole attractor, rarely visited parts included
// (a map of weight 0.001 draws one point in a thousand, yet its images fill
// as much of the attractor as any other's). Maps of zero weight, which the
// chaos game never applies, are left out; with no positive weight, all count.

struct BoiteAttracteur {
    double xmin, xmax, ymin, ymax;
};

// A box holding the attractor of the planar maps, from a bound, not from a
// sample: a disc that some compositions of the maps (the maps themselves
// when each contracts) send into itself, then the support function of the
// attractor bounded in 64 directions by iterating
//   h(u) = max_i ( <u, t_i> + h(L_i^T u) )
// where h between two neighbouring directions is bounded by the positive
// combination of theirs (a support function is sublinear, so every step
// keeps a true bound, and the bound tightens to within a fraction of a
// percent of the exact extent). Nothing when no composition of up to a few
// maps contracts every length (no bounded attractor to be proved), or a
// coefficient is not finite. A few milliseconds for 60 maps.
std::optional<BoiteAttracteur> boiteProuvee(const std::vector<Transfo>& transfos);

// A ball of space holding the attractor of the maps: its centre and radius.
struct BouleAttracteur {
    Point3D centre;
    double rayon = 0.0;
};

// The same proof in space, with a ball only: its projection holds the
// attractor's under every rotation, so a view that turns never leaves it.
std::optional<BouleAttracteur> bouleAttracteur(const std::vector<Transfo3D>& transfos);
