#pragma once

#include <cstdint>
#include <vector>

#include "engine/Zoom.h"
#include "model/PointPlan.h"
#include "model/SurSesLignes.h"
#include "raster/Calque.h"
#include "raster/Ecran.h"

// What one thread of a parallel tracing draws polygons with: the steps of
// TraceurIFS::tracerPolygone (view, truncation once per vertex, the far
// path for vertices beyond the int range), into a private layer of bits
// (raster/Calque.h, cleared by the thread at its first polygon) with its
// own buffers. verser puts what was drawn on
// the surface: the same pixels one thread would have written, since every
// polygon of a tracing has one colour. Each on cache lines of its own: the
// threads' brushes sit side by side and are written at every polygon.
class alignas(64) PinceauPartage {
public:
    PinceauPartage(const Zoom& vue, const Ecran& ecran) : vue_(vue), calque_(ecran, Calque::Reservee{}) {}

    void polygone(const PointPlan* points, int nbPoints, std::uint32_t couleur, bool fermer);

    // Writes what was drawn since the last call into ecran, in the colour
    // of the polygons. Only while this thread draws nothing.
    void verser(Ecran& ecran) { calque_.verser(ecran, couleur_); }

private:
    Zoom vue_;
    Calque calque_;
    std::uint32_t couleur_ = 0;
    VecteurSurSesLignes<PointPlan> ecran_;
    VecteurSurSesLignes<int> pixels_;
};
