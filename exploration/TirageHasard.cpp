#include "exploration/TirageHasard.h"

#include <algorithm>
#include <cmath>

#include "exploration/GenerateurGraine.h"
#include "exploration/Graine.h"
#include "exploration/OutilsCartes.h"

namespace {

// Candidates tried for one seed; each passes with a fair chance, so this
// is never reached in practice. Past it, a Sierpinski-like set turned by
// the seed stands in.
constexpr int CANDIDATS_MAX = 400;

// s such that s * sqrt(s) = q (0 < q), by halving: square roots and
// products only, so the same bits everywhere.
double racine32(double q) {
    double lo = 0.0, hi = std::max(1.0, q);
    for (int i = 0; i < 80; ++i) {
        const double m = 0.5 * (lo + hi);
        (m * std::sqrt(m) < q ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

// One candidate: maps turned, scaled on two axes (mirrored sometimes),
// placed in [-1, 1]^2, then scaled together so that the sum of their
// singular value functions at 3/2 reaches a random target: the dimension
// lands near 3/2, above or below with the target.
std::vector<Transfo> candidat(GenerateurGraine& g) {
    const int n = 2 + g.entier(5);
    struct Forme {
        double c, s, sx, sy, e, f;
    };
    std::vector<Forme> formes;
    double somme = 0.0;
    for (int i = 0; i < n; ++i) {
        Forme m{};
        const PointPlan u = directionAuHasard(g);
        m.c = u.x;
        m.s = u.y;
        m.sx = g.entre(0.3, 1.0);
        m.sy = g.entier(3) == 0 ? m.sx : m.sx * g.entre(0.35, 1.0);
        if (g.entier(4) == 0) m.sy = -m.sy;
        m.e = g.entre(-1.0, 1.0);
        m.f = g.entre(-1.0, 1.0);
        const double grand = std::max(std::fabs(m.sx), std::fabs(m.sy));
        const double petit = std::min(std::fabs(m.sx), std::fabs(m.sy));
        somme += grand * std::sqrt(petit);
        formes.push_back(m);
    }
    const double cible = g.entre(0.75, 1.5);
    const double lambda = racine32(cible / somme);
    std::vector<Transfo> t;
    double poidsTotal = 0.0;
    for (const Forme& m : formes) {
        double sx = m.sx * lambda, sy = m.sy * lambda;
        const double grand = std::max(std::fabs(sx), std::fabs(sy));
        if (grand > 0.88) sx *= 0.88 / grand, sy *= 0.88 / grand;
        Transfo x{m.c * sx, -m.s * sy, m.s * sx, m.c * sy, m.e, m.f, 0.0};
        arrondirCarte(x);
        x.p = std::max(std::fabs(sx * sy), 0.02 * grand * grand);
        poidsTotal += x.p;
        t.push_back(x);
    }
    for (Transfo& x : t) x.p /= poidsTotal;
    arrondirPoids(t);
    return t;
}

// Three halvings toward a triangle's corners, turned by the seed.
std::vector<Transfo> remplacant(std::uint64_t graine) {
    GenerateurGraine g(graine ^ 0xA5A5A5A5A5A5A5A5ULL);
    const PointPlan u = directionAuHasard(g);
    const double c = 0.5 * u.x, s = 0.5 * u.y;
    std::vector<Transfo> t = {{c, -s, s, c, 0, 0, 0.333},
                              {c, -s, s, c, 0.5, 0, 0.333},
                              {c, -s, s, c, 0.25, 0.5, 0.334}};
    for (Transfo& x : t) arrondirCarte(x);
    return t;
}

}  // namespace

Tirage tirerAuHasard(std::uint64_t graine) {
    Tirage r;
    r.graine = graine;
    r.nom = nomHasard(graine);
    GenerateurGraine g(graine);
    for (int k = 0; k < CANDIDATS_MAX; ++k) {
        std::vector<Transfo> t = candidat(g);
        Mesures m = mesurer(t, true);
        if (m.digne()) {
            r.transfos = std::move(t);
            r.mesures = m;
            r.fenetre = *m.cadre;
            return r;
        }
    }
    r.transfos = remplacant(graine);
    r.mesures = mesurer(r.transfos);
    r.fenetre = r.mesures.cadre.value_or(FENETRE_PAR_DEFAUT);
    return r;
}

Tirage tirerApres(std::uint64_t graine, const Mesures* precedent) {
    for (int k = 0;; ++k) {
        Tirage t = tirerAuHasard(graine + static_cast<std::uint64_t>(k));
        if (precedent == nullptr || !presqueCopie(t.mesures, *precedent) || k >= 16) return t;
    }
}
