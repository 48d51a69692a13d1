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

    bool tousDansInt = true;
    for (int k = 0; k < nbPoints; ++k)
        tousDansInt &= tientDansInt(s[k].x) & tientDansInt(s[k].y);
    if (!tousDansInt) {
        for (int k = 0; k + 1 < nbPoints; ++k) tracerCoteCalque(calque_, s[k], s[k + 1]);
        if (fermer) tracerCoteCalque(calque_, s[nbPoints - 1], s[0]);
        return;
    }
    if (pixels_.size() < 2 * n) pixels_.resize(2 * n);
    int* const p = pixels_.data();
    for (int k = 0; k < nbPoints; ++k) {
        p[2 * k] = static_cast<int>(s[k].x);
        p[2 * k + 1] = static_cast<int>(s[k].y);
    }
    for (int k = 0; k + 1 < nbPoints; ++k)
        tracerSegmentCalque(calque_, p[2 * k], p[2 * k + 1], p[2 * k + 2], p[2 * k + 3]);
    if (fermer) {
        const int d = 2 * (nbPoints - 1);
        tracerSegmentCalque(calque_, p[d], p[d + 1], p[0], p[1]);
    }
}
