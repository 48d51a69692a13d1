#include "analyse/Cadrage.h"

// Sections: the chaos game of two points, the window, lazy framing.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "analyse/BorneAttracteur.h"
#include "model/Hasard.h"
#include "model/Rapport.h"
#include "model/TexteExact.h"
#include "model/Transformations.h"

namespace {

// --- the chaos game of two points ------------------------------------------------

// The frame step's generator with a seed of its own: framing an entry must
// not move the drawing's sequence.
class Generateur {
public:
    std::int32_t tirer() noexcept { return tirage31Bits(etat_); }

private:
    std::uint64_t etat_ = 0xD1B54A32D192ED03ULL;
};

// Two points far apart follow the same random maps. The maps contract as
// the chaos game uses them (on average, and maybe only after a few
// compositions, as with a strong shear) exactly when the two meet: from
// then on either one runs over the attractor. Until they meet, there is
// nothing to frame.
constexpr int ITERATIONS_RENCONTRE_MAX = 20000;
constexpr int POINTS_CADRAGE = 50000;
// Beyond this a coordinate is no place to draw (the view's scalings would
// lose every digit).
constexpr double LIMITE = 1e15;

bool dehors(const PointPlan& p) {
    return !(std::abs(p.x) <= LIMITE && std::abs(p.y) <= LIMITE);  // NaN too
}

double ecart(const PointPlan& p, const PointPlan& q) {
    return std::max(std::abs(p.x - q.x), std::abs(p.y - q.y));
}

struct Boite {
    double xmin, xmax, ymin, ymax;
};

std::optional<Boite> boiteAttracteur(const std::vector<Transfo>& ts) {
    const Transfo* t = ts.data();
    const int nb = static_cast<int>(ts.size());
    double echelle = 1;
    for (const Transfo& m : ts)
        for (double v : {m.a, m.b, m.c, m.d, m.e, m.f, m.p}) {
            if (!std::isfinite(v)) return std::nullopt;
            echelle = std::max(echelle, std::abs(v));
        }

    Generateur g;
    int num = 0;
    PointPlan p(0, 0), q(echelle, -echelle);
    bool rencontre = false;
    for (int k = 0; k < ITERATIONS_RENCONTRE_MAX; ++k) {
        num = Transformations::choixSelonTirage(t, nb, num, g.tirer());
        p = t[num].image(p);
        q = t[num].image(q);
        if (dehors(p) || dehors(q)) return std::nullopt;
        // Met: within a billionth of the attractor's scale.
        if (ecart(p, q) <= 1e-9 * std::max({1.0, std::abs(p.x), std::abs(p.y)})) {
            rencontre = true;
            break;
        }
    }
    if (!rencontre) return std::nullopt;

    Boite b{p.x, p.x, p.y, p.y};
    for (int k = 0; k < POINTS_CADRAGE; ++k) {
        num = Transformations::choixSelonTirage(t, nb, num, g.tirer());
        p = t[num].image(p);
        if (dehors(p)) return std::nullopt;
        b.xmin = std::min(b.xmin, p.x);
        b.xmax = std::max(b.xmax, p.x);
        b.ymin = std::min(b.ymin, p.y);
        b.ymax = std::max(b.ymax, p.y);
    }
    return b;
}

}  // namespace

// --- the window ---------------------------------------------------------------------

std::optional<Fenetre> cadrer(const std::vector<Transfo>& transfos) {
    if (transfos.empty()) return std::nullopt;
    // The bound holds every point, the rarely visited ones too; the sample
    // checks it (a point outside would be rounding) and stands alone when
    // nothing could be proved (maps that contract only on average).
    std::optional<Boite> b = boiteAttracteur(transfos);
    if (const std::optional<BoiteAttracteur> borne = boiteProuvee(transfos)) {
        const Boite bb{borne->xmin, borne->xmax, borne->ymin, borne->ymax};
        if (dehors(PointPlan(bb.xmin, bb.ymin)) || dehors(PointPlan(bb.xmax, bb.ymax))) return std::nullopt;
        if (!b) b = bb;
        b = Boite{std::min(b->xmin, bb.xmin), std::max(b->xmax, bb.xmax), std::min(b->ymin, bb.ymin),
                  std::max(b->ymax, bb.ymax)};
    }
    if (!b) return std::nullopt;

    const double cx = (b->xmin + b->xmax) / 2, cy = (b->ymin + b->ymax) / 2;
    double l = b->xmax - b->xmin, h = b->ymax - b->ymin;
    // A point or a segment still gets an area, large enough for the corners
    // to differ from the centre in doubles.
    const double plancher = std::max(1e-12 * std::max(std::abs(cx), std::abs(cy)), 1e-200);
    const double taille = std::max({l, h, plancher});
    l = std::max(l, taille / 4);
    h = std::max(h, taille / 4);
    // A margin of 5 % on each side, then the 4:3 shape of the built-in
    // windows, so that a framed attractor is stretched as theirs are.
    l *= 1.1;
    h *= 1.1;
    if (l < h * 4 / 3) l = h * 4 / 3;
    else h = l * 3 / 4;
    return Fenetre{cx - l / 2, cx + l / 2, cy - h / 2, cy + h / 2};
}

// --- lazy framing ----------------------------------------------------------------------

void cadrerSiBesoin(FractalesCollection& c, int i) {
    if (i < 0 || i >= c.nbFractales || !c.fenetres[i].aCadrer()) return;
    poserCadrage(c, i, cadrer(c.ifs[i]->transfos));
}

void poserCadrage(FractalesCollection& c, int i, const std::optional<Fenetre>& f) {
    if (f) {
        c.fenetres[i] = *f;
        return;
    }
    const Fenetre& d = FENETRE_PAR_DEFAUT;
    c.fenetres[i] = d;
    signaler("« " + c.noms[i] +
                 " » : ses transformations ne se contractent pas, le jeu du chaos s'éloigne "
                 "sans fin ; aucun cadrage possible, fenêtre par défaut (" +
                 texteExact(d.xmin) + ", " + texteExact(d.xmax) + ", " + texteExact(d.ymin) + ", " +
                 texteExact(d.ymax) + ")",
             "Cadrage automatique");
}
