#pragma once

// The render growing in the drawing window: the same counting, shading
// and colour as a render with a look, at the window's size, refined chunk
// by chunk while nothing changes. The window asks for a few chunks at a
// time between its events and shows the picture so far.

#include <cstdint>
#include <memory>
#include <vector>

#include "apparence/Apparence.h"
#include "apparence/Palette.h"
#include "model/FractalesCollection.h"
#include "model/Transfo.h"
#include "model/Transfo3D.h"
#include "raster/Ecran.h"
#include "rendu/Comptage.h"
#include "rendu/NoyauCouleur.h"
#include "rendu/Rendu.h"

class Apercu {
public:
    // What the preview is of: any change starts it again.
    struct Sujet {
        std::vector<Transfo> transfos;
        std::vector<Transfo3D> tournees;  // a fractal of space, turned (then transfos unused)
        Fenetre monde;
        int largeur = 0, hauteur = 0;  // device pixels
        Apparence apparence;
        bool operator==(const Sujet& a) const;
    };

    // Points per pixel at which the preview stops: a render's default.
    static constexpr std::uint64_t POINTS_PAR_PIXEL_MAX = POINTS_PAR_CELLULE;

    // Starts again on s (a palette that cannot be read draws with the default).
    void commencer(const Sujet& s);
    const Sujet& sujet() const { return sujet_; }
    // Counts up to points more (whole chunks, at least one) on threads threads.
    void avancer(std::uint64_t points, int threads);
    // Nothing left to count.
    bool fini() const;
    std::uint64_t points() const { return chunks_ * POINTS_PAR_TRONCON; }
    // Shades the counts so far into ecran (0xFFRRGGBB, the preview's size).
    void ombrer(Ecran& ecran, int threads) const;

private:
    Sujet sujet_;
    Palette palette_;
    std::unique_ptr<NoyauCouleur> noyau_;
    Comptes grille_;
    std::uint64_t chunks_ = 0;
};
