/*
 * Builds an IFS from a flat table of seven-double records or from a vector of maps. It replaces
 * the maps while keeping the current index valid, and makes a map current only when its index is
 * in range. It also maps a whole list of points through the current map.
 */
#include "model/Transformations.h"

#include <algorithm>
#include <utility>

#include "model/Rapport.h"

// A negative or zero n gives zero maps; record i begins at table[7 * i].
Transformations::Transformations(const double* table, int n) : nb(n > 0 ? n : 0) {
    transfos.reserve(static_cast<std::size_t>(nb));
    for (int i = 0; i < nb; ++i) {
        const double* t = table + NB_COEFFICIENTS * i;
        transfos.push_back(Transfo{t[0], t[1], t[2], t[3], t[4], t[5], t[6]});
    }
}

Transformations::Transformations(std::vector<Transfo> maps)
    : transfos(std::move(maps)), nb(static_cast<int>(transfos.size())) {}

void Transformations::remplacer(std::vector<Transfo> maps) {
    transfos = std::move(maps);
    // Planar maps given: whatever maps of space there were no longer match.
    transfos3D.clear();
    nb = static_cast<int>(transfos.size());
    // Clamped into the new range: num 5 with 3 new maps becomes 2; with no maps it is 0.
    num = nb > 0 ? std::min(std::max(num, 0), nb - 1) : 0;
}

void Transformations::choisirTransfo(int i) {
    if (i < 0 || i >= nb) {
        signaler("(num<0 || num>=nb)", "Erreur(Transformations)");
        return;
    }
    num = i;
}

std::vector<PointPlan> Transformations::appliquer(const PointPlan* source, int n) const {
    // A count of zero or less gives an empty list, and appliquerDans then loops zero times.
    std::vector<PointPlan> images(static_cast<std::size_t>(n > 0 ? n : 0));
    appliquerDans(source, n, images.data());
    return images;
}
