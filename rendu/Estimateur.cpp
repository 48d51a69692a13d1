#include "rendu/Estimateur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/Equipe.h"

namespace {

// Radii in steps of PAS_RAYON: each a kernel of integer weights summing to UNITE.
constexpr double PAS_RAYON = 0.25;
constexpr std::uint32_t UNITE = 1024;

struct Poids {
    int dx, dy;
    std::uint32_t w;
};

// Epanechnikov's kernel, 1 - d^2 / r^2 inside the disc of radius r, in
// weights that sum to UNITE exactly (the rounding's rest on the centre).
std::vector<Poids> noyau(double r) {
    std::vector<Poids> v;
    const int w = static_cast<int>(std::ceil(r));
    double somme = 0;
    std::vector<std::pair<Poids, double>> bruts;
    for (int dy = -w; dy <= w; ++dy)
        for (int dx = -w; dx <= w; ++dx) {
            const double q = 1.0 - (dx * dx + dy * dy) / (r * r);
            if (q <= 0) continue;
            bruts.push_back({{dx, dy, 0}, q});
            somme += q;
        }
    std::uint32_t total = 0;
    for (auto& [p, q] : bruts) {
        p.w = static_cast<std::uint32_t>(std::floor(q / somme * UNITE));
        total += p.w;
        if (p.w > 0 || (p.dx == 0 && p.dy == 0)) v.push_back(p);
    }
    for (Poids& p : v)
        if (p.dx == 0 && p.dy == 0) p.w += UNITE - total;
    return v;
}

inline std::uint32_t plusSature(std::uint32_t a, std::uint64_t x) noexcept {
    const std::uint64_t s = a + x;
    return s > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(s);
}

}  // namespace

void estimerDensite(const Comptes& source, double rayonMax, int hauteurTotale, Comptes& sortie, int threads) {
    sortie.preparer(source.largeur, source.hauteur, Accumulation::Couleur, source.premiereLigne);
    if (source.mode != Accumulation::Couleur || source.nbCellules() == 0) return;
    const int pas = static_cast<int>(std::ceil(std::max(0.0, rayonMax) / PAS_RAYON));
    std::vector<std::vector<Poids>> noyaux(static_cast<std::size_t>(pas) + 1);
    for (int i = 1; i <= pas; ++i) noyaux[static_cast<std::size_t>(i)] = noyau(i * PAS_RAYON);
    const int l = source.largeur, h = source.hauteur, p0 = source.premiereLigne;

    // Each thread spreads a band of source rows into sortie's rows it owns
    // and its neighbours': the rows a band writes overlap, so the bands are
    // done in two rounds, even then odd, each band taller than the widest kernel.
    const int marge = static_cast<int>(std::ceil(rayonMax)) + 1;
    const int hauteurBande = std::max(2 * marge, 64);
    const int bandes = (h + hauteurBande - 1) / hauteurBande;
    auto etaler = [&](int bande) {
        const int debut = bande * hauteurBande, fin = std::min(h, debut + hauteurBande);
        for (int y = debut; y < fin; ++y)
            for (int x = 0; x < l; ++x) {
                const CelluleCouleur& c = source.couleurs[static_cast<std::size_t>(y) * l + x];
                if (c.n == 0) continue;
                const double r = rayonMax / std::sqrt(static_cast<double>(c.n));
                const int k = std::min(pas, static_cast<int>(std::lround(r / PAS_RAYON)));
                CelluleCouleur& centre = sortie.couleurs[static_cast<std::size_t>(y) * l + x];
                if (k <= 1) {  // narrower than a cell: kept whole
                    centre.n = plusSature(centre.n, std::uint64_t{c.n} * ECHELLE_ESTIMATEUR);
                    centre.r = plusSature(centre.r, std::uint64_t{c.r} * ECHELLE_ESTIMATEUR);
                    centre.v = plusSature(centre.v, std::uint64_t{c.v} * ECHELLE_ESTIMATEUR);
                    centre.b = plusSature(centre.b, std::uint64_t{c.b} * ECHELLE_ESTIMATEUR);
                    continue;
                }
                const std::uint64_t n = std::uint64_t{c.n} * ECHELLE_ESTIMATEUR, rr = std::uint64_t{c.r} * ECHELLE_ESTIMATEUR,
                                    vv = std::uint64_t{c.v} * ECHELLE_ESTIMATEUR, bb = std::uint64_t{c.b} * ECHELLE_ESTIMATEUR;
                std::uint64_t restes[4] = {n, rr, vv, bb};
                for (const Poids& q : noyaux[static_cast<std::size_t>(k)]) {
                    if (q.dx == 0 && q.dy == 0) continue;
                    const int xx = x + q.dx, yy = y + q.dy;
                    // Outside the picture: the share stays on its cell. Outside
                    // this grid's rows but in the picture: another band's.
                    if (xx < 0 || xx >= l || p0 + yy < 0 || p0 + yy >= hauteurTotale) continue;
                    const std::uint64_t parts[4] = {n * q.w / UNITE, rr * q.w / UNITE, vv * q.w / UNITE, bb * q.w / UNITE};
                    for (int i = 0; i < 4; ++i) restes[i] -= parts[i];
                    if (yy < 0 || yy >= h) continue;
                    CelluleCouleur& d = sortie.couleurs[static_cast<std::size_t>(yy) * l + xx];
                    d.n = plusSature(d.n, parts[0]);
                    d.r = plusSature(d.r, parts[1]);
                    d.v = plusSature(d.v, parts[2]);
                    d.b = plusSature(d.b, parts[3]);
                }
                centre.n = plusSature(centre.n, restes[0]);
                centre.r = plusSature(centre.r, restes[1]);
                centre.v = plusSature(centre.v, restes[2]);
                centre.b = plusSature(centre.b, restes[3]);
            }
    };
    for (int parite = 0; parite < 2; ++parite) {
        const int n = (bandes - parite + 1) / 2;
        if (n <= 0) continue;
        enEquipe(std::clamp(threads, 1, n), [&](int t, int membres) {
            for (int i = t; i < n; i += membres) etaler(2 * i + parite);
        });
    }
}
