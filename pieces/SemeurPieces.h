#pragma once

#include <cstdint>
#include <vector>

#include "model/Hasard.h"
#include "model/SurSesLignes.h"
#include "model/Transformations.h"
#include "pieces/DescentePieces.h"

// Points of the attractor inside chosen pieces: a chaos game of its own
// (same maps, same weighted choice, its own generator) gives a point x of
// the attractor at each step; a piece drawn by weight (Vose's alias table,
// one draw) maps it, f_w(x). Over pieces that hold every point of a view,
// the points in the view have the chaos game's density there.
class SemeurPieces {
public:
    // Draws from the pieces of both lists, by weight from now on. None: no
    // point is made.
    void prendre(const std::vector<Piece>& a, const std::vector<Piece>& b);
    // The orbit starts again on the attractor of these maps (a fixed point
    // of a map the choice takes, then warm-up steps).
    void commencerOrbite(const std::vector<Transfo>& transfos);
    bool vide() const { return entrees_.empty(); }
    std::size_t nbPieces() const { return entrees_.size(); }

    // n points of the chosen pieces, each given to tracer(PointPlan). The
    // maps are those of commencerOrbite (their weights choose, as in the
    // window's chaos game).
    template <class Tracer>
    void semer(int n, const std::vector<Transfo>& transfos, Tracer&& tracer) {
        if (entrees_.empty() || transfos.empty()) return;
        const Transfo* const t = transfos.data();
        const int nb = static_cast<int>(transfos.size());
        const Entree* const e = entrees_.data();
        const std::uint64_t taille = entrees_.size();
        std::uint64_t etat = etat_;
        PointPlan x = x_;
        int num = num_ < nb ? num_ : 0;
        for (int k = 0; k < n; ++k) {
            num = Transformations::choixSelonTirage(t, nb, num, tirage31Bits(etat));
            x = t[num].image(x);
            const std::uint64_t u = xorshift64Etoile(etat);
            // Top 32 bits pick a column, the low 32 its side.
            const std::uint64_t j = ((u >> 32) * taille) >> 32;
            const Entree& col = e[j];
            const Entree& choisie =
                static_cast<double>(u & 0xFFFFFFFFu) < col.seuil ? col : e[col.alias];
            tracer(choisie.f.image(x));
        }
        etat_ = etat;
        num_ = num;
        x_ = x;
        // An orbit sent away (rounding on a map that only just contracts)
        // starts again rather than feeding non-numbers to every piece.
        if (!(std::isfinite(x_.x) && std::isfinite(x_.y))) x_ = depart_;
    }

private:
    // The orbit alone, n steps.
    void avancerOrbite(const std::vector<Transfo>& transfos, int n);

    // One column of the alias table, on one cache line: the piece's map,
    // the share of the column it keeps (out of 2^32), the other piece.
    struct alignas(LIGNE_DE_CACHE) Entree {
        Affine f;
        double seuil = 0.0;
        std::uint32_t alias = 0;
    };
    std::vector<Entree> entrees_;
    std::uint64_t etat_ = 0x2545F4914F6CDD1DULL;
    PointPlan x_, depart_;
    int num_ = 0;
};
