/*
 * Builds variations of a set of plane maps: muter draws candidates from a seeded generator,
 * candidat makes each one by a single kind of change and rounds it as a file's numbers, and the
 * first whose measures pass is kept. The base's frame, through echelleDe, gives the centre and
 * half-size that scale the translations and serve as the pivot of turns and rescalings.
 * raisonSansMutation screens the base first, so candidates start from finite, contracting maps, 1
 * to TRANSFOS_MAX_MUTATION of them.
 */
#include "exploration/Mutations.h"

#include <algorithm>
#include <cmath>

#include "analyse/Cadrage.h"
#include "analyse/Contraction.h"
#include "exploration/GenerateurGraine.h"
#include "exploration/OutilsCartes.h"
#include "model/TexteExact.h"

namespace {

// Candidates tried for one variation before giving up.
constexpr int ESSAIS = 24;
// A nudge of strength 1 moves a coefficient by this much of the
// attractor's scale (the linear part by this much, unscaled).
constexpr double AMPLEUR = 0.25;
// A nudged or rescaled map's linear part is pulled back to this factor, below 1.
constexpr double CONTRACTION_MAX = 0.95;

struct Echelle {
    PointPlan centre;
    double taille = 1.0;
};

// With no frame: a default centre and size 1. Otherwise half the larger side: a window 4 wide and
// 2 high gives 2.
Echelle echelleDe(const std::optional<Fenetre>& cadre) {
    if (!cadre) return {};
    const Fenetre& f = *cadre;
    return {PointPlan((f.xmin + f.xmax) / 2, (f.ymin + f.ymax) / 2), std::max(f.xmax - f.xmin, f.ymax - f.ymin) / 2};
}

// x -> L(x - q) + q' composed after t, about the image q of the centre:
// t's piece changes in place.
Transfo autourDe(const Transfo& t, double a, double b, double c, double d, const PointPlan& centre) {
    // q is where the centre lands under t; the linear part becomes L times t's, then the
    // translation is corrected so the centre lands on q again: the piece turns or scales in place
    // rather than about the origin.
    const PointPlan q = t.image(centre);
    Transfo r = t;
    r.a = a * t.a + b * t.c;
    r.b = a * t.b + b * t.d;
    r.c = c * t.a + d * t.c;
    r.d = c * t.b + d * t.d;
    const PointPlan q2 = r.image(centre);
    r.e += q.x - q2.x;
    r.f += q.y - q2.y;
    return r;
}

// A map's linear part made to contract by CONTRACTION_MAX at most.
void borner(Transfo& t) {
    const double s = facteurContraction(t);
    // An infinite factor is left as it is: scaling by CONTRACTION_MAX / s would then zero the
    // linear part.
    if (s > CONTRACTION_MAX && std::isfinite(s)) {
        t.a *= CONTRACTION_MAX / s, t.b *= CONTRACTION_MAX / s;
        t.c *= CONTRACTION_MAX / s, t.d *= CONTRACTION_MAX / s;
    }
}

std::vector<Transfo> candidat(const std::vector<Transfo>& base, GenreMutation genre, double force,
                              const Echelle& echelle, GenerateurGraine& g) {
    std::vector<Transfo> t = base;
    const int n = static_cast<int>(t.size());
    const double amp = AMPLEUR * force;
    switch (genre) {
        case GenreMutation::Decalage:
            for (Transfo& x : t) {
                x.a += amp * g.entre(-1, 1), x.b += amp * g.entre(-1, 1);
                x.c += amp * g.entre(-1, 1), x.d += amp * g.entre(-1, 1);
                x.e += amp * echelle.taille * g.entre(-1, 1), x.f += amp * echelle.taille * g.entre(-1, 1);
                borner(x);
            }
            break;
        case GenreMutation::Rotation: {
            // Up to a quarter turn at full strength, either way.
            const double tg = force * g.entre(-1, 1), r = std::sqrt(1 + tg * tg);
            // tg is the angle's tangent, c and s its cosine and sine without trigonometric
            // functions; tg = 1 at force 1 gives 45 degrees. A |tg| below 0.05 is raised to 0.05
            // in s, so the turn never vanishes.
            const double c = 1 / r, s = (std::fabs(tg) < 0.05 ? (tg < 0 ? -0.05 : 0.05) : tg) / r;
            Transfo& x = t[static_cast<std::size_t>(g.entier(n))];
            x = autourDe(x, c, -s, s, c, echelle.centre);
            break;
        }
        case GenreMutation::Echelle: {
            // k = 1 ± force * 0.5 * [0.2, 1): at force 1, between 0.5 and 0.9 or between 1.1 and
            // 1.5.
            const double k = 1 + force * 0.5 * (g.uniforme() < 0.5 ? -g.entre(0.2, 1) : g.entre(0.2, 1));
            Transfo& x = t[static_cast<std::size_t>(g.entier(n))];
            x = autourDe(x, k, 0, 0, k, echelle.centre);
            borner(x);
            break;
        }
        case GenreMutation::Ajout: {
            // A copy of a random map shrunk by 0.5 to 0.85 about its piece, moved taille * [0.2,
            // 0.2 + force) in a random direction. Its weight is 1 / (n + 1) and the others scale
            // by n / (n + 1), keeping the total: n = 3 gives 0.25 and 0.75 times each old weight.
            Transfo x = t[static_cast<std::size_t>(g.entier(n))];
            const double k = g.entre(0.5, 0.85);
            x = autourDe(x, k, 0, 0, k, echelle.centre);
            const PointPlan u = directionAuHasard(g);
            const double d = echelle.taille * g.entre(0.2, 0.2 + force);
            x.e += d * u.x, x.f += d * u.y;
            x.p = 1.0 / (n + 1);
            for (Transfo& y : t) y.p *= static_cast<double>(n) / (n + 1);
            t.push_back(x);
            break;
        }
        case GenreMutation::Retrait:
            // muter only reaches here with n > 2, so two maps at least remain.
            t.erase(t.begin() + g.entier(n));
            break;
        case GenreMutation::Poids:
            // The floor 0.01 lets a zero weight move as well.
            for (Transfo& x : t) x.p = std::max(x.p, 0.01) * (1 + force * g.entre(-0.8, 0.8));
            break;
    }
    // Rounded before the comparison in muter, which thus sees the maps as a file would hold them.
    for (Transfo& x : t) arrondirCarte(x);
    arrondirPoids(t);
    return t;
}

}  // namespace

