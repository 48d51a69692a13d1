/*
 * Geometry for editing affine maps as parallelograms on screen. coinsImage turns a map and a
 * reference rectangle into four corners. choisir and coinProche test those corners against a
 * pointer position. Gestures rebuild the coefficients: deplacee and tourneeEtMiseAEchelle change
 * them directly, while avecCoinDeplace takes fresh corners and refits them through
 * ajusteeSurCoins. The snapping helpers round values, and surGrille passes its result through
 * decimalCourt. The functions share no state and need no particular order of calls.
 */
#include "conception/GeometrieConception.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace Conception {

namespace {

bool fini(const PointPlan& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

double cross(PointPlan u, PointPlan v) { return u.x * v.y - u.y * v.x; }

PointPlan moins(PointPlan u, PointPlan v) { return PointPlan(u.x - v.x, u.y - v.y); }

// Distance from p to the segment [a, b].
double distanceSegment(PointPlan p, PointPlan a, PointPlan b) {
    const PointPlan ab = moins(b, a), ap = moins(p, a);
    const double l2 = ab.x * ab.x + ab.y * ab.y;
    // s is where p projects onto the line, clamped to [0, 1] so the nearest point stays on the
    // segment; a zero-length segment measures to a. Example: a=(0,0), b=(2,0), p=(3,1) gives
    // s=1.5, clamped to 1, so the distance is 1.
    double s = l2 > 0 ? (ap.x * ab.x + ap.y * ab.y) / l2 : 0.0;
    s = std::clamp(s, 0.0, 1.0);
    return std::hypot(ap.x - s * ab.x, ap.y - s * ab.y);
}

// Sine and cosine, exact at multiples of a quarter turn (the snapped 90 and
// 180 degrees must not leave 1e-17 in a zero coefficient).
void sinCos(double angle, double& s, double& c) {
    const double quarts = angle / (std::numbers::pi / 2);
    const double k = std::round(quarts);
    // The 1e9 bound keeps the cast to long in range. Masking with 3 also handles negative turns:
    // k=-1 gives m=3, so s=-1 and c=0, which is -90 degrees.
    if (std::fabs(quarts - k) < 1e-12 && std::fabs(k) < 1e9) {
        const long m = static_cast<long>(k) & 3;
        s = m == 1 ? 1.0 : m == 3 ? -1.0 : 0.0;
        c = m == 0 ? 1.0 : m == 2 ? -1.0 : 0.0;
        return;
    }
    s = std::sin(angle);
    c = std::cos(angle);
}

}  // namespace

Coins coinsImage(const Transfo& t, const Fenetre& r) {
    return {t.image(PointPlan(r.xmin, r.ymin)), t.image(PointPlan(r.xmax, r.ymin)),
            t.image(PointPlan(r.xmax, r.ymax)), t.image(PointPlan(r.xmin, r.ymax))};
}

Fenetre referenceDansVue(const Transfo& choisie, const Fenetre& fenetre, const Fenetre& vue, double marge) {
    // The margin is a fraction of each side and is removed at both ends.
    const double mx = marge * (vue.xmax - vue.xmin), my = marge * (vue.ymax - vue.ymin);
    const Fenetre dedans{vue.xmin + mx, vue.xmax - mx, vue.ymin + my, vue.ymax - my};
    auto tient = [&](const Fenetre& r) {
        for (const PointPlan& p : coinsImage(choisie, r))
            if (!(p.x >= dedans.xmin && p.x <= dedans.xmax && p.y >= dedans.ymin && p.y <= dedans.ymax))
                return false;
        return true;
    };
    // A window that already fits is returned unchanged, so the reference stays put while it keeps
    // fitting.
    if (!fenetre.aCadrer() && tient(fenetre)) return fenetre;
    if (vue.aCadrer() || !std::isfinite(vue.xmax - vue.xmin) || !std::isfinite(vue.ymax - vue.ymin)) return fenetre;
    // Halving each bound before adding keeps the middle finite even when the bounds are huge.
    const double cx = 0.5 * vue.xmin + 0.5 * vue.xmax, cy = 0.5 * vue.ymin + 0.5 * vue.ymax;
    const double dx = 0.5 * (vue.xmax - vue.xmin), dy = 0.5 * (vue.ymax - vue.ymin);
    // Halves: the rectangle changes only when the fit does, not at every
    // small pan or zoom.
    for (double s = 1.0; s >= 0x1p-20; s *= 0.5) {
        const Fenetre r{cx - s * dx, cx + s * dx, cy - s * dy, cy + s * dy};
        if (tient(r)) return r;
    }
    return fenetre;
}

PointPlan centreImage(const Transfo& t, const Fenetre& r) {
    return t.image(PointPlan(0.5 * r.xmin + 0.5 * r.xmax, 0.5 * r.ymin + 0.5 * r.ymax));
}

int choisir(const std::vector<Coins>& ecran, PointPlan p, double tolerance) {
    int meilleur = -1;
    double aireMin = 0.0;
    for (std::size_t i = 0; i < ecran.size(); ++i) {
        const Coins& c = ecran[i];
        // A corner that is not finite would give meaningless tests, so the whole parallelogram is
        // skipped.
        if (!std::all_of(c.begin(), c.end(), fini)) continue;
        const PointPlan u = moins(c[1], c[0]), v = moins(c[3], c[0]), q = moins(p, c[0]);
        const double det = cross(u, v);
        const double aire = std::fabs(det);
        // Inside: q = s u + t v with s and t in [0, 1].
        bool touche = false;
        // A flat parallelogram (det 0) can only be picked by the edge-distance test below.
        if (aire > 0 && std::isfinite(det)) {
            // Cramer's rule. Example: the unit square and p=(0.5, 0.25) give det=1, s=0.5 and
            // t=0.25, so p is inside.
            const double s = cross(q, v) / det, t = cross(u, q) / det;
            touche = s >= 0 && s <= 1 && t >= 0 && t <= 1;
        }
        for (int k = 0; k < 4 && !touche; ++k)
            touche = distanceSegment(p, c[static_cast<std::size_t>(k)],
                                     c[static_cast<std::size_t>((k + 1) % 4)]) <= tolerance;
        // Using <= means that on an equal area the later index wins.
        if (touche && (meilleur < 0 || aire <= aireMin)) {
            meilleur = static_cast<int>(i);
            aireMin = aire;
        }
    }
    return meilleur;
}

int coinProche(const Coins& c, PointPlan p, double tolerance) {
    int meilleur = -1;
    // Starting at the tolerance admits only corners within it; <= lets the later of two
    // equidistant corners win.
    double dMin = tolerance;
    for (int k = 0; k < 4; ++k) {
        const PointPlan& q = c[static_cast<std::size_t>(k)];
        if (!fini(q)) continue;
        const double d = std::hypot(q.x - p.x, q.y - p.y);
        if (d <= dMin) {
            meilleur = k;
            dMin = d;
        }
    }
    return meilleur;
}

Transfo deplacee(const Transfo& t, PointPlan delta) {
    Transfo r = t;
    r.e = t.e + delta.x;
    r.f = t.f + delta.y;
    return r;
}

Transfo tourneeEtMiseAEchelle(const Transfo& t, PointPlan centre, double angle, double facteur) {
    double s = 0, c = 1;
    sinCos(angle, s, c);
    // S is facteur times the rotation. The new linear part is S times t's, and the translation
    // becomes centre + S(t's offset - centre).
    const double m11 = facteur * c, m12 = -facteur * s, m21 = facteur * s, m22 = facteur * c;
    Transfo r = t;
    r.a = m11 * t.a + m12 * t.c;
    r.b = m11 * t.b + m12 * t.d;
    r.c = m21 * t.a + m22 * t.c;
    r.d = m21 * t.b + m22 * t.d;
    // x -> centre + S (t(x) - centre)
    const double ex = t.e - centre.x, fy = t.f - centre.y;
    r.e = centre.x + (m11 * ex + m12 * fy);
    r.f = centre.y + (m21 * ex + m22 * fy);
    return r;
}

Transfo ajusteeSurCoins(const Transfo& t, const Fenetre& ref, PointPlan h0, PointPlan h1, PointPlan h3) {
    const double w = ref.xmax - ref.xmin, h = ref.ymax - ref.ymin;
    if (!(w != 0 && h != 0) || !std::isfinite(w) || !std::isfinite(h)) return t;
    Transfo r = t;
    // Corner 1 minus corner 0 equals the first column times w; corner 3 minus corner 0 equals the
    // second column times h.
    r.a = (h1.x - h0.x) / w;
    r.c = (h1.y - h0.y) / w;
    r.b = (h3.x - h0.x) / h;
    r.d = (h3.y - h0.y) / h;
    // e and f are chosen so that (xmin, ymin) lands exactly on h0.
    r.e = h0.x - (r.a * ref.xmin + r.b * ref.ymin);
    r.f = h0.y - (r.c * ref.xmin + r.d * ref.ymin);
    for (double v : {r.a, r.b, r.c, r.d, r.e, r.f})
        if (!std::isfinite(v)) return t;
    return r;
}

Transfo avecCoinDeplace(const Transfo& t, const Fenetre& ref, int k, PointPlan cible) {
    const Coins c = coinsImage(t, ref);
    switch (k) {
    case 0: return ajusteeSurCoins(t, ref, cible, c[1], c[3]);
    case 1: return ajusteeSurCoins(t, ref, c[0], cible, c[3]);
    case 3: return ajusteeSurCoins(t, ref, c[0], c[1], cible);
    case 2:
        // The fourth corner is H1 + H3 - H0: with H1 and H3 kept, H0 moves.
        return ajusteeSurCoins(t, ref, PointPlan(c[1].x + c[3].x - cible.x, c[1].y + c[3].y - cible.y),
                               c[1], c[3]);
    default: return t;
    }
}

double pasGrille(double cote) {
    if (!(cote > 0) || !std::isfinite(cote)) return 0.0;
    // Example: cote=7 gives cible=0.35 and p=0.1; 5 times 0.1 is above it, so 2 times 0.1 = 0.2 is
    // returned.
    const double cible = cote / 20;
    const double p = std::pow(10.0, std::floor(std::log10(cible)));
    for (double m : {5.0, 2.0, 1.0})
        if (m * p <= cible) return m * p;
    return p;
}

double surGrille(double v, double pas) {
    if (!(pas > 0) || !std::isfinite(pas)) return v;
    // The tolerance scales with the step, so big and tiny grids are rounded alike.
    const double r = std::round(v / pas) * pas;
    // A multiple of 1, 2 or 5 times a power of ten is a short decimal; the
    // product's last bit is noise.
    return std::isfinite(r) ? decimalCourt(r, 1e-9 * pas) : v;
}

double decimalCourt(double v, double tolerance) {
    if (!std::isfinite(v) || v == 0 || !(tolerance >= 0)) return v;
    char texte[64];
    // Tries the fewest significant digits first. At 17 digits any double reads back exactly, so
    // the loop normally stops there at the latest.
    for (int chiffres = 1; chiffres <= 17; ++chiffres) {
        const auto fin = std::to_chars(texte, texte + sizeof texte, v, std::chars_format::general, chiffres);
        if (fin.ec != std::errc()) return v;
        double lu = 0;
        if (std::from_chars(texte, fin.ptr, lu).ec != std::errc()) return v;
        if (std::fabs(lu - v) <= tolerance) return lu;
    }
    return v;
}

double angleArrondi(double angle) {
    // pi/12 radians is 15 degrees.
    const double pas = std::numbers::pi / 12;
    return std::round(angle / pas) * pas;
}

double facteurArrondi(double facteur) {
    // Example: 1.03 becomes round(20.6) times 0.05 = 1.05; 0.02 rounds to 0 and is raised to 0.05.
    return std::max(0.05, std::round(facteur / 0.05) * 0.05);
}

}  // namespace Conception
