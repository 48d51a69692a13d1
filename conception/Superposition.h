#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/PointPlan.h"
#include "raster/Ecran.h"

// Drawings over a surface that never go into it: each pixel they would
// change is kept, in the order drawn, and written only onto a copy of the
// surface on its way to the screen. An overlay so kept costs its own
// pixels, not a pass over the window, and drawn once it is written again
// as it is until it changes.
class Superposition {
public:
    // The segment a-b in the surface's pixels (truncated toward zero),
    // clipped to it first, so any finite doubles are accepted; one with an
    // end that is not finite is dropped. Only the surface's size is used.
    void segment(const Ecran& ecran, PointPlan a, PointPlan b, std::uint32_t couleur);
    // The closed polygon through n points; an epaisseur of k adds k - 1
    // pixels across each side, to the right of a steep side and under a
    // flat one.
    void polygone(const Ecran& ecran, const PointPlan* s, int n, std::uint32_t couleur, int epaisseur);
    // A filled square of side 2 * demiCote + 1 around a point.
    void carre(const Ecran& ecran, PointPlan centre, int demiCote, std::uint32_t couleur);
    // An opaque image of largeur x hauteur words, rows one after the other,
    // its top left corner at (x, y); its parts off the surface are left out.
    void image(const Ecran& ecran, int x, int y, int largeur, int hauteur, const std::uint32_t* pixels);

    // Writes the drawings, the last on top, onto a copy of the surface whose
    // pixel (x, y) is pixels[y * pas + x]; what falls outside its largeur x
    // hauteur is left out.
    void copier(std::uint32_t* pixels, std::ptrdiff_t pas, int largeur, int hauteur) const;

    void vider() { pixels_.clear(); }
    bool vide() const { return pixels_.empty(); }

private:
    struct Pixel {
        std::int32_t x, y;
        std::uint32_t couleur;
    };
    void poser(const Ecran& ecran, long x, long y, std::uint32_t couleur);
    std::vector<Pixel> pixels_;
};
