#pragma once

// Sections: the view and the pieces, the descent, its state.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/Transfo.h"
#include "pieces/Affine.h"
#include "pieces/BorneAttracteur.h"

// A world rectangle and the size of one of its pixels.
struct RegionVue {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    double pixelX = 0, pixelY = 0;
};

// A piece of the attractor, f_w(A) for a word w = i1 i2 ... ik: its map
// f_i1 o f_i2 o ... o f_ik and the log of the chance p_i1 * ... * p_ik that
// the chaos game's last k maps are those (p: each map's share of the
// draws); a log, since a deep piece's chance is below what doubles hold.
struct Piece {
    Affine f;
    double logPoids = 0.0;
    int profondeur = 0;  // k
    int premiere = -1;   // i1, as an index in the maps given; -1 for the whole attractor
};

// The descent over compositions: starting from the whole attractor, a piece
// whose bound (the image of the attractor's disc, boxed) straddles the view
// is replaced by its children, the heaviest first; a piece whose bound
// misses the view is dropped, one inside it or smaller than a pixel is
// kept. At every moment the pieces kept and those still to split hold every
// point of the attractor that lies in the view, with weights that add up to
// the chaos game's: drawing a piece by weight and mapping a point of the
// attractor through it gives the chaos game's density in the view.
//
//    +---------------- view ----------------+
//    |   [kept: inside]    [kept: < pixel]  |       [dropped]
//  [straddling: split into its children]    |
//    +--------------------------------------+
class DescentePieces {
public:
    // Pieces at most (kept and still to split); then the rest is kept as is.
    int piecesMax = 16384;
    // Deepest composition; a piece this deep is kept as is.
    int profondeurMax = 4096;
    // Pieces split since commencer at most: bounds the work when the view
    // drops most children (a thin view across a long chain of pieces).
    long divisionsMax = long{1} << 20;

    // Starts over for these maps and this view. False when the maps have no
    // provable bound or no share of draws that can be told (the descent
    // then has nothing; the caller draws the whole attractor).
    // parts, when given (one per map), are the shares of the draws to use
    // in place of the window's choice (the renderer's own reading).
    bool commencer(const std::vector<Transfo>& transfos, const RegionVue& vue,
                   const std::vector<double>* parts = nullptr);

    // Splits pieces until nothing is left to split, the pieces run out or
    // the deadline passes. True when the pieces changed.
    bool avancer(std::chrono::steady_clock::time_point echeance);

    // Nothing left to split.
    bool finie() const { return aDiviser_.empty(); }
    // The pieces to draw from: those kept and those still to split.
    const std::vector<Piece>& gardees() const { return gardees_; }
    // Those still to split are drawn from as they are, until split.
    const std::vector<Piece>& aDiviser() const { return aDiviser_; }
    // Log of the sum of the weights of every piece to draw from: of the
    // share of the chaos game's points that the pieces stand for (0: the
    // whole attractor; -infinity: none).
    double logPoidsTotal() const;
    // The whole attractor is inside the view.
    bool attracteurEntier() const { return entier_; }
    // The bound of the attractor (when commencer succeeded).
    const BorneAttracteur& borne() const { return borne_; }
    // The box of a piece's bound, widened by the arithmetic's errors.
    struct Boite {
        double xmin, xmax, ymin, ymax;
    };
    Boite boite(const Piece& p) const noexcept;
    // How far, in world units, a composition's rounding may move a point.
    double marge() const noexcept { return marge_; }

private:
    std::vector<Affine> cartes_;     // maps with a share of the draws
    std::vector<double> logParts_;   // logs of their shares, which add up to 1
    std::vector<int> indices_;       // their indices in the maps given
    long divisions_ = 0;
    BorneAttracteur borne_;
    double marge_ = 0.0;              // rounding of the compositions, world units
    RegionVue vue_;
    bool entier_ = false;
    std::vector<Piece> gardees_;
    std::vector<Piece> aDiviser_;     // a max-heap by weight

    // Where a piece goes: dropped, kept, or to split.
    enum class Place { Dehors, AGarder, ADiviser };
    Place placer(const Piece& p) const noexcept;
    void ranger(const Piece& p);
};
