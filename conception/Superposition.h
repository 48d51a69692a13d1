#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/PointPlan.h"
#include "raster/Ecran.h"

// Drawings laid on the surface for one copy to the screen, then taken off
// again: every pixel they change is remembered and put back, so that an
// overlay over the picture costs its own pixels, not a pass over the
// window, and the picture under it is never touched for good.
class Superposition {
public:
    // The segment a-b in screen pixels (truncated toward zero), clipped to
    // the surface first, so any finite doubles are accepted; one with an end
    // that is not finite is dropped.
    void segment(Ecran& ecran, PointPlan a, PointPlan b, std::uint32_t couleur);
    // The closed polygon through n points; epaisseur 2 doubles each side by
    // one pixel, to the right of a steep side and under a flat one.
    void polygone(Ecran& ecran, const PointPlan* s, int n, std::uint32_t couleur, int epaisseur);
    // A filled square of side 2 * demiCote + 1 around a point.
    void carre(Ecran& ecran, PointPlan centre, int demiCote, std::uint32_t couleur);
    // An opaque image of largeur x hauteur words, rows one after the other,
    // its top left corner at (x, y); its parts off the surface are left out.
    void image(Ecran& ecran, int x, int y, int largeur, int hauteur, const std::uint32_t* pixels);

    // Puts back every pixel changed since the last call, the last first.
    void retirer();
    bool vide() const { return sauves_.empty(); }

private:
    void poser(Ecran& ecran, long x, long y, std::uint32_t couleur);
    std::vector<std::pair<std::uint32_t*, std::uint32_t>> sauves_;
};
