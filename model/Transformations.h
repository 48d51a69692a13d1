#pragma once

#include <cstdint>
#include <vector>

#include "model/Hasard.h"
#include "model/PointPlan.h"
#include "model/Transfo.h"
#include "model/Transfo3D.h"

// One IFS: nb weighted affine maps and the index of the current one.
class Transformations {
public:
    // Copies n records of seven doubles (a, b, c, d, e, f, p) from table.
    // Map 0 is current until the first choice, so that a first draw that
    // selects no map still applies a valid one. Callers give n >= 1.
    Transformations(const double* table, int n);
    // The same from maps.
    explicit Transformations(std::vector<Transfo> maps);

    std::vector<Transfo> transfos;  // nb records, owned copies
    // A fractal of space: its maps, and transfos holds their planar parts
    // (what plane-only code reads). Empty for a planar fractal, and emptied
    // by remplacer.
    std::vector<Transfo3D> transfos3D;
    bool est3D() const noexcept { return !transfos3D.empty() && transfos3D.size() == transfos.size(); }
    int nb = 0;                     // transfos.size(), changed only by remplacer
    int num = 0;                    // current map, 0 .. nb - 1

    // Another set of planar maps (an edit, an undo); the current map stays
    // when it still exists, else the last one becomes current. Callers give
    // maps.
    void remplacer(std::vector<Transfo> maps);

    // Makes a map current at random, by weight.
    void choisirAuHasard() noexcept { choisirSelonTirage(Hasard::tirer()); }

    // The weighted choice for one draw n (0 .. 2^31 - 1): r = (n mod 100000)
    // / 100000; map i is chosen when sum(p < i) < r < sum(p <= i), both
    // strict; when no map qualifies num stays as it was.
    void choisirSelonTirage(std::int32_t n) noexcept {
        num = choixSelonTirage(transfos.data(), nb, num, n);
    }

    // The same choice on a bare table, for loops that keep num in a local:
    // the index chosen for draw n, or courant when no map qualifies.
    static int choixSelonTirage(const Transfo* t, int nb, int courant, std::int32_t n) noexcept {
        const double r = static_cast<double>(n % 100000) / 100000.0;
        double s = 0.0;
        for (int i = 0; i < nb; ++i) {
            const double lo = s;
            const double hi = lo + t[i].p;
            if (lo < r && r < hi) return i;
            s = hi;
        }
        return courant;
    }

    // Makes map i current; an index outside 0 .. nb - 1 is reported
    // ("(num<0 || num>=nb)") and leaves num unchanged.
    void choisirTransfo(int i);

    // Image of p under the current map.
    PointPlan image(const PointPlan& p) const noexcept { return transfos[num].image(p); }

    // sortie[i] := image of source[i], for i < n. Allocates nothing.
    void appliquerDans(const PointPlan* source, int n, PointPlan* sortie) const noexcept {
        for (int i = 0; i < n; ++i) sortie[i] = image(source[i]);
    }

    // A new list of the n images of source.
    std::vector<PointPlan> appliquer(const PointPlan* source, int n) const;
};
