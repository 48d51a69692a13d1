#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/Hasard.h"
#include "model/Transformations.h"
#include "pieces/DescentePieces.h"

// The reference: the window's chaos game (same weighted choice, warm-up
// from the origin), with a generator of its own.
struct JeuDuChaos {
    std::vector<Transfo> t;
    std::uint64_t etat;
    PointPlan x;
    int num = 0;

    explicit JeuDuChaos(std::vector<Transfo> maps, std::uint64_t graine = 12345) : t(std::move(maps)), etat(graine) {
        for (int k = 0; k < 100; ++k) suivant();
    }
    PointPlan suivant() {
        num = Transformations::choixSelonTirage(t.data(), static_cast<int>(t.size()), num, tirage31Bits(etat));
        x = t[static_cast<std::size_t>(num)].image(x);
        return x;
    }
};

// The maps of a built-in entry, by name.
inline std::vector<Transfo> cartesDe(const char* nom) {
    FractalesCollection c;
    for (int i = 0; i < c.nbFractales; ++i)
        if (c.noms[static_cast<std::size_t>(i)] == nom) return c.ifs[static_cast<std::size_t>(i)]->transfos;
    return {};
}

// A view of w x h pixels, zoom times closer than a box of the attractor
// (its chaos game's extent), about the point centre.
inline RegionVue vueAutour(const std::vector<Transfo>& t, PointPlan centre, double zoom, int w, int h) {
    JeuDuChaos j(t);
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (int k = 0; k < 100000; ++k) {
        const PointPlan p = j.suivant();
        x0 = std::fmin(x0, p.x), x1 = std::fmax(x1, p.x), y0 = std::fmin(y0, p.y), y1 = std::fmax(y1, p.y);
    }
    const double lx = (x1 - x0) / zoom / 2, ly = (y1 - y0) / zoom / 2;
    return RegionVue{centre.x - lx, centre.x + lx, centre.y - ly, centre.y + ly, 2 * lx / w, 2 * ly / h};
}

// The pixel of p in the view, or -1 outside (the window's truncation).
inline int pixelDe(const RegionVue& v, int w, int h, const PointPlan& p) {
    const double sx = (p.x - v.xmin) / (v.xmax - v.xmin) * w;
    const double sy = h - (p.y - v.ymin) / (v.ymax - v.ymin) * h;
    if (!(sx >= 0 && sx < w && sy >= 0 && sy < h)) return -1;
    return static_cast<int>(sy) * w + static_cast<int>(sx);
}
