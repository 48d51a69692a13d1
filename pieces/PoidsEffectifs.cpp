#include "pieces/PoidsEffectifs.h"

#include <cmath>

#include "model/Transformations.h"

std::vector<double> poidsEffectifs(const std::vector<Transfo>& transfos) {
    for (const Transfo& t : transfos)
        if (!(t.p >= 0) || !std::isfinite(t.p)) return {};
    // Non-negative weights: the bounds grow with i and r with k, so one
    // sweep over k follows the maps in order. The bounds are summed as the
    // choice sums them, so that every k lands where the choice puts it.
    std::vector<double> parts(transfos.size(), 0.0);
    constexpr int TIRAGES = 100000;
    std::size_t i = 0;
    double lo = 0.0, hi = transfos.empty() ? 0.0 : transfos[0].p;
    for (int k = 0; k < TIRAGES && i < transfos.size(); ++k) {
        const double r = static_cast<double>(k) / 100000.0;
        while (i < transfos.size() && !(r < hi)) {
            ++i;
            if (i < transfos.size()) {
                lo = hi;
                hi = lo + transfos[i].p;
            }
        }
        if (i < transfos.size() && lo < r && r < hi) parts[i] += 1.0;
    }
    for (double& q : parts) q /= TIRAGES;
    return parts;
}
