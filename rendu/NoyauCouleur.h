#pragma once

// The renderer's point stream when colour flows through the maps: the
// chaos game of rendu/Noyau.h, the same points from the same draws (same
// chunks, same orbits side by side, same warm-up and checks), each point
// also carrying a colour coordinate that every map applied moves toward
// that map's position on the palette. Each point goes to a sink as its cell
// and its colour. A window on part of the attractor is played plainly: the
// pieces' stream composes maps out of order and would lose the colour's
// history.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "apparence/Apparence.h"
#include "apparence/Palette.h"
#include "model/FractalesCollection.h"
#include "model/Transfo.h"
#include "model/Transfo3D.h"
#include "rendu/FluxAleatoire.h"
#include "rendu/Noyau.h"
#include "rendu/TableAlias.h"
#include "rendu/Tronquer.h"

// How a point's colour follows the maps.
//   Carte: the colour of the last map's position (speed 1);
//   Vitesse: c <- p_i + (1 - speed) (c - 1/2) / n, so that at speed 0 the
//     colour is the point's address read as a number in base n, the last
//     map applied its first digit, and above 0 each earlier map counts less;
//   Adresse: the last k maps' address exactly, (A + 1/2) / n^k.
enum class FluxTeinte { Carte, Vitesse, Adresse };

class NoyauCouleur {
public:
    NoyauCouleur(const std::vector<Transfo>& transfos, const Fenetre& monde, int largeur, int hauteur,
                 const Apparence& apparence, const Palette& palette)
        : alias_(transfos), largeur_(largeur), hauteur_(hauteur) {
        for (const Transfo& t : transfos) cartes_.push_back({t.a, t.b, t.c, t.d, t.e, t.f, 0, 0, {}});
        preparer(apparence, palette, static_cast<int>(transfos.size()));
        cadrer(monde);
    }
    NoyauCouleur(const std::vector<Transfo3D>& transfos, const Fenetre& monde, int largeur, int hauteur,
                 const Apparence& apparence, const Palette& palette)
        : alias_(partiesPlanes(transfos)), largeur_(largeur), hauteur_(hauteur) {
        for (const Transfo3D& t : transfos) cartes3D_.push_back({t, 0, 0, {}});
        preparer(apparence, palette, static_cast<int>(transfos.size()));
        cadrer(monde);
    }

    FluxTeinte flux() const { return flux_; }

    // Chunk indice of n points, as Noyau::jouer plays it: each point handed
    // to puits(x, y, couleur) (row -1 outside the grid) before the next map.
    template <class Puits>
    void jouer(std::uint64_t indice, std::uint64_t n, Puits& puits) const {
        if (!cartes3D_.empty()) return selonFlux<Carte3D, Point3D>(cartes3D_.data(), indice, n, puits);
        if (cartes_.empty()) return;
        selonFlux<Carte, PointPlan>(cartes_.data(), indice, n, puits);
    }

private:
    template <class CarteT, class Point, class Puits>
    void selonFlux(const CarteT* t, std::uint64_t indice, std::uint64_t n, Puits& puits) const {
        switch (flux_) {
        case FluxTeinte::Carte: return jouerOrbites<FluxTeinte::Carte, CarteT, Point>(t, indice, n, puits);
        case FluxTeinte::Vitesse: return jouerOrbites<FluxTeinte::Vitesse, CarteT, Point>(t, indice, n, puits);
        case FluxTeinte::Adresse: return jouerOrbites<FluxTeinte::Adresse, CarteT, Point>(t, indice, n, puits);
        }
    }

    // The colour state of an orbit after map m: a coordinate, or an address.
    struct Teinte {
        double c = 0.5;
        std::uint64_t a = 0;
    };

    template <FluxTeinte F, class CarteT>
    void suivre(const CarteT& m, Teinte& e) const noexcept {
        if constexpr (F == FluxTeinte::Vitesse) e.c = m.position + facteur_ * (e.c - 0.5);
        if constexpr (F == FluxTeinte::Adresse) e.a = m.adresse + e.a / nbCartes_;
    }

    template <FluxTeinte F, class CarteT>
    CouleurRVB couleur(const CarteT& m, const Teinte& e) const noexcept {
        if constexpr (F == FluxTeinte::Carte) {
            return m.couleur;
        } else {
            const double c = F == FluxTeinte::Vitesse ? e.c : (static_cast<double>(e.a) + 0.5) * inverseAdresses_;
            const double u = std::clamp(c * TAILLE_TABLE, 0.0, TAILLE_TABLE - 1.0);
            return table_[static_cast<std::size_t>(u)];
        }
    }

