#include "exploration/Adresses.h"

#include <algorithm>
#include <cmath>

#include "analyse/Contraction.h"
#include "exploration/GenerateurGraine.h"

namespace {

constexpr int POINTS_ECHANTILLON = 4096;
// Points of the sample that order the children (the first ones: the
// sample has no order of its own), and the pieces split at most for one
// address: a few milliseconds.
constexpr std::size_t POINTS_TRI = 4096;
constexpr long NOEUDS_MAX = 400;
constexpr int ENFANTS_TRIES = 8;

double distance2(const PointPlan& a, const PointPlan& b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Andrew's monotone chain, counter-clockwise, no point repeated.
std::vector<PointPlan> enveloppeConvexe(std::vector<PointPlan> p) {
    std::sort(p.begin(), p.end(), [](const PointPlan& u, const PointPlan& v) { return u.x < v.x || (u.x == v.x && u.y < v.y); });
    if (p.size() < 3) return p;
    auto tourne = [](const PointPlan& o, const PointPlan& a, const PointPlan& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<PointPlan> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && tourne(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && tourne(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    return h;
}

}  // namespace

bool Adresses::preparer(const std::vector<Transfo>& transfos, std::string& erreur) {
    cartes_.clear();
    indices_.clear();
    echantillon_.clear();
    enveloppe_.clear();
    const std::optional<BorneAttracteur> b = borneAttracteur(transfos);
    if (!b) {
        erreur = "ses transformations ne se contractent pas : l'attracteur n'a pas d'adresses";
        return false;
    }
    borne_ = *b;
    // The sample's weights follow the area each map keeps, as box counting
    // does: a rare map's part is sampled as densely as the others'.
    std::vector<double> cumul;
    double s = 0.0;
    for (std::size_t i = 0; i < transfos.size(); ++i) {
        const Transfo& t = transfos[i];
        if (!(t.p > 0.0)) continue;
        const double r = facteurContraction(t);
        cartes_.push_back(Affine::de(t));
        indices_.push_back(static_cast<int>(i));
        cumul.push_back(s += std::max(std::fabs(determinant(t)), 0.01 * r * r));
    }
    if (cartes_.empty() || !(s > 0.0) || !std::isfinite(s)) {
        erreur = "aucune transformation n'a de poids : l'attracteur n'a pas d'adresses";
        return false;
    }
    GenerateurGraine g(0xAD2E55E);
    PointPlan x = borne_.centre;
    for (int k = 0; k < POINTS_ECHANTILLON + 64; ++k) {
        const double u = g.uniforme() * s;
        const std::size_t i = std::min<std::size_t>(
            static_cast<std::size_t>(std::upper_bound(cumul.begin(), cumul.end(), u) - cumul.begin()), cartes_.size() - 1);
        x = cartes_[i].image(x);
        if (k >= 64) echantillon_.push_back(x);
    }
    enveloppe_ = enveloppeConvexe(echantillon_);
    diametre_ = 0.0;
    for (const PointPlan& a : enveloppe_)
        for (const PointPlan& c : enveloppe_) diametre_ = std::max(diametre_, distance2(a, c));
    diametre_ = std::sqrt(diametre_);
    return true;
}

std::optional<Adresses::Adresse> Adresses::adresse(const PointPlan& p, double taille, double tolerance) const {
    if (!pret() || !std::isfinite(p.x) || !std::isfinite(p.y) || !(tolerance >= 0.0)) return std::nullopt;
    // Depth first, the child whose sampled points come nearest first; a
    // child whose disc (the bound's image) lies farther than tolerance is
    // left out, and a branch that ends far from p is left for the next
    // child: pieces overlap, and near a seam the nearest sample may sit in
    // the wrong one.
    struct Etat {
        const Adresses& a;
        const PointPlan& p;
        double taille, tolerance2;
        long budget = NOEUDS_MAX;
        std::vector<int> chemin;
        Affine trouvee;
    } e{*this, p, taille, tolerance * tolerance, NOEUDS_MAX, {}, {}};
    e.chemin.reserve(PROFONDEUR_MAX);
    auto distance = [&p](const Affine& f, const std::vector<PointPlan>& echantillon, std::size_t n) {
        double d = INFINITY;
        for (std::size_t i = 0; i < n; ++i) d = std::min(d, distance2(f.image(echantillon[i]), p));
        return d;
    };
    auto chercher = [&](auto&& soi, const Affine& f) -> bool {
        const double largeur = diametre_ * facteurContraction(f.versTransfo());
        if (static_cast<int>(e.chemin.size()) >= PROFONDEUR_MAX || largeur < e.taille) {
            if (e.chemin.empty() || distance(f, echantillon_, echantillon_.size()) > e.tolerance2) return false;
            e.trouvee = f;
            return true;
        }
        if (--e.budget < 0) return false;
        struct Enfant {
            double score;
            int j;
            Affine g;
        };
        Enfant enfants[ENFANTS_TRIES];
        std::vector<Enfant> autres;
        int n = 0;
        for (std::size_t j = 0; j < cartes_.size(); ++j) {
            const Affine g = composer(f, cartes_[j]);
            const double r = borne_.rayon * facteurContraction(g.versTransfo()) + tolerance;
            if (distance2(g.image(borne_.centre), p) > r * r) continue;
            const Enfant x{distance(g, echantillon_, POINTS_TRI), static_cast<int>(j), g};
            if (n < ENFANTS_TRIES) enfants[n++] = x;
            else autres.push_back(x);
        }
        autres.insert(autres.begin(), enfants, enfants + n);
        std::sort(autres.begin(), autres.end(), [](const Enfant& u, const Enfant& v) { return u.score < v.score; });
        for (const Enfant& x : autres) {
            e.chemin.push_back(indices_[static_cast<std::size_t>(x.j)]);
            if (soi(soi, x.g)) return true;
            e.chemin.pop_back();
            if (e.budget < 0) return false;
        }
        return false;
    };
    if (!chercher(chercher, Affine{})) return std::nullopt;
    return Adresse{std::move(e.chemin), e.trouvee};
}

std::vector<PointPlan> Adresses::contour(const Adresse& a) const {
    std::vector<PointPlan> c;
    c.reserve(enveloppe_.size());
    for (const PointPlan& q : enveloppe_) c.push_back(a.f.image(q));
    return c;
}

std::string texteAdresse(const std::vector<int>& indices) {
    std::string t;
    for (int i : indices) t += std::to_string(i) + " ";
    if (!t.empty()) t.pop_back();
    return t + "…";
}
