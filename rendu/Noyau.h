#pragma once

// The renderer's point stream: the chaos game of one chunk, handing each
// point that falls in the grid to a sink as its cell (x, y) and the palette
// index of the map that produced it. Sinks count (rendu/Comptage.h); the
// stream knows nothing of what they keep.

#include <algorithm>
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
#include "rendu/NoyauVoies.h"
#include "rendu/Palette.h"
#include "rendu/TableAlias.h"
#include "rendu/Tronquer.h"
#include "rendu/Voies.h"

// Iterations from (0, 0) before an orbit plots anything: brings the point
// within a fraction of a cell of the attractor even on a 16384-cell grid
// and slowly contracting maps.
inline constexpr int ECHAUFFEMENT = 100;

// Scalar orbits interleaved, one step of each in turn: a point waits on
// the last one (a multiply and two adds), so one orbit leaves most of the
// processor idle; independent orbits fill it. The chunk's ORBITES orbits
// (rendu/NoyauVoies.h) are played in groups of these.
inline constexpr int ORBITES_ENTRELACEES = 4;
static_assert(ORBITES % ORBITES_ENTRELACEES == 0);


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
        enVoies_ = enVoies(cartes_, alias_);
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
    // n / ORBITES points, one more when j < n % ORBITES), side by side in
    // whatever order the path plays them (the counts do not depend on it).
    // Orbit j draws from FluxAleatoire(indice * ORBITES + j) only,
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

        std::uint64_t etats[ORBITES];
        int nums[ORBITES];
        Point points[ORBITES];
        for (int j = 0; j < ORBITES; ++j) {
            FluxAleatoire flux(indice * ORBITES + static_cast<std::uint64_t>(j));
            etats[j] = flux.etat();
            nums[j] = 0;
            points[j] = Point{};
            for (int k = 0; k < ECHAUFFEMENT; ++k) {
                nums[j] = alias.choisir(xorshift64Etoile(etats[j]));
                CarteT::appliquer(t[nums[j]], points[j]);
            }
            if (!fini(points[j])) points[j] = Point{};
        }

        // No branch on the point: u and v are the cell's coordinates plus
        // one, so that truncation toward zero sends everything left of the
        // grid to -1 or below; NaN and overflow convert to 2^31 (the
        // instruction's own answer) and fail the test too.
        auto pasDe = [&](std::uint64_t& etat, int& num, Point& p) __attribute__((always_inline)) {
            const std::uint32_t cx = tronquer((p.x - x0) * kx) - 1u;
            const std::uint32_t cy = tronquer((y0 - p.y) * ky) - 1u;
            const bool dedans = (cx < largeur) & (cy < hauteur);
            puits(static_cast<int>(cx), dedans ? static_cast<int>(cy) : -1, t[num].teinte);
            num = alias.choisir(xorshift64Etoile(etat));
            CarteT::appliquer(t[num], p);
        };

        const std::uint64_t tours = n / ORBITES;
        if (!toursEnVoies(etats, nums, points, tours, puits)) {
            for (int g = 0; g < ORBITES; g += ORBITES_ENTRELACEES) {
                // The group in locals of its own, each orbit its own code:
                // the orbits stay in registers.
                std::uint64_t etat[ORBITES_ENTRELACEES];
                int num[ORBITES_ENTRELACEES];
                Point p[ORBITES_ENTRELACEES];
                for (int j = 0; j < ORBITES_ENTRELACEES; ++j) {
                    etat[j] = etats[g + j];
                    num[j] = nums[g + j];
                    p[j] = points[g + j];
                }
                // Forced inline: with a buffering sink, the compiler would
                // otherwise make every step a call.
                auto tour = [&]<int... J>(std::integer_sequence<int, J...>) __attribute__((always_inline)) {
                    (pasDe(etat[J], num[J], p[J]), ...);
                };
                for (std::uint64_t k = 0; k < tours;) {
                    const std::uint64_t fin = tours - k < PAS_CONTROLE ? tours : k + PAS_CONTROLE;
                    for (; k < fin; ++k) tour(std::make_integer_sequence<int, ORBITES_ENTRELACEES>{});
                    for (int j = 0; j < ORBITES_ENTRELACEES; ++j)
                        if (!fini(p[j])) p[j] = Point{};
                }
                for (int j = 0; j < ORBITES_ENTRELACEES; ++j) {
                    etats[g + j] = etat[j];
                    nums[g + j] = num[j];
                    points[g + j] = p[j];
                }
            }
        }
        // The rest, one step of the first orbits.
        const int reste = static_cast<int>(n % ORBITES);
        for (int j = 0; j < reste; ++j) pasDe(etats[j], nums[j], points[j]);
    }

    // The rounds of a planar chunk in vector lanes when the path has them:
    // false when they are left to the scalar loop.
    template <class Point, class Puits>
    bool toursEnVoies(std::uint64_t* etats, int* nums, Point* points, std::uint64_t tours, Puits& puits) const {
#if defined(QUILVANE_VOIES_X86)
        if constexpr (std::is_same_v<Point, PointPlan>) {
            const Voies voies = voiesCourantes();
            if (voies == Voies::Scalaire || tours == 0) return false;
            OrbitesPlan o;
            for (int j = 0; j < ORBITES; ++j) {
                o.etat[j] = etats[j];
                o.num[j] = nums[j];
                o.x[j] = points[j].x;
                o.y[j] = points[j].y;
            }
            const CadreCellules g{x0_, y0_, kx_, ky_, static_cast<std::uint32_t>(largeur_),
                                  static_cast<std::uint32_t>(hauteur_)};
            if (voies == Voies::Avx512) toursAvx512(enVoies_, g, o, tours, puits);
            else toursAvx2(enVoies_, g, o, tours, puits);
            for (int j = 0; j < ORBITES; ++j) {
                etats[j] = o.etat[j];
                nums[j] = static_cast<int>(o.num[j]);
                points[j] = PointPlan(o.x[j], o.y[j]);
            }
            return true;
        }
#endif
        (void)etats, (void)nums, (void)points, (void)tours, (void)puits;
        return false;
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

    // The maps and alias table as the lanes read them, padded with zeros
    // to 16 entries at least.
    template <class C>
    static CartesEnVoies enVoies(const std::vector<C>& cartes, const TableAlias& alias) {
        CartesEnVoies v;
        v.nb = static_cast<int>(cartes.size());
        v.colonnes = alias.nbColonnes();
        const std::size_t n = std::max<std::size_t>(16, std::max<std::size_t>(cartes.size(), v.colonnes));
        for (auto* c : {&v.a, &v.b, &v.c, &v.d, &v.e, &v.f}) c->assign(n, 0.0);
        v.cases.assign(n, 0);
        v.teintes.assign(n, 0);
        for (std::size_t i = 0; i < cartes.size(); ++i) {
            const C& m = cartes[i];
            v.a[i] = m.a, v.b[i] = m.b, v.c[i] = m.c, v.d[i] = m.d, v.e[i] = m.e, v.f[i] = m.f;
            v.teintes[i] = m.teinte;
        }
        for (std::uint64_t i = 0; i < v.colonnes; ++i)
            v.cases[i] = alias.seuil(i) | static_cast<std::uint64_t>(alias.alias(i)) << 32;
        return v;
    }

    std::vector<Carte> cartes_;
    CartesEnVoies enVoies_;
    std::vector<Carte3D> cartes3D_;  // a fractal of space: in place of cartes_
    TableAlias alias_;
    std::shared_ptr<const FluxPieces> pieces_;
    double x0_ = 0, y0_ = 0, kx_ = 0, ky_ = 0;
    int largeur_ = 0, hauteur_ = 0;
    std::uint64_t premierTroncon_ = 0;
};
