#include "pieces/SemeurPieces.h"

#include <cmath>

#include "pieces/PoidsEffectifs.h"

void SemeurPieces::prendre(const std::vector<Piece>& a, const std::vector<Piece>& b) {
    entrees_.clear();
    const std::size_t n = a.size() + b.size();
    if (n == 0 || n > 0xFFFFFFFFu) return;
    double haut = -INFINITY;
    for (const Piece& p : a) haut = std::fmax(haut, p.logPoids);
    for (const Piece& p : b) haut = std::fmax(haut, p.logPoids);
    if (!std::isfinite(haut)) return;

    // Vose: each column starts with its piece's weight times n (mean 1);
    // a light column is topped up by a heavy one, which becomes its alias.
    entrees_.resize(n);
    std::vector<double> charge(n);
    double somme = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Piece& p = i < a.size() ? a[i] : b[i - a.size()];
        entrees_[i].f = p.f;
        charge[i] = std::exp(p.logPoids - haut);
        somme += charge[i];
    }
    std::vector<std::uint32_t> legers, lourds;
    for (std::size_t i = 0; i < n; ++i) {
        charge[i] *= static_cast<double>(n) / somme;
        (charge[i] < 1.0 ? legers : lourds).push_back(static_cast<std::uint32_t>(i));
    }
    while (!legers.empty() && !lourds.empty()) {
        const std::uint32_t l = legers.back();
        legers.pop_back();
        const std::uint32_t h = lourds.back();
        entrees_[l].seuil = charge[l] * 4294967296.0;
        entrees_[l].alias = h;
        charge[h] -= 1.0 - charge[l];
        if (charge[h] < 1.0) {
            lourds.pop_back();
            legers.push_back(h);
        }
    }
    // What is left is full up to rounding: it keeps its whole column.
    for (std::uint32_t i : legers) entrees_[i].seuil = 4294967296.0, entrees_[i].alias = i;
    for (std::uint32_t i : lourds) entrees_[i].seuil = 4294967296.0, entrees_[i].alias = i;
}

void SemeurPieces::commencerOrbite(const std::vector<Transfo>& transfos) {
    const std::vector<double> parts = poidsEffectifs(transfos);
    depart_ = PointPlan(0, 0);
    num_ = 0;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i] > 0) {
            PointPlan q;
            if (pointFixe(Affine::de(transfos[i]), q)) depart_ = q;
            num_ = static_cast<int>(i);
            break;
        }
    x_ = depart_;
    // The fixed point is on the attractor; the warm-up spreads the orbit
    // over it by the chaos game's own law before the first point is made.
    avancerOrbite(transfos, 256);
}

void SemeurPieces::avancerOrbite(const std::vector<Transfo>& transfos, int n) {
    const int nb = static_cast<int>(transfos.size());
    for (int k = 0; k < n && nb > 0; ++k) {
        num_ = Transformations::choixSelonTirage(transfos.data(), nb, num_, tirage31Bits(etat_));
        x_ = transfos[static_cast<std::size_t>(num_)].image(x_);
    }
    if (!(std::isfinite(x_.x) && std::isfinite(x_.y))) x_ = depart_;
}
