#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "analyse/Dimension.h"
#include "model/Transfo.h"
#include "model/Transfo3D.h"

// What the readout shows about one map set: each map's contraction factor
// and determinant, the largest factor, and the attractor's dimension. It is
// given the set again and again (ten times a second while a handle moves)
// and recomputes only when the set has changed, bit for bit.
class AnalyseIFS {
public:
    // True when the set differs from the last one observed (then the
    // factors are recomputed and box counting starts over).
    bool observer(const std::vector<Transfo>& transfos);
    // The same for maps of space: factors of the 3x3 matrices, their
    // determinants (volumes), the dimension in space.
    bool observer(const std::vector<Transfo3D>& transfos);

    // Box counting may spend up to budget refining its estimate; nothing
    // when the dimension is exact or already as good as it gets.
    void affiner(std::chrono::nanoseconds budget);
    // The same on a count of points instead of a clock: the same estimate
    // on every run and machine (what a seeded draw is judged by).
    void affinerPoints(long points);

    const std::vector<double>& facteurs() const { return facteurs_; }
    const std::vector<double>& determinants() const { return determinants_; }
    // The largest factor; at 1 or more the maps do not all contract and
    // there may be no attractor (infinite when a coefficient is NaN).
    double facteurMax() const { return facteurMax_; }
    bool contracte() const { return facteurMax_ < 1.0; }

    // Exact when every map is a similarity, box counting otherwise; Aucune
    // when the maps do not contract.
    EstimationDimension dimension() const;

private:
    std::vector<Transfo> transfos_;
    std::vector<Transfo3D> transfos3D_;
    bool vu_ = false;
    bool espace_ = false;
    std::vector<double> facteurs_, determinants_;
    double facteurMax_ = 0.0;
    EstimationDimension exacte_;
    std::optional<ComptageBoites> boites_;
    bool boitesAFaire_ = false;  // box counting wanted, not started yet
    void preparerBoites();
};