    template <FluxTeinte F, class CarteT, class Point, class Puits>
    void jouerOrbites(const CarteT* const t, std::uint64_t indice, std::uint64_t n, Puits& puits) const {
        if (largeur_ <= 0 || hauteur_ <= 0) return;
        const TableAlias& alias = alias_;
        const double x0 = x0_, y0 = y0_, kx = kx_, ky = ky_;
        const auto largeur = static_cast<std::uint32_t>(largeur_), hauteur = static_cast<std::uint32_t>(hauteur_);

        std::uint64_t etat[ORBITES];
        int num[ORBITES];
        Point p[ORBITES];
        Teinte e[ORBITES];
        for (int j = 0; j < ORBITES; ++j) {
            FluxAleatoire flux(indice * ORBITES + static_cast<std::uint64_t>(j));
            etat[j] = flux.etat();
            num[j] = 0;
            p[j] = Point{};
            for (int k = 0; k < ECHAUFFEMENT; ++k) {
                num[j] = alias.choisir(xorshift64Etoile(etat[j]));
                CarteT::appliquer(t[num[j]], p[j]);
                suivre<F>(t[num[j]], e[j]);
            }
            if (!fini(p[j])) p[j] = Point{};
        }
        auto pas = [&](int j) __attribute__((always_inline)) {
            const std::uint32_t cx = tronquer((p[j].x - x0) * kx) - 1u;
            const std::uint32_t cy = tronquer((y0 - p[j].y) * ky) - 1u;
            const bool dedans = (cx < largeur) & (cy < hauteur);
            puits(static_cast<int>(cx), dedans ? static_cast<int>(cy) : -1, couleur<F>(t[num[j]], e[j]));
            num[j] = alias.choisir(xorshift64Etoile(etat[j]));
            CarteT::appliquer(t[num[j]], p[j]);
            suivre<F>(t[num[j]], e[j]);
        };
        const std::uint64_t tours = n / ORBITES;
        for (std::uint64_t k = 0; k < tours;) {
            const std::uint64_t fin = tours - k < PAS_CONTROLE ? tours : k + PAS_CONTROLE;
            for (; k < fin; ++k)
                for (int j = 0; j < ORBITES; ++j) pas(j);
            for (int j = 0; j < ORBITES; ++j)
                if (!fini(p[j])) p[j] = Point{};
        }
        const int reste = static_cast<int>(n % ORBITES);
        for (int j = 0; j < reste; ++j) pas(j);
    }

    void preparer(const Apparence& apparence, const Palette& palette, int n) {
        nbCartes_ = static_cast<std::uint64_t>(std::max(1, n));
        flux_ = apparence.adresse > 0 ? FluxTeinte::Adresse : apparence.vitesse >= 1.0 ? FluxTeinte::Carte : FluxTeinte::Vitesse;
        facteur_ = (1.0 - std::clamp(apparence.vitesse, 0.0, 1.0)) / static_cast<double>(nbCartes_);
        // n^k addresses at most 2^40: deeper digits would not change a colour.
        std::uint64_t adresses = 1, poids = 1;
        for (int k = 0; k < apparence.adresse && adresses <= (std::uint64_t{1} << 40) / nbCartes_; ++k) {
            poids = adresses;
            adresses *= nbCartes_;
        }
        inverseAdresses_ = 1.0 / static_cast<double>(adresses);
        table_ = echantillonner(palette, n);
        auto regler = [&](auto& carte, int i) {
            carte.position = positionDe(apparence, i, n);
            carte.adresse = static_cast<std::uint64_t>(i) * poids;
            carte.couleur = palette.couleur(carte.position, n);
        };
        for (std::size_t i = 0; i < cartes_.size(); ++i) regler(cartes_[i], static_cast<int>(i));
        for (std::size_t i = 0; i < cartes3D_.size(); ++i) regler(cartes3D_[i], static_cast<int>(i));
    }

    static bool fini(const PointPlan& p) noexcept { return std::isfinite(p.x) && std::isfinite(p.y); }
    static bool fini(const Point3D& p) noexcept {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }
    void cadrer(const Fenetre& monde) {
        kx_ = largeur_ / (monde.xmax - monde.xmin);
        ky_ = hauteur_ / (monde.ymax - monde.ymin);
        x0_ = monde.xmin - 1.0 / kx_;
        y0_ = monde.ymax + 1.0 / ky_;
    }

    struct Carte {
        double a, b, c, d, e, f;
        double position;
        std::uint64_t adresse;  // the map's index times n^(k - 1)
        CouleurRVB couleur;     // at its position
        static void appliquer(const Carte& m, PointPlan& p) noexcept {
            const double nx = (m.a * p.x + m.b * p.y) + m.e;
            p.y = (m.c * p.x + m.d * p.y) + m.f;
            p.x = nx;
        }
    };
    struct Carte3D {
        Transfo3D m;
        double position;
        std::uint64_t adresse;
        CouleurRVB couleur;
        static void appliquer(const Carte3D& c, Point3D& p) noexcept { p = c.m.image(p); }
    };

    std::vector<Carte> cartes_;
    std::vector<Carte3D> cartes3D_;
    TableAlias alias_;
    TableCouleurs table_{};
    FluxTeinte flux_ = FluxTeinte::Vitesse;
    double facteur_ = 0, inverseAdresses_ = 1;
    std::uint64_t nbCartes_ = 1;
    double x0_ = 0, y0_ = 0, kx_ = 0, ky_ = 0;
    int largeur_ = 0, hauteur_ = 0;
};
