#pragma once

// Sections: the estimate, the similarity dimension, box counting.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/Transfo.h"
#include "model/Transfo3D.h"

// An estimate of an attractor's fractal dimension and how it was obtained.
struct EstimationDimension {
    enum class Methode {
        Aucune,     // nothing to show yet, or no attractor
        Similitude, // exact: every map is a similarity
        Boites,     // box counting on chaos-game hits
    };
    Methode methode = Methode::Aucune;
    double valeur = 0.0;
    double incertitude = 0.0;  // half-width of the range the value is believed in
};

// The D that solves sum r_i^D = 1, for ratios r_i in [0, 1); nothing when a
// ratio is 1 or more, negative or NaN. Fewer than two non-zero ratios give 0.
// With overlapping images the attractor's dimension can be lower than D.
std::optional<double> dimensionSimilitude(const std::vector<double>& rapports);

// Box counting: a chaos game of its own (its own random source, so the
// drawing's sequence is left alone) marks the cells it visits in grids of
// 2^k x 2^k cells over the attractor's bounding square, k = 0 .. 10, and
// the dimension is the slope of log(occupied cells) over log(2^k) on the
// grids where the hits are dense enough to have found every cell. It runs
// by slices, on a work or a time budget, and refines as hits accumulate.
class ComptageBoites {
public:
    explicit ComptageBoites(std::vector<Transfo> transfos);
    // The same in space: cubes of 2^k cells a side, k = 0 .. NIVEAUX_ESPACE - 1.
    explicit ComptageBoites(std::vector<Transfo3D> transfos);

    // Plays n more points.
    void avancer(long n);
    // Plays points until the budget is spent (checked every few hundred).
    void avancerPendant(std::chrono::nanoseconds budget);

    // The estimate so far; Aucune until three grids are dense enough, and for
    // good once the orbit has left every bound.
    EstimationDimension estimation() const;

    // Every grid is dense: more points would change nothing.
    bool termine() const;

    static constexpr int NIVEAUX = 11;  // grids 2^0 .. 2^10 cells a side
    static constexpr int NIVEAUX_ESPACE = 8;  // 2^0 .. 2^7: 256 KB of bits at the finest

private:
    std::vector<Transfo> transfos_;
    std::vector<Transfo3D> transfos3D_;  // in space: the maps, transfos_ empty
    bool espace_ = false;
    int fine_ = NIVEAUX - 1;  // the finest level used
    double z_ = 0.0, z0_ = 0.0;
    std::vector<double> cumul_;  // choice weights, cumulated, last = 1
    std::uint64_t hasard_ = 0x2545F4914F6CDD1DULL;
    double x_ = 0.0, y_ = 0.0;
    bool cadre_ = false;  // the bounding square is known
    bool diverge_ = false;  // the orbit went non-finite or ever further
    double x0_ = 0.0, y0_ = 0.0, cote_ = 0.0;
    std::vector<double> premiers_;  // the points that fix the square, x y (z) each
    std::vector<std::uint64_t> grilles_[NIVEAUX];
    long occupees_[NIVEAUX] = {};
    long points_ = 0;

    double tirer() noexcept;
    void jouer(int n);
    void cadrer();
    void marquer(double x, double y) noexcept;
    void marquer(double x, double y, double z) noexcept;
    void preparer(std::vector<double> poids);
};
