#pragma once

#include <cstdint>
#include <vector>

#include "engine/Zoom.h"
#include "model/PointPlan.h"
#include "raster/Ecran.h"

// What one worker of a parallel tracing draws polygons with: the steps of
// TraceurIFS::tracerPolygone (view, truncation once per vertex, the far
// path for vertices beyond the int range) with pixels stored by
// tracerSegmentPartage, and its own screen buffers. Same polygon, same
// pixels, whichever thread draws it.
class PinceauPartage {
public:
    explicit PinceauPartage(const Zoom& vue) : vue_(vue) {}

    void polygone(Ecran& ecran, const PointPlan* points, int nbPoints, std::uint32_t couleur,
                  bool fermer);

private:
    Zoom vue_;
    std::vector<PointPlan> ecran_;
    std::vector<int> pixels_;
};
