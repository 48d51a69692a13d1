#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "raster/Ecran.h"

// An Ecran of largeur x hauteur pixels, all 0, over the inner part of a
// larger buffer whose guard margin holds a fixed pattern: any write off
// the surface, on any side, changes the margin.
class SurfaceGardee {
public:
    static constexpr std::uint32_t GARDE = 0xA5C3E187u;
    static constexpr int MARGE = 8;

    SurfaceGardee(int largeur, int hauteur)
        : pas_(largeur + 2 * MARGE),
          tampon_(static_cast<std::size_t>(pas_) * static_cast<std::size_t>(hauteur + 2 * MARGE),
                  GARDE) {
        ecran.largeur = largeur;
        ecran.hauteur = hauteur;
        for (int y = 0; y < hauteur; ++y) {
            std::uint32_t* ligne = &tampon_[indice(0, y)];
            for (int x = 0; x < largeur; ++x) ligne[x] = 0;
            ecran.lignes.push_back(ligne);
        }
    }
    SurfaceGardee(const SurfaceGardee&) = delete;
    SurfaceGardee& operator=(const SurfaceGardee&) = delete;

    Ecran ecran;

    std::uint32_t pixel(int x, int y) const { return tampon_[indice(x, y)]; }

    // The surface's non-zero pixels, as (x, y) pairs.
    std::set<std::pair<int, int>> ecrits() const {
        std::set<std::pair<int, int>> r;
        for (int y = 0; y < ecran.hauteur; ++y)
            for (int x = 0; x < ecran.largeur; ++x)
                if (pixel(x, y) != 0) r.insert({x, y});
        return r;
    }

    // True when no word of the margin has changed.
    bool gardeIntacte() const {
        for (int y = -MARGE; y < ecran.hauteur + MARGE; ++y)
            for (int x = -MARGE; x < ecran.largeur + MARGE; ++x) {
                const bool dedans = x >= 0 && x < ecran.largeur && y >= 0 && y < ecran.hauteur;
                if (!dedans && pixel(x, y) != GARDE) return false;
            }
        return true;
    }

    void effacer() {
        for (std::uint32_t* ligne : ecran.lignes)
            for (int x = 0; x < ecran.largeur; ++x) ligne[x] = 0;
    }

private:
    std::size_t indice(int x, int y) const {
        return static_cast<std::size_t>(y + MARGE) * static_cast<std::size_t>(pas_) +
               static_cast<std::size_t>(x + MARGE);
    }

    int pas_;
    std::vector<std::uint32_t> tampon_;
};
