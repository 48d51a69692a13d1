#pragma once

// The renderer's point stream: the chaos game of one chunk, handing each
// point that falls in the grid to a sink as its cell (x, y) and the palette
// index of the map that produced it. Sinks count (rendu/Comptage.h); the
// stream knows nothing of what they keep.

#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Hasard.h"
#include "model/PointPlan.h"
#include "model/SurSesLignes.h"
#include "model/Transfo.h"
#include "model/Transfo3D.h"
#include "rendu/FluxAleatoire.h"
#include "rendu/FluxPieces.h"
#include "rendu/Palette.h"
#include "rendu/TableAlias.h"
#include "rendu/Tronquer.h"

// Iterations from (0, 0) before an orbit plots anything: brings the point
// within a fraction of a cell of the attractor even on a 16384-cell grid
// and slowly contracting maps.
inline constexpr int ECHAUFFEMENT = 100;

// Orbits a chunk plays side by side, one step of each in turn. A point
// waits on the last one (a multiply and two adds), so one orbit leaves most
// of the processor idle; independent orbits fill it.
inline constexpr int ORBITES = 4;

// Steps of each orbit between two checks that it is still finite. An orbit
// that is not never becomes finite again and plots nothing meanwhile, so a
// check per point would only cost.
inline constexpr std::uint64_t PAS_CONTROLE = 256;

class Noyau {
public:
    // The chaos game of transfos on a grid of largeur x hauteur cells over
    // monde (y up, row 0 at the top): cell x = floor((x - x0) * kx) - 1,
    // cell y = floor((y0 - y) * ky) - 1, with kx, ky the cells per unit and
    // x0 = xmin - 1 / kx, y0 = ymax + 1 / ky computed once.
    Noyau(const std::vector<Transfo>& transfos, const Fenetre& monde, int largeur, int hauteur)
        : alias_(transfos), largeur_(largeur), hauteur_(hauteur) {
        for (std::size_t i = 0; i < transfos.size(); ++i) {
            const Transfo& t = transfos[i];
            cartes_.push_back({t.a, t.b, t.c, t.d, t.e, t.f,
                               static_cast<int>(i % PALETTE.size())});
        }
        cadrer(monde);
    }

    // The chaos game in space of maps already turned, each point counted at
    // its x and y as a planar point there; maps chosen by their planar
    // parts' weights, as the planar game of those parts chooses them.
    Noyau(const std::vector<Transfo3D>& transfos, const Fenetre& monde, int largeur, int hauteur)
        : alias_(partiesPlanes(transfos)), largeur_(largeur), hauteur_(hauteur) {
        for (std::size_t i = 0; i < transfos.size(); ++i)
            cartes3D_.push_back({transfos[i], static_cast<int>(i % PALETTE.size())});
        cadrer(monde);
    }

    // Chunk indice: n points shared among ORBITES orbits (orbit j plays
    // n / ORBITES points, one more when j < n % ORBITES), one step of each
    // in turn. Orbit j draws from FluxAleatoire(indice * ORBITES + j) only,
    // so a chunk is the same points whichever thread plays it: ECHAUFFEMENT
    // unplotted iterations from (0, 0), then each point is handed to
    // puits(x, y, teinte) before the next map is applied; a point outside
    // the grid comes as row -1, which no sink keeps. Every PAS_CONTROLE
    // steps an orbit that is no longer finite starts again from (0, 0).
    template <class Puits>
    void jouer(std::uint64_t indice, std::uint64_t n, Puits& puits) const {
        indice += premierTroncon_;
        // Once per chunk: the loop carries no test of the dimension.
        if (!cartes3D_.empty()) return jouerOrbites<Carte3D, Point3D>(cartes3D_.data(), indice, n, puits);
        if (pieces_) return pieces_->jouer(indice, n, puits);
        if (cartes_.empty()) return;
        jouerOrbites<Carte, PointPlan>(cartes_.data(), indice, n, puits);
    }

    // Chunks from then on come from these pieces of the attractor (built
    // for the same maps and grid, rendu/FluxPieces.h); none: the chaos game.
    void prendrePieces(std::shared_ptr<const FluxPieces> pieces) { pieces_ = std::move(pieces); }

