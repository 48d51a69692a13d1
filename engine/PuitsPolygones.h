#pragma once

#include <cstdint>

#include "model/PointPlan.h"

// Where the engine's polygons go before the surface, for whoever wants to
// see them (the tests record them). A contour tracing with a sink runs on
// one thread, so that the sink gets every polygon, in the run's order.
class PuitsPolygones {
public:
    virtual ~PuitsPolygones() = default;

    // One polygon as tracerPolygone gets it, in world points. Returns true
    // to draw it on the surface as well.
    virtual bool polygone(const PointPlan* points, int nbPoints, std::uint32_t couleur,
                          bool fermer) = 0;
};
