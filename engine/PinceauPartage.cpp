/*
 * Draws one polygon into this thread's layer. It prepares the layer on first use and remembers the
 * colour for verser. It then maps the points through the view into the reused screen buffer and
 * traces the sides as bits, with room for two ints per vertex.
 */
#include "engine/PinceauPartage.h"

#include <cstddef>

#include "raster/TracerCote.h"
#include "raster/TracerSegment.h"

void PinceauPartage::polygone(const PointPlan* points, int nbPoints, std::uint32_t couleur,
                              bool fermer) {
    if (nbPoints < 1) return;
    if (!calque_.pret()) calque_.preparer();
    couleur_ = couleur;
    const auto n = static_cast<std::size_t>(nbPoints);
    if (ecran_.size() < n) ecran_.resize(n);
    PointPlan* s = ecran_.data();
    vue_.versEcranDans(points, nbPoints, s);
    if (pixels_.size() < 2 * n) pixels_.resize(2 * n);
    tracerCotes(
        s, nbPoints, fermer, pixels_.data(),
        [&](int x1, int y1, int x2, int y2) { tracerSegmentCalque(calque_, x1, y1, x2, y2); },
        [&](const PointPlan& a, const PointPlan& b) { tracerCoteCalque(calque_, a, b); });
}
