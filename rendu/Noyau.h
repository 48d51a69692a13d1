#pragma once

// The renderer's point stream: the chaos game of one chunk, handing each
// point that falls in the grid to a sink as its cell (x, y) and the palette
// index of the map that produced it. Sinks count (rendu/Comptage.h); the
// stream knows nothing of what they keep.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Transfo.h"
#include "model/Transfo3D.h"
#include "rendu/FluxAleatoire.h"
#include "rendu/FluxPieces.h"
#include "rendu/Palette.h"
#include "rendu/TableAlias.h"

// Iterations from (0, 0) before a chunk plots anything: brings the point
// within a fraction of a cell of the attractor even on a 16384-cell grid
// and slowly contracting maps.
inline constexpr int ECHAUFFEMENT = 100;

class Noyau {
public:
    // The chaos game of transfos on a grid of largeur x hauteur cells over
    // monde (y up, row 0 at the top): cell x = floor((x - xmin) * kx), cell
    // y = floor((ymax - y) * ky), kx and ky computed once.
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

    // Chunk indice: ECHAUFFEMENT unplotted iterations from (0, 0), then n
    // points, each handed to puits(x, y, teinte) when its cell is in the
    // grid, before the next map is applied. An orbit that is no longer
    // finite starts again from (0, 0). Draws come from FluxAleatoire(indice)
    // only: a chunk is the same points whichever thread plays it.
    template <class Puits>
    void jouer(std::uint64_t indice, std::uint64_t n, Puits& puits) const {
        // Once per chunk: the planar loop carries no test of the dimension.
        if (!cartes3D_.empty()) return jouerEspace(indice, n, puits);
        if (pieces_) return pieces_->jouer(indice, n, puits);
        if (cartes_.empty() || largeur_ <= 0 || hauteur_ <= 0) return;
        // Everything the loop reads sits in locals: the sink's writes could
        // otherwise alias the fields.
        const Carte* const t = cartes_.data();
        const TableAlias& alias = alias_;
        const double xmin = xmin_, ymax = ymax_, kx = kx_, ky = ky_;
        const double largeur = largeur_, hauteur = hauteur_;
        FluxAleatoire flux(indice);

        int num = 0;
        double x = 0.0, y = 0.0;
        for (int k = 0; k < ECHAUFFEMENT; ++k) {
            num = alias.choisir(flux.suivant());
            appliquer(t[num], x, y);
        }
        if (!(std::isfinite(x) && std::isfinite(y))) x = y = 0.0;

        for (std::uint64_t k = 0; k < n; ++k) {
            const double fx = (x - xmin) * kx;
            const double fy = (ymax - y) * ky;
            // NaN fails every comparison: it is never converted.
            if (fx >= 0 && fx < largeur && fy >= 0 && fy < hauteur) [[likely]] {
                puits(static_cast<int>(fx), static_cast<int>(fy), t[num].teinte);
            } else if (!(std::isfinite(x) && std::isfinite(y))) {
                x = y = 0.0;
            }
            num = alias.choisir(flux.suivant());
            appliquer(t[num], x, y);
        }
    }

    // Chunks from then on come from these pieces of the attractor (built
    // for the same maps and grid, rendu/FluxPieces.h); none: the chaos game.
    void prendrePieces(std::shared_ptr<const FluxPieces> pieces) { pieces_ = std::move(pieces); }

private:
    // The planar loop term for term, in space.
    template <class Puits>
    void jouerEspace(std::uint64_t indice, std::uint64_t n, Puits& puits) const {
        if (largeur_ <= 0 || hauteur_ <= 0) return;
        const Carte3D* const t = cartes3D_.data();
        const TableAlias& alias = alias_;
        const double xmin = xmin_, ymax = ymax_, kx = kx_, ky = ky_;
        const double largeur = largeur_, hauteur = hauteur_;
        FluxAleatoire flux(indice);

        int num = 0;
        Point3D p;
        for (int k = 0; k < ECHAUFFEMENT; ++k) {
            num = alias.choisir(flux.suivant());
            p = t[num].m.image(p);
        }
        if (!fini(p)) p = Point3D{};

        for (std::uint64_t k = 0; k < n; ++k) {
            const double fx = (p.x - xmin) * kx;
            const double fy = (ymax - p.y) * ky;
            if (fx >= 0 && fx < largeur && fy >= 0 && fy < hauteur) [[likely]] {
                puits(static_cast<int>(fx), static_cast<int>(fy), t[num].teinte);
            } else if (!fini(p)) {
                p = Point3D{};
            }
            num = alias.choisir(flux.suivant());
            p = t[num].m.image(p);
        }
    }

    static bool fini(const Point3D& p) noexcept {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }

    void cadrer(const Fenetre& monde) {
        xmin_ = monde.xmin;
        ymax_ = monde.ymax;
        kx_ = largeur_ / (monde.xmax - monde.xmin);
        ky_ = hauteur_ / (monde.ymax - monde.ymin);
    }

    struct Carte3D {
        Transfo3D m;
        int teinte;  // index in PALETTE
    };
    struct Carte {
        double a, b, c, d, e, f;
        int teinte;  // index in PALETTE
    };
    static void appliquer(const Carte& m, double& x, double& y) noexcept {
        const double nx = (m.a * x + m.b * y) + m.e;
        y = (m.c * x + m.d * y) + m.f;
        x = nx;
    }

    std::vector<Carte> cartes_;
    std::vector<Carte3D> cartes3D_;  // a fractal of space: in place of cartes_
    TableAlias alias_;
    std::shared_ptr<const FluxPieces> pieces_;
    double xmin_ = 0, ymax_ = 0, kx_ = 0, ky_ = 0;
    int largeur_ = 0, hauteur_ = 0;
};
