#pragma once

// The renderer's point stream for a window that holds only part of the
// attractor: points of the pieces of the attractor that meet the window
// (pieces/DescentePieces.h), each piece drawn by its weight, so that the
// points in the window have the plain stream's density there and almost
// none are wasted outside. Same chunks, same sinks, same determinism as
// rendu/Noyau.h, which hands its chunks here when it has pieces.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/SurSesLignes.h"
#include "model/Transfo.h"
#include "model/Transfo3D.h"
#include "pieces/Affine.h"
#include "rendu/FluxAleatoire.h"
#include "rendu/TableAlias.h"
#include "rendu/Tronquer.h"

// Orbit steps from (0, 0) before a chunk plots anything: as many as the
// plain stream's, though a piece shrinks what is left of the distance.
inline constexpr int ECHAUFFEMENT_PIECES = 100;

class FluxPieces {
public:
    // Pieces the descent may keep: their maps (64 bytes each) and alias
    // columns (8) stay within a core's second-level cache.
    static constexpr int PIECES_MAX = 16384;
    // Below this share of the chaos game's points in the window's pieces,
    // pieces pay; above, the plain stream is kept (the same bytes as
    // always whenever the window holds the whole attractor).
    static constexpr double PART_MAX = 0.5;
    // Points made from each point of the orbit, in distinct pieces drawn
    // apart: the orbit's step then costs a quarter of a point.
    static constexpr int POINTS_PAR_PAS = 4;
    // Orbits a chunk plays side by side, as the plain stream does: one
    // orbit's chain of draws and steps would leave most of the processor
    // idle.
    static constexpr int ORBITES_PIECES = 4;
    // Orbit steps between two checks that an orbit is still finite: one
    // that is not never becomes finite again, and its points fall in no
    // cell meanwhile.
    static constexpr std::uint64_t PAS_CONTROLE_PIECES = 256;

    // The pieces of the attractor of transfos that meet monde, seen on a
    // grid of largeur x hauteur cells, or none when the plain stream is to
    // be played: the window holds the attractor or more than PART_MAX of
    // its points, the maps have no provable bound, or a cell is finer than
    // what the compositions' rounding can be trusted with. Always the same
    // pieces for the same arguments (no clock).
    static std::shared_ptr<const FluxPieces> pour(const std::vector<Transfo>& transfos, const Fenetre& monde,
                                                  int largeur, int hauteur);
    // Fractals of space are played plainly.
    static std::shared_ptr<const FluxPieces> pour(const std::vector<Transfo3D>&, const Fenetre&, int, int) {
        return nullptr;
    }

    std::size_t nbPieces() const { return pieces_.size(); }
    // The share of the chaos game's points that the pieces stand for.
    double part() const { return part_; }

