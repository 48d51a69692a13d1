#pragma once

#include <optional>
#include <vector>

#include "model/PointPlan.h"
#include "model/Transfo.h"

// A disc that provably holds the attractor of the maps with a positive
// weight: every composition of k of them (k = 1 to 4, the first k for which
// each composition contracts) maps the disc into itself, so the attractor,
// which is also theirs, lies inside. None when no such k exists (a map that
// expands, a non-finite coefficient, no positive weight). The disc is then
// made smaller from the images of itself under a few thousand compositions,
// which hold the attractor too.
struct BorneAttracteur {
    PointPlan centre;
    double rayon = 0.0;
};
std::optional<BorneAttracteur> borneAttracteur(const std::vector<Transfo>& transfos);
