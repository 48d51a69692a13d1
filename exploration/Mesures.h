#pragma once

#include <bitset>
#include <optional>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Transfo.h"

// What makes an attractor worth looking at, measured: the maps contract,
// its dimension (the readout's) is neither a dust's nor a plane's, and it
// lights a share of its frame that no point, segment or filled blob does.
// Every measure is deterministic: the same maps give the same verdict on
// every run.
struct Mesures {
    // Bounds every random draw and every variation obeys.
    static constexpr double DIMENSION_MIN = 1.1;
    static constexpr double DIMENSION_MAX = 1.95;
    static constexpr double PART_MIN = 0.015;
    static constexpr double PART_MAX = 0.55;
    static constexpr int COTE = 256;       // the frame's pixels a side
    static constexpr int COTE_SILHOUETTE = 32;

    double contraction = 0.0;   // the largest factor (the readout's)
    double dimension = 0.0;     // the readout's estimate; NaN when there is none
    double partAllumee = 0.0;   // lit pixels / COTE^2, in the framed window
    std::optional<Fenetre> cadre;  // the window the program gives the entry
    // The lit pixels, COTE_SILHOUETTE a side: what near-copies share.
    std::bitset<COTE_SILHOUETTE * COTE_SILHOUETTE> silhouette;

    bool contracte() const { return contraction < 1.0; }
    // Every bound met.
    bool digne() const;
};

// Measures the maps; stops at the first bound missed when seulementDignes
// (a draw rejected early costs little), leaving later fields at their
// defaults.
Mesures mesurer(const std::vector<Transfo>& transfos, bool seulementDignes = false);

// Two attractors that light mostly the same cells of their own frames.
bool presqueCopie(const Mesures& u, const Mesures& v);
