#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exploration/Mesures.h"
#include "model/Transfo.h"

// A fractal drawn at random from a seed: 2 to 6 maps that pass every
// measure, and the window that frames them.
struct Tirage {
    std::uint64_t graine = 0;
    std::string nom;  // "hasard <graine>"
    std::vector<Transfo> transfos;
    Fenetre fenetre;
    Mesures mesures;
};

// The fractal of a seed: the same maps for the same seed on every machine
// (the maps are built from products and square roots only, rounded to four
// decimals so that they read well in a file).
Tirage tirerAuHasard(std::uint64_t graine);

// The program's draw: the fractal of graine, or of the seeds after it while
// that one is a near-copy of precedent.
Tirage tirerApres(std::uint64_t graine, const Mesures* precedent);
