#include "animation/Morphose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Sections: curves, building the tracks, planar maps, maps of space, the view, the pose.

namespace {

constexpr double PI = std::numbers::pi;

// A column's length is interpolated as log(length + ZERO_LONGUEUR): a column
// of length zero (the stem of a fern) grows from a finite log.
constexpr double ZERO_LONGUEUR = 1e-3;
constexpr double COLONNE_NULLE = 1e-12;

// --- curves ------------------------------------------------------------------------------

// x brought into (-pi, pi].
double enrouler(double x) {
    double r = std::remainder(x, 2 * PI);
    if (r <= -PI) r += 2 * PI;
    return r;
}

double assouplir(Assouplissement a, double u) {
    switch (a) {
    case Assouplissement::Lineaire: return u;
    case Assouplissement::Entree: return u * u;
    case Assouplissement::Sortie: return u * (2 - u);
    case Assouplissement::EntreeSortie: return u * u * (3 - 2 * u);
    }
    return u;
}

// Four values along the keys around a segment and their times: p1 at t1,
// p2 at t2, their neighbours p0 at t0 and p3 at t3 (t0 == t1 or t3 == t2 at
// the ends of a film that does not loop).
struct Voisins {
    double p0, p1, p2, p3;
};
struct Temps {
    double t0, t1, t2, t3;
};

// The Catmull-Rom curve at u in [0, 1] of the segment: a cubic through p1
// and p2 whose slope at each is that of its neighbours' chord; at an end,
// the segment's own chord.
double catmullRom(const Voisins& v, const Temps& t, double u) {
    const double h = t.t2 - t.t1;
    const double corde = (v.p2 - v.p1) / h;
    const double m1 = t.t0 < t.t1 ? (v.p2 - v.p0) / (t.t2 - t.t0) : corde;
    const double m2 = t.t3 > t.t2 ? (v.p3 - v.p1) / (t.t3 - t.t1) : corde;
    const double u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * v.p1 + (u3 - 2 * u2 + u) * h * m1 + (-2 * u3 + 3 * u2) * v.p2 +
           (u3 - u2) * h * m2;
}

double versLog(double longueur) { return std::log(longueur + ZERO_LONGUEUR); }
double depuisLog(double l) { return std::max(0.0, std::exp(l) - ZERO_LONGUEUR); }

// --- maps of space: columns turned ----------------------------------------------------------

struct Vecteur {
    double x, y, z;
};
Vecteur colonne(const Transfo3D& t, int j) { return {t.m[j], t.m[3 + j], t.m[6 + j]}; }
double norme(const Vecteur& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
Vecteur fois(const Vecteur& v, double k) { return {v.x * k, v.y * k, v.z * k}; }
double scalaire(const Vecteur& a, const Vecteur& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vecteur vectoriel(const Vecteur& a, const Vecteur& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vecteur unitaire(const Vecteur& v) {
    const double n = norme(v);
    return n > COLONNE_NULLE ? fois(v, 1 / n) : Vecteur{0, 0, 0};
}

// v turned by angle about the unit axis (Rodrigues).
Vecteur tourner(const Vecteur& v, const Vecteur& axe, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const Vecteur w = vectoriel(axe, v);
    const double k = scalaire(axe, v) * (1 - c);
    return {v.x * c + w.x * s + axe.x * k, v.y * c + w.y * s + axe.y * k, v.z * c + w.z * s + axe.z * k};
}

}  // namespace

// --- building the tracks ------------------------------------------------------------------------

Morphose::Morphose(const Animation& a) : cles_(a.cles), boucle_(a.boucle) {
    if (cles_.empty()) return;
    if (boucle_) {
        cles_.push_back(a.cles.front());
        cles_.back().temps = a.fin();
    }
    const std::size_t n = cles_.size();
    for (std::size_t i = 0; i < cles_.front().nbTransfos(); ++i) {
        pistes_.emplace_back(n, -1);
        pistes_.back()[0] = static_cast<int>(i);
    }
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const CleAnimation& c = cles_[k];
        const std::size_t m = cles_[k + 1].nbTransfos();
        std::vector<bool> prise(m, false);
        for (Piste& piste : pistes_) {
            const int i = piste[k];
            if (i < 0) continue;
            const int j = !c.correspondance.empty() ? c.correspondance[static_cast<std::size_t>(i)]
                          : static_cast<std::size_t>(i) < m ? i
                                                             : -1;
            if (j < 0 || prise[static_cast<std::size_t>(j)]) continue;
            piste[k + 1] = j;
            prise[static_cast<std::size_t>(j)] = true;
        }
        for (std::size_t j = 0; j < m; ++j)
            if (!prise[j]) {
                pistes_.emplace_back(n, -1);
                pistes_.back()[k + 1] = static_cast<int>(j);
            }
    }

    // Planar maps in polar form, each track's angles unwrapped key after key.
    if (!cles_.front().espace()) {
        polaires_.assign(pistes_.size(), std::vector<Polaire>(n));
        for (std::size_t p = 0; p < pistes_.size(); ++p)
            for (std::size_t k = 0; k < n; ++k) {
                const Transfo t = espace(p, k).plan();
                const double r1 = std::hypot(t.a, t.c), r2 = std::hypot(t.b, t.d);
                double a1 = std::atan2(t.c, t.a), a2 = std::atan2(t.d, t.b);
                // A column of length zero has no angle: it keeps a right
                // angle to the other one, as a map usually has.
                if (r1 < COLONNE_NULLE) a1 = r2 < COLONNE_NULLE ? 0 : a2 - PI / 2;
                if (r2 < COLONNE_NULLE) a2 = a1 + PI / 2;
                Polaire x{versLog(r1), a1, versLog(r2), a2, t.e, t.f, t.p};
                if (k > 0) {
                    const Polaire& avant = polaires_[p][k - 1];
                    // The short way for the first column, and the second
                    // turning as near as it can to the first's way.
                    const double d1 = enrouler(x.a1 - avant.a1);
                    x.a1 = avant.a1 + d1;
                    x.a2 = avant.a2 + d1 + enrouler(x.a2 - avant.a2 - d1);
                }
                polaires_[p][k] = x;
            }
    }
    angles_.resize(n);
    for (std::size_t k = 0; k < n; ++k)
        for (int i = 0; i < 3; ++i)
            angles_[k][static_cast<std::size_t>(i)] =
                k == 0 ? cles_[k].angles[static_cast<std::size_t>(i)]
                       : angles_[k - 1][static_cast<std::size_t>(i)] +
                             enrouler((cles_[k].angles[static_cast<std::size_t>(i)] -
                                       angles_[k - 1][static_cast<std::size_t>(i)]) *
                                      PI / 180) *
                                 180 / PI;
}

double Morphose::temps(std::size_t cle) const { return cles_[cle].temps; }

// The track's map at a key, as a map of space (a planar map has z left
// alone); where the track is absent, its nearest map with weight 0.
Transfo3D Morphose::espace(std::size_t piste, std::size_t cle) const {
    const Piste& p = pistes_[piste];
    std::size_t k = cle;
    bool absente = p[k] < 0;
    if (absente) {
        std::size_t avant = cle, apres = cle;
        while (avant > 0 && p[avant] < 0) --avant;
        while (apres + 1 < p.size() && p[apres] < 0) ++apres;
        k = p[avant] >= 0 && (p[apres] < 0 || cle - avant <= apres - cle) ? avant : apres;
    }
    const CleAnimation& c = cles_[k];
    const std::size_t i = static_cast<std::size_t>(p[k]);
    Transfo3D t;
    if (c.espace()) {
        t = c.transfos3D[i];
    } else {
        const Transfo& x = c.transfos[i];
        t.m[0] = x.a, t.m[1] = x.b, t.m[3] = x.c, t.m[4] = x.d, t.m[8] = 1;
        t.t[0] = x.e, t.t[1] = x.f, t.p = x.p;
    }
    if (absente) t.p = 0;
    return t;
}

Morphose::Polaire Morphose::polaire(std::size_t piste, std::size_t cle) const { return polaires_[piste][cle]; }

// --- the pose ------------------------------------------------------------------------------------

Pose Morphose::pose(double t) const {
    Pose r;
    if (cles_.empty()) return r;
    const std::size_t n = cles_.size();
    const double debut = temps(0), fin = temps(n - 1), periode = fin - debut;
    if (boucle_ && periode > 0) {
        t = debut + std::fmod(t - debut, periode);
        if (t < debut) t += periode;
    }
    if (!(t >= debut)) t = debut;  // NaN too
    if (t > fin) t = fin;
    std::size_t k = 0;
    while (k + 2 < n && temps(k + 1) <= t) ++k;
    if (n == 1 || t == temps(k) || t == temps(k + 1)) {
        // A key's own numbers, bit for bit.
        const std::size_t c = n == 1 || t == temps(k) ? k : k + 1;
        const CleAnimation& cle = cles_[c];
        r.nom = cle.nom;
        r.fenetre = cle.fenetre;
        r.angles = cle.angles;
        for (std::size_t p = 0; p < pistes_.size(); ++p) {
            const Transfo3D x = espace(p, c);
            const int i = pistes_[p][c];
            if (cle.espace())
                r.transfos3D.push_back(i >= 0 ? cle.transfos3D[static_cast<std::size_t>(i)] : x);
            else
                r.transfos.push_back(i >= 0 ? cle.transfos[static_cast<std::size_t>(i)] : Transfo{x.plan()});
        }
        return r;
    }

    const CleAnimation& a = cles_[k];
    const CleAnimation& b = cles_[k + 1];
    r.nom = a.nom;
    const double u = assouplir(a.assouplissement, (t - temps(k)) / (temps(k + 1) - temps(k)));
    // The neighbours of the segment: past an end, round the loop (its
    // angles one turn of the loop on), or the end itself.
    const bool avantDispo = k > 0 || boucle_;
    const bool apresDispo = k + 2 < n || boucle_;
    const std::size_t k0 = k > 0 ? k - 1 : boucle_ ? n - 2 : k;
    const std::size_t k3 = k + 2 < n ? k + 2 : boucle_ ? 1 : k + 1;
    const Temps tt{avantDispo ? (k > 0 ? temps(k0) : temps(k0) - periode) : temps(k), temps(k),
                   temps(k + 1), apresDispo ? (k + 2 < n ? temps(k3) : temps(k3) + periode) : temps(k + 1)};
    // Values of the four keys, those round the loop shifted by the loop's
    // own winding (angles) so that the curve stays continuous.
    auto courbe = [&](auto valeur, bool angle) {
        double p0 = valeur(k0), p3 = valeur(k3);
        if (angle && k == 0 && boucle_) p0 -= valeur(n - 1) - valeur(0);
        if (angle && k + 2 >= n && boucle_) p3 += valeur(n - 1) - valeur(0);
        return catmullRom(Voisins{p0, valeur(k), valeur(k + 1), p3}, tt, u);
    };

    if (!a.espace()) {
        for (std::size_t p = 0; p < pistes_.size(); ++p) {
            auto champ = [&](double Polaire::* c) { return [this, p, c](std::size_t cle) { return polaires_[p][cle].*c; }; };
            const double l1 = courbe(champ(&Polaire::l1), false), a1 = courbe(champ(&Polaire::a1), true);
            const double l2 = courbe(champ(&Polaire::l2), false), a2 = courbe(champ(&Polaire::a2), true);
            const double r1 = depuisLog(l1), r2 = depuisLog(l2);
            Transfo x;
            x.a = r1 * std::cos(a1);
            x.c = r1 * std::sin(a1);
            x.b = r2 * std::cos(a2);
            x.d = r2 * std::sin(a2);
            x.e = courbe(champ(&Polaire::e), false);
            x.f = courbe(champ(&Polaire::f), false);
            x.p = std::max(0.0, courbe(champ(&Polaire::p), false));
            r.transfos.push_back(x);
        }
    } else {
        for (std::size_t p = 0; p < pistes_.size(); ++p) {
            const Transfo3D xa = espace(p, k), xb = espace(p, k + 1);
            Transfo3D x;
            // Each column turned from a's way to b's; those that reverse
            // turn about the normal of the first two that do, together.
            Vecteur axes[3], da[3];
            double angles[3];
            bool inverse[3];
            for (int j = 0; j < 3; ++j) {
                da[j] = unitaire(colonne(xa, j));
                const Vecteur db = unitaire(colonne(xb, j));
                const Vecteur v = vectoriel(da[j], db);
                angles[j] = std::atan2(norme(v), scalaire(da[j], db));
                axes[j] = unitaire(v);
                inverse[j] = norme(v) < 1e-9 && scalaire(da[j], db) < 0;
            }
            Vecteur commun{0, 0, 0};
            for (int j = 0; j < 3 && norme(commun) == 0; ++j)
                for (int i = j + 1; i < 3 && norme(commun) == 0; ++i)
                    if (inverse[i] && inverse[j]) commun = unitaire(vectoriel(da[j], da[i]));
            for (int j = 0; j < 3 && norme(commun) == 0; ++j)
                if (!inverse[j] && angles[j] > 1e-9) commun = axes[j];
            for (int j = 0; j < 3; ++j) {
                if (!inverse[j]) continue;
                // Any axis across the column, the shared one when it is.
                Vecteur axe = unitaire(vectoriel(da[j], commun));
                axe = norme(axe) > 0 ? unitaire(vectoriel(axe, da[j])) : Vecteur{0, 0, 0};
                if (norme(axe) == 0) axe = unitaire(vectoriel(da[j], Vecteur{0, 0, 1}));
                if (norme(axe) == 0) axe = unitaire(vectoriel(da[j], Vecteur{1, 0, 0}));
                axes[j] = axe;
                angles[j] = PI;
            }
            for (int j = 0; j < 3; ++j) {
                const double l = depuisLog(courbe(
                    [&](std::size_t c) { return versLog(norme(colonne(espace(p, c), j))); }, false));
                const Vecteur d = norme(axes[j]) > 0 ? tourner(da[j], axes[j], angles[j] * u) : da[j];
                Vecteur v = fois(norme(d) > 0 ? d : unitaire(colonne(xb, j)), l);
                x.m[j] = v.x, x.m[3 + j] = v.y, x.m[6 + j] = v.z;
            }
            for (int i = 0; i < 3; ++i)
                x.t[i] = courbe([&](std::size_t c) { return espace(p, c).t[i]; }, false);
            x.p = std::max(0.0, courbe([&](std::size_t c) { return espace(p, c).p; }, false));
            r.transfos3D.push_back(x);
        }
    }

    // The view: spans by their logs, the centre about the point that stays put.
    auto logL = [&](std::size_t c) { return std::log(cles_[c].fenetre.xmax - cles_[c].fenetre.xmin); };
    auto logH = [&](std::size_t c) { return std::log(cles_[c].fenetre.ymax - cles_[c].fenetre.ymin); };
    const double l = std::exp(courbe(logL, false)), h = std::exp(courbe(logH, false));
    const double la = a.fenetre.xmax - a.fenetre.xmin, lb = b.fenetre.xmax - b.fenetre.xmin;
    const double lambda = std::abs(std::log(lb / la)) > 1e-12 ? (l - la) / (lb - la) : u;
    const double cxa = (a.fenetre.xmin + a.fenetre.xmax) / 2, cya = (a.fenetre.ymin + a.fenetre.ymax) / 2;
    const double cxb = (b.fenetre.xmin + b.fenetre.xmax) / 2, cyb = (b.fenetre.ymin + b.fenetre.ymax) / 2;
    const double cx = cxa + lambda * (cxb - cxa), cy = cya + lambda * (cyb - cya);
    r.fenetre = Fenetre{cx - l / 2, cx + l / 2, cy - h / 2, cy + h / 2};
    for (std::size_t i = 0; i < 3; ++i) r.angles[i] = courbe([&](std::size_t c) { return angles_[c][i]; }, true);
    return r;
}
