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
#include <vector>

#include "model/FractalesCollection.h"
#include "model/SurSesLignes.h"
#include "model/Transfo.h"
#include "model/Transfo3D.h"
#include "pieces/Affine.h"
#include "rendu/FluxAleatoire.h"
#include "rendu/TableAlias.h"

// Orbit steps from (0, 0) before a chunk plots anything: as many as the
// plain stream's, though a piece shrinks what is left of the distance.
inline constexpr int ECHAUFFEMENT_PIECES = 100;

class FluxPieces {
public:
    // Pieces the descent may keep: their table (64 bytes each) stays
    // within a core's second-level cache.
    static constexpr int PIECES_MAX = 16384;
    // Below this share of the chaos game's points in the window's pieces,
    // pieces pay; above, the plain stream is kept (the same bytes as
    // always whenever the window holds the whole attractor).
    static constexpr double PART_MAX = 0.5;
    // Points made from each point of the orbit, in distinct pieces drawn
    // apart: the orbit's step then costs a quarter of a point.
    static constexpr int POINTS_PAR_PAS = 4;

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

    // Chunk indice: an orbit of the maps (ECHAUFFEMENT_PIECES unplotted steps from
    // (0, 0), draws from FluxAleatoire(indice) alone), and at each of its
    // steps POINTS_PAR_PAS pieces w drawn by weight, n points in all: f_w(x)
    // goes to puits(x, y, teinte) when its cell is in the grid, teinte the
    // palette index of w's outermost map (the one the chaos game applied
    // last). An orbit that is no longer finite starts again from (0, 0).
    // Each point has the law of the chaos game's (x on the attractor by its
    // measure, w drawn apart); sharing x only spares orbit steps.
    template <class Puits>
    void jouer(std::uint64_t indice, std::uint64_t n, Puits& puits) const {
        const Carte* const t = cartes_.data();
        const Entree* const e = pieces_.data();
        const std::uint64_t taille = pieces_.size();
        const TableAlias& alias = alias_;
        const double xmin = xmin_, ymax = ymax_, kx = kx_, ky = ky_;
        const double largeur = largeur_, hauteur = hauteur_;
        FluxAleatoire flux(indice);

        int num = 0;
        double x = 0.0, y = 0.0;
        for (int k = 0; k < ECHAUFFEMENT_PIECES; ++k) {
            num = alias.choisir(flux.suivant());
            appliquer(t[num].f, x, y);
        }
        if (!(std::isfinite(x) && std::isfinite(y))) x = y = 0.0;

        for (std::uint64_t k = 0; k < n;) {
            num = alias.choisir(flux.suivant());
            appliquer(t[num].f, x, y);
            if (!(std::isfinite(x) && std::isfinite(y))) x = y = 0.0;
            const std::uint64_t fin = k + std::min<std::uint64_t>(POINTS_PAR_PAS, n - k);
            for (; k < fin; ++k) {
                // The piece: a column from the high half, its own piece or
                // its alias from the low half (a mask, as in TableAlias).
                const std::uint64_t u = flux.suivant();
                const auto colonne = static_cast<std::uint32_t>(((u >> 32) * taille) >> 32);
                const std::uint32_t garde =
                    -static_cast<std::uint32_t>(static_cast<std::uint32_t>(u) < e[colonne].seuil);
                const Entree& p = e[(colonne & garde) | (e[colonne].alias & ~garde)];
                double px = x, py = y;
                appliquer(p.f, px, py);
                const double fx = (px - xmin) * kx;
                const double fy = (ymax - py) * ky;
                if (fx >= 0 && fx < largeur && fy >= 0 && fy < hauteur)
                    puits(static_cast<int>(fx), static_cast<int>(fy), p.teinte >= 0 ? p.teinte : t[num].teinte);
            }
        }
    }

private:
    struct Carte {
        Affine f;
        int teinte;
    };
    // One column of the alias table on one cache line.
    struct alignas(LIGNE_DE_CACHE) Entree {
        Affine f;
        std::uint32_t seuil;  // the column's own piece when the low half is below
        std::uint32_t alias;
        int teinte;           // palette index of the outermost map; -1: the orbit's
    };
    static void appliquer(const Affine& m, double& x, double& y) noexcept {
        const double nx = (m.a * x + m.b * y) + m.e;
        y = (m.c * x + m.d * y) + m.f;
        x = nx;
    }

    explicit FluxPieces(const std::vector<Transfo>& transfos) : alias_(transfos) {}

    std::vector<Carte> cartes_;
    std::vector<Entree> pieces_;
    TableAlias alias_;
    double xmin_ = 0, ymax_ = 0, kx_ = 0, ky_ = 0;
    int largeur_ = 0, hauteur_ = 0;
    double part_ = 1.0;
};