    // Chunk indice: n points shared among ORBITES_PIECES orbits of the maps
    // (orbit j plays n / ORBITES_PIECES points, one more when j < n %
    // ORBITES_PIECES), played side by side. Orbit j draws from
    // FluxAleatoire(indice * ORBITES_PIECES + j) alone, so a chunk is the
    // same points whichever thread plays it: ECHAUFFEMENT_PIECES unplotted
    // steps from (0, 0), then at each of its steps POINTS_PAR_PAS pieces w
    // drawn by weight, f_w(x) handed to puits(x, y, teinte), teinte the
    // palette index of w's outermost map (the one the chaos game applied
    // last). A point outside the grid comes as row -1, which no sink keeps.
    // Every PAS_CONTROLE_PIECES steps an orbit that is no longer finite
    // starts again from (0, 0). Each point has the law of the chaos game's
    // (x on the attractor by its measure, w drawn apart); sharing x only
    // spares orbit steps.
    template <class Puits>
    void jouer(std::uint64_t indice, std::uint64_t n, Puits& puits) const {
        if (largeur_ <= 0 || hauteur_ <= 0 || pieces_.empty()) return;
        // Everything the loop reads sits in locals: the sink's writes could
        // otherwise alias the fields.
        const Affine* const t = cartes_.data();
        const Entree* const e = pieces_.data();
        const Colonne* const c = colonnes_.data();
        const std::uint64_t taille = pieces_.size();
        const TableAlias& alias = alias_;
        const auto largeur = static_cast<std::uint32_t>(largeur_), hauteur = static_cast<std::uint32_t>(hauteur_);

        std::uint64_t etat[ORBITES_PIECES];
        double x[ORBITES_PIECES], y[ORBITES_PIECES];
        for (int j = 0; j < ORBITES_PIECES; ++j) {
            etat[j] = FluxAleatoire(indice * ORBITES_PIECES + static_cast<std::uint64_t>(j)).etat();
            x[j] = y[j] = 0.0;
            for (int k = 0; k < ECHAUFFEMENT_PIECES; ++k)
                appliquer(t[alias.choisir(xorshift64Etoile(etat[j]))], x[j], y[j]);
            if (!(std::isfinite(x[j]) && std::isfinite(y[j]))) x[j] = y[j] = 0.0;
        }

        auto pas = [&](auto orbite) {
            constexpr int j = decltype(orbite)::value;
            appliquer(t[alias.choisir(xorshift64Etoile(etat[j]))], x[j], y[j]);
        };
        // A piece by weight: a column from the high half, its own piece or
        // its alias from the low half (a mask, as in TableAlias).
        auto choisir = [&](std::uint64_t tirage) {
            const auto colonne = static_cast<std::uint32_t>(((tirage >> 32) * taille) >> 32);
            const std::uint32_t garde =
                -static_cast<std::uint32_t>(static_cast<std::uint32_t>(tirage) < c[colonne].seuil);
            return e + ((colonne & garde) | (c[colonne].alias & ~garde));
        };
        // Each orbit's pieces are drawn a step ahead: a point then waits on
        // no load of the table, only on its orbit.
        const Entree* prochaines[ORBITES_PIECES][POINTS_PAR_PAS];
        for (int j = 0; j < ORBITES_PIECES; ++j)
            for (const Entree*& p : prochaines[j]) p = choisir(xorshift64Etoile(etat[j]));
        // Point k of an orbit's step: its piece's map goes straight to the
        // cell plus one, so that truncation sends whatever is left of the
        // grid, NaN and overflow to an index no grid has (as rendu/Noyau.h
        // does).
        auto point = [&](auto orbite, int k) {
            constexpr int j = decltype(orbite)::value;
            const Entree& p = *prochaines[j][k];
            prochaines[j][k] = choisir(xorshift64Etoile(etat[j]));
            double u = x[j], v = y[j];
            appliquer(p.versCellule, u, v);
            const std::uint32_t cx = tronquer(u) - 1u;
            const std::uint32_t cy = tronquer(v) - 1u;
            const bool dedans = (cx < largeur) & (cy < hauteur);
            puits(static_cast<int>(cx), dedans ? static_cast<int>(cy) : -1, p.teinte);
        };
        // A step of every orbit, then their points, each orbit its own
        // code: the orbits stay in registers and their chains overlap.
        auto tour = [&]<int... J>(std::integer_sequence<int, J...>) {
            (pas(std::integral_constant<int, J>{}), ...);
            for (int k = 0; k < POINTS_PAR_PAS; ++k) (point(std::integral_constant<int, J>{}, k), ...);
        };

        const std::uint64_t parOrbite = n / ORBITES_PIECES;
        const std::uint64_t tours = parOrbite / POINTS_PAR_PAS;
        for (std::uint64_t k = 0; k < tours;) {
            const std::uint64_t fin = tours - k < PAS_CONTROLE_PIECES ? tours : k + PAS_CONTROLE_PIECES;
            for (; k < fin; ++k) tour(std::make_integer_sequence<int, ORBITES_PIECES>{});
            for (int j = 0; j < ORBITES_PIECES; ++j)
                if (!(std::isfinite(x[j]) && std::isfinite(y[j]))) x[j] = y[j] = 0.0;
        }
        // The rest: a last step of each orbit that has points left, and
        // those points.
        const int reste = static_cast<int>(parOrbite % POINTS_PAR_PAS);
        const int enPlus = static_cast<int>(n % ORBITES_PIECES);
        [&]<int... J>(std::integer_sequence<int, J...>) {
            auto fin = [&](auto orbite) {
                const int m = reste + (decltype(orbite)::value < enPlus);
                if (m == 0) return;
                pas(orbite);
                for (int k = 0; k < m; ++k) point(orbite, k);
            };
            (fin(std::integral_constant<int, J>{}), ...);
        }(std::make_integer_sequence<int, ORBITES_PIECES>{});
    }

private:
    // A column of the pieces' alias table: small, so that the table
    // stays in the first-level cache.
    struct Colonne {
        std::uint32_t seuil;  // the column's own piece when the low half is below
        std::uint32_t alias;
    };
    // A piece on one cache line.
    struct alignas(LIGNE_DE_CACHE) Entree {
        // The piece's map followed by the grid's: from a point of the
        // attractor to its cell plus one, u = (x - x0) * kx, v = (y0 - y) * ky
        // with x0 = xmin - 1 / kx, y0 = ymax + 1 / ky. Two operations fewer
        // a point, and no rounding of the piece's point in world units.
        Affine versCellule;
        int teinte;           // palette index of the outermost map
    };
    static void appliquer(const Affine& m, double& x, double& y) noexcept {
        const double nx = (m.a * x + m.b * y) + m.e;
        y = (m.c * x + m.d * y) + m.f;
        x = nx;
    }

    explicit FluxPieces(const std::vector<Transfo>& transfos) : alias_(transfos) {}

    std::vector<Affine> cartes_;
    std::vector<Entree> pieces_;
    std::vector<Colonne> colonnes_;  // one per piece
    TableAlias alias_;
    int largeur_ = 0, hauteur_ = 0;
    double part_ = 1.0;
};
