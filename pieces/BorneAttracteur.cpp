#include "pieces/BorneAttracteur.h"

#include <algorithm>
#include <cmath>

#include "analyse/Contraction.h"
#include "pieces/Affine.h"

namespace {

// Compositions tried at most: 4096 for k maps together (a map set that only
// contracts after a few compositions, like a strong shear, passes).
constexpr double COMPOSITIONS_MAX = 4096.0;
constexpr int K_MAX = 4;

// Every composition of k maps of `actives`, by increasing index.
void toutesLesCompositions(const std::vector<Affine>& actives, int k, std::vector<Affine>& sortie) {
    sortie.assign(1, Affine{});
    for (int niveau = 0; niveau < k; ++niveau) {
        std::vector<Affine> suivant;
        suivant.reserve(sortie.size() * actives.size());
        for (const Affine& g : sortie)
            for (const Affine& f : actives) suivant.push_back(composer(g, f));
        sortie.swap(suivant);
    }
}

// Pieces kept to tighten the disc: a few thousand compositions.
constexpr std::size_t NOEUDS_RESSERREMENT = 2048;

// A disc that holds the attractor gives a smaller one: the attractor is the
// union of its images f_w(A) over any complete set of words w, each inside
// the disc of centre f_w(c) and radius s_w * R. The largest of those discs
// are split first; the new centre is the middle of their centres' box.
BorneAttracteur resserrer(const std::vector<Affine>& actives, BorneAttracteur b) {
    struct Noeud {
        Affine f;
        double s;
    };
    for (int tour = 0; tour < 4; ++tour) {
        std::vector<Noeud> noeuds{{Affine{}, 1.0}};
        auto plusPetit = [](const Noeud& u, const Noeud& v) { return u.s < v.s; };
        // (One map alone splits a piece into one: the count bounds the work.)
        for (std::size_t coups = 0; coups < NOEUDS_RESSERREMENT && noeuds.size() + actives.size() <= NOEUDS_RESSERREMENT; ++coups) {
            std::pop_heap(noeuds.begin(), noeuds.end(), plusPetit);
            const Noeud n = noeuds.back();
            noeuds.pop_back();
            for (const Affine& f : actives) {
                const Affine g = composer(n.f, f);
                noeuds.push_back({g, facteurContraction(g.versTransfo())});
                std::push_heap(noeuds.begin(), noeuds.end(), plusPetit);
            }
        }
        double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        for (const Noeud& n : noeuds) {
            const PointPlan q = n.f.image(b.centre);
            x0 = std::fmin(x0, q.x), x1 = std::fmax(x1, q.x);
            y0 = std::fmin(y0, q.y), y1 = std::fmax(y1, q.y);
        }
        const PointPlan centre((x0 + x1) / 2, (y0 + y1) / 2);
        double rayon = 0.0;
        for (const Noeud& n : noeuds) {
            const PointPlan q = n.f.image(b.centre);
            rayon = std::fmax(rayon, std::hypot(q.x - centre.x, q.y - centre.y) + n.s * b.rayon);
        }
        // Rounding, as for the first disc.
        rayon = rayon * (1.0 + 1e-9) + (std::fabs(centre.x) + std::fabs(centre.y) + rayon) * 1e-12;
        if (!(std::isfinite(rayon) && std::isfinite(centre.x) && std::isfinite(centre.y)) || !(rayon < b.rayon))
            break;
        b = BorneAttracteur{centre, rayon};
    }
    return b;
}

}  // namespace

std::optional<BorneAttracteur> borneAttracteur(const std::vector<Transfo>& transfos) {
    std::vector<Affine> actives;
    for (const Transfo& t : transfos)
        if (t.p > 0) actives.push_back(Affine::de(t));
    if (actives.empty()) return std::nullopt;
    for (const Affine& f : actives)
        if (!f.fini()) return std::nullopt;

    // The centre: the mean of the maps' fixed points where they have one
    // (any centre is right; one near the attractor keeps the disc small).
    PointPlan centre(0, 0);
    int nbFixes = 0;
    for (const Affine& f : actives) {
        PointPlan q;
        if (pointFixe(f, q)) {
            centre.x += q.x;
            centre.y += q.y;
            ++nbFixes;
        }
    }
    if (nbFixes > 0) centre = PointPlan(centre.x / nbFixes, centre.y / nbFixes);

    std::vector<Affine> compositions;
    double nbCompositions = 1.0;
    for (int k = 1; k <= K_MAX; ++k) {
        nbCompositions *= static_cast<double>(actives.size());
        if (nbCompositions > COMPOSITIONS_MAX && k > 1) break;
        toutesLesCompositions(actives, k, compositions);
        // g(disc(c, R)) lies in disc(c, R) when s*R + |g(c) - c| <= R, s
        // the largest singular value of g's linear part.
        double rayon = 0.0;
        bool contracte = true;
        for (const Affine& g : compositions) {
            const double s = facteurContraction(g.versTransfo());
            if (!(s < 1.0)) {
                contracte = false;
                break;
            }
            const PointPlan gc = g.image(centre);
            rayon = std::fmax(rayon, std::hypot(gc.x - centre.x, gc.y - centre.y) / (1.0 - s));
        }
        if (!contracte) continue;
        // Rounding: a little more, so that the disc is still mapped inside
        // with the arithmetic's errors; a point attractor still gets a size.
        const double echelle = std::fabs(centre.x) + std::fabs(centre.y) + rayon;
        rayon = rayon * (1.0 + 1e-9) + echelle * 1e-12 + 1e-300;
        if (!std::isfinite(rayon) || !std::isfinite(echelle)) return std::nullopt;
        return resserrer(actives, BorneAttracteur{centre, rayon});
    }
    return std::nullopt;
}