const char* nomGenreMutation(GenreMutation g) {
    switch (g) {
        case GenreMutation::Decalage: return "transformations décalées";
        case GenreMutation::Rotation: return "une transformation tournée";
        case GenreMutation::Echelle: return "une transformation agrandie ou réduite";
        case GenreMutation::Ajout: return "une transformation ajoutée";
        case GenreMutation::Retrait: return "une transformation retirée";
        case GenreMutation::Poids: return "poids modifiés";
    }
    return "";
}

std::string raisonSansMutation(const std::vector<Transfo>& transfos, bool espace, const std::string& nom) {
    const std::string qui = "« " + nom + " »";
    if (espace) return qui + " est une fractale de l'espace : les mutations sont réservées aux fractales planes";
    if (transfos.empty()) return qui + " n'a aucune transformation";
    if (static_cast<int>(transfos.size()) > TRANSFOS_MAX_MUTATION)
        return qui + " a " + std::to_string(transfos.size()) + " transformations : les mutations en prennent au plus " +
               std::to_string(TRANSFOS_MAX_MUTATION);
    const double f = facteurMax(transfos);
    bool finies = true;
    for (const Transfo& t : transfos)
        for (double v : {t.a, t.b, t.c, t.d, t.e, t.f}) finies = finies && std::isfinite(v);
    if (!finies || !(f < 1.0))
        return qui + " : ses transformations ne se contractent pas (facteur " +
               (std::isfinite(f) ? texteExact(f) : std::string("infini")) + ") ; aucune variation possible";
    return {};
}

std::optional<Variation> muter(const std::vector<Transfo>& base, GenreMutation genre, double force,
                               std::uint64_t graine, const std::function<bool()>& abandon) {
    // The name is empty: only whether a reason exists matters here.
    if (!raisonSansMutation(base, false, "").empty()) return std::nullopt;
    // A NaN or infinite force becomes 0.5, then every force is held to [0.02, 1].
    force = std::clamp(std::isfinite(force) ? force : 0.5, 0.02, 1.0);
    const Echelle echelle = echelleDe(cadrer(base));
    GenerateurGraine g(graine);
    const int n = static_cast<int>(base.size());
    for (int essai = 0; essai < ESSAIS; ++essai) {
        if (abandon && abandon()) return std::nullopt;
        // A kind that cannot apply, or fails too often, gives way to the next.
        GenreMutation gi = static_cast<GenreMutation>((static_cast<int>(genre) + essai / 8) % NB_GENRES_MUTATION);
        // One map: only adding can change it. Removing is refused at two maps or fewer, adding at
        // the map limit.
        if (n == 1 && gi != GenreMutation::Ajout) gi = GenreMutation::Ajout;
        if (gi == GenreMutation::Retrait && n <= 2) gi = GenreMutation::Decalage;
        if (gi == GenreMutation::Ajout && n >= TRANSFOS_MAX_MUTATION) gi = GenreMutation::Decalage;
        std::vector<Transfo> t = candidat(base, gi, force, echelle, g);
        // Rounding can undo a small change; an identical candidate is skipped unmeasured.
        if (memesBits(t, base)) continue;
        // true: stops at the first bound missed, cheap for the many candidates rejected.
        Mesures m = mesurer(t, true);
        if (m.digne()) return Variation{std::move(t), gi, std::move(m)};
    }
    return std::nullopt;
}
