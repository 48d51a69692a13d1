/*
 * Small helpers shared by the draws and the mutations: a random unit direction found by rejection,
 * and the rounding of coefficients and weights.
 */
#include "exploration/OutilsCartes.h"

#include <algorithm>
#include <cmath>

PointPlan directionAuHasard(GenerateurGraine& g) {
    for (;;) {
        const double x = g.entre(-1.0, 1.0), y = g.entre(-1.0, 1.0);
        const double r2 = x * x + y * y;
        // Keeping only points inside the unit disc makes the direction uniform; points within 0.2
        // of the origin are rejected as well.
        if (r2 > 0.04 && r2 <= 1.0) {
            const double r = std::sqrt(r2);
            return PointPlan(x / r, y / r);
        }
    }
}

namespace {
double arrondi(double v, double echelle) {
    const double r = std::nearbyint(v * echelle) / echelle;
    return r == 0.0 ? 0.0 : r;  // no -0 in a file
}
}  // namespace

void arrondirCarte(Transfo& t) {
    for (double* v : {&t.a, &t.b, &t.c, &t.d, &t.e, &t.f}) *v = arrondi(*v, 1e4);
}

void arrondirPoids(std::vector<Transfo>& t) {
    if (t.empty()) return;
    double total = 0.0;
    for (Transfo& x : t) total += std::max(x.p, 0.0);
    if (!(total > 0.0)) total = 1.0;
    double somme = 0.0;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        // Each weight but the last is normalised then rounded; the last takes the rest: 0.3333
        // three times gives 0.333, 0.333, 0.334.
        t[i].p = std::max(0.01, arrondi(std::max(t[i].p, 0.0) / total, 1e3));
        somme += t[i].p;
    }
    t.back().p = std::max(0.01, arrondi(1.0 - somme, 1e3));
}
