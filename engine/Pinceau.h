#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Zoom.h"
#include "model/PointPlan.h"
#include "model/SurSesLignes.h"
#include "raster/Calque.h"
#include "raster/Ecran.h"
#include "raster/TracerCote.h"
#include "raster/TracerSegment.h"

// How the engine draws a polygon of world points: through the view into
// screen points, each vertex truncated once to a pixel, the far path for
// vertices beyond the int range. One brush for the window's surface (Ecran)
// and for a tracing thread's layer of bits (Calque, which holds no colour:
// its owner remembers it), so both draw the same pixels. The buffers are
// kept from polygon to polygon: a tracing draws millions and allocates
// nothing once they are large enough.
template <class Cible>
class Pinceau {
public:
    void polygone(Cible& cible, const Zoom& vue, const PointPlan* points, int nbPoints,
                  std::uint32_t couleur, bool fermer) {
        if (nbPoints < 1) return;
        const PointPlan* s = versEcran(vue, points, nbPoints);
        const auto n = static_cast<std::size_t>(nbPoints);
        if (pixels_.size() < 2 * n) pixels_.resize(2 * n);
        tracerCotes(
            s, nbPoints, fermer, pixels_.data(),
            [&](int x1, int y1, int x2, int y2) { segment(cible, x1, y1, x2, y2, couleur); },
            [&](const PointPlan& a, const PointPlan& b) { cote(cible, a, b, couleur); });
    }

    // The nbPoints (>= 1) points on the screen, in the brush's own buffer,
    // valid until its next call.
    const PointPlan* versEcran(const Zoom& vue, const PointPlan* points, int nbPoints) {
        const auto n = static_cast<std::size_t>(nbPoints);
        if (ecran_.size() < n) ecran_.resize(n);
        vue.versEcranDans(points, nbPoints, ecran_.data());
        return ecran_.data();
    }

private:
    static void segment(Ecran& e, int x1, int y1, int x2, int y2, std::uint32_t couleur) {
        tracerSegment(e, x1, y1, x2, y2, couleur);
    }
    static void segment(Calque& c, int x1, int y1, int x2, int y2, std::uint32_t) {
        tracerSegmentCalque(c, x1, y1, x2, y2);
    }
    static void cote(Ecran& e, const PointPlan& a, const PointPlan& b, std::uint32_t couleur) {
        tracerCote(e, a, b, couleur);
    }
    static void cote(Calque& c, const PointPlan& a, const PointPlan& b, std::uint32_t) {
        tracerCoteCalque(c, a, b);
    }

    VecteurSurSesLignes<PointPlan> ecran_;
    VecteurSurSesLignes<int> pixels_;
};
