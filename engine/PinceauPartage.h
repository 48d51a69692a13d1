#pragma once

#include <cstdint>

#include "engine/Pinceau.h"
#include "engine/Zoom.h"
#include "model/PointPlan.h"
#include "raster/Calque.h"
#include "raster/Ecran.h"

// What one thread of a parallel tracing draws polygons with: the engine's
// brush (engine/Pinceau.h) on a private layer of bits (raster/Calque.h,
// cleared by the thread at its first polygon). verser puts what was drawn
// on the surface: the same pixels one thread would have written, since
// every polygon of a tracing has one colour. Each on cache lines of its
// own: the threads' brushes sit side by side and are written at every
// polygon.
class alignas(LIGNE_DE_CACHE) PinceauPartage {
public:
    PinceauPartage(const Zoom& vue, const Ecran& ecran) : vue_(vue), calque_(ecran, Calque::Reservee{}) {}

    void polygone(const PointPlan* points, int nbPoints, std::uint32_t couleur, bool fermer) {
        if (nbPoints < 1) return;
        if (!calque_.pret()) calque_.preparer();
        couleur_ = couleur;
        pinceau_.polygone(calque_, vue_, points, nbPoints, couleur, fermer);
    }

    // Writes what was drawn since the last call into ecran, in the colour
    // of the polygons. Only while this thread draws nothing.
    void verser(Ecran& ecran) { calque_.verser(ecran, couleur_); }

private:
    Zoom vue_;
    Calque calque_;
    std::uint32_t couleur_ = 0;
    Pinceau<Calque> pinceau_;
};