    // Chunk indice plays the streams of chunk premier + indice: two noyaux
    // counted into one grid (the poses of a blurred frame) draw apart.
    void commencerAuTroncon(std::uint64_t premier) { premierTroncon_ = premier; }

private:
    template <class CarteT, class Point, class Puits>
    void jouerOrbites(const CarteT* const t, std::uint64_t indice, std::uint64_t n, Puits& puits) const {
        if (largeur_ <= 0 || hauteur_ <= 0) return;
        // Everything the loop reads sits in locals: the sink's writes could
        // otherwise alias the fields.
        const TableAlias& alias = alias_;
        const double x0 = x0_, y0 = y0_, kx = kx_, ky = ky_;
        const auto largeur = static_cast<std::uint32_t>(largeur_), hauteur = static_cast<std::uint32_t>(hauteur_);

        std::uint64_t etat[ORBITES];
        int num[ORBITES];
        Point p[ORBITES];
        for (int j = 0; j < ORBITES; ++j) {
            FluxAleatoire flux(indice * ORBITES + static_cast<std::uint64_t>(j));
            etat[j] = flux.etat();
            num[j] = 0;
            p[j] = Point{};
            for (int k = 0; k < ECHAUFFEMENT; ++k) {
                num[j] = alias.choisir(xorshift64Etoile(etat[j]));
                CarteT::appliquer(t[num[j]], p[j]);
            }
            if (!fini(p[j])) p[j] = Point{};
        }

        // No branch on the point: u and v are the cell's coordinates plus
        // one, so that truncation toward zero sends everything left of the
        // grid to -1 or below; NaN and overflow convert to 2^31 (the
        // instruction's own answer) and fail the test too.
        auto pas = [&](auto orbite) __attribute__((always_inline)) {
            constexpr int j = decltype(orbite)::value;
            const std::uint32_t cx = tronquer((p[j].x - x0) * kx) - 1u;
            const std::uint32_t cy = tronquer((y0 - p[j].y) * ky) - 1u;
            const bool dedans = (cx < largeur) & (cy < hauteur);
            puits(static_cast<int>(cx), dedans ? static_cast<int>(cy) : -1, t[num[j]].teinte);
            num[j] = alias.choisir(xorshift64Etoile(etat[j]));
            CarteT::appliquer(t[num[j]], p[j]);
        };
        // One step of every orbit, each its own code: the orbits stay in
        // registers. Both forced inline: with a buffering sink, the compiler
        // would otherwise make every step a call.
        auto tour = [&]<int... J>(std::integer_sequence<int, J...>) __attribute__((always_inline)) {
            (pas(std::integral_constant<int, J>{}), ...);
        };

        const std::uint64_t tours = n / ORBITES;
        for (std::uint64_t k = 0; k < tours;) {
            const std::uint64_t fin = tours - k < PAS_CONTROLE ? tours : k + PAS_CONTROLE;
            for (; k < fin; ++k) tour(std::make_integer_sequence<int, ORBITES>{});
            for (int j = 0; j < ORBITES; ++j)
                if (!fini(p[j])) p[j] = Point{};
        }
        // The rest, one step of the first orbits.
        const int reste = static_cast<int>(n % ORBITES);
        [&]<int... J>(std::integer_sequence<int, J...>) {
            ((J < reste ? pas(std::integral_constant<int, J>{}) : void()), ...);
        }(std::make_integer_sequence<int, ORBITES - 1>{});
    }

    static bool fini(const PointPlan& p) noexcept { return std::isfinite(p.x) && std::isfinite(p.y); }
    static bool fini(const Point3D& p) noexcept {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }

    // The cell plus one: u = (x - x0) * kx with x0 = xmin - 1 / kx, so
    // that floor(u) - 1 is the cell and a point left of the grid is below 1.
    void cadrer(const Fenetre& monde) {
        kx_ = largeur_ / (monde.xmax - monde.xmin);
        ky_ = hauteur_ / (monde.ymax - monde.ymin);
        x0_ = monde.xmin - 1.0 / kx_;
        y0_ = monde.ymax + 1.0 / ky_;
    }

    struct Carte3D {
        Transfo3D m;
        int teinte;  // index in PALETTE
        static void appliquer(const Carte3D& c, Point3D& p) noexcept { p = c.m.image(p); }
    };
    // 64 bytes: the index scales by a shift, and a map sits in one line.
    struct alignas(LIGNE_DE_CACHE) Carte {
        double a, b, c, d, e, f;
        int teinte;  // index in PALETTE
        static void appliquer(const Carte& m, PointPlan& p) noexcept {
            const double nx = (m.a * p.x + m.b * p.y) + m.e;
            p.y = (m.c * p.x + m.d * p.y) + m.f;
            p.x = nx;
        }
    };

    std::vector<Carte> cartes_;
    std::vector<Carte3D> cartes3D_;  // a fractal of space: in place of cartes_
    TableAlias alias_;
    std::shared_ptr<const FluxPieces> pieces_;
    double x0_ = 0, y0_ = 0, kx_ = 0, ky_ = 0;
    int largeur_ = 0, hauteur_ = 0;
    std::uint64_t premierTroncon_ = 0;
};
