#include "analyse/BorneAttracteur.h"

// Sections: maps that count, compositions, the invariant disc, the support
// function in 64 directions, space.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "analyse/Contraction.h"

namespace {

// --- maps that count ---------------------------------------------------------------

template <class T>
std::vector<T> tireesParLeJeu(const std::vector<T>& ts) {
    std::vector<T> r;
    for (const T& t : ts)
        if (t.p > 0) r.push_back(t);
    return r.empty() ? ts : r;
}

// --- compositions ----------------------------------------------------------------------

// Every composition of k maps has the same attractor as the maps: A is the
// union of the images of A by the words of length k. A set where a single
// map stretches some length (a strong shear) may contract after a few.
constexpr std::size_t COMPOSITIONS_MAX = 4096;
constexpr int LONGUEUR_MAX = 12;

Transfo composer(const Transfo& f, const Transfo& g) {  // f after g
    return Transfo{f.a * g.a + f.b * g.c, f.a * g.b + f.b * g.d, f.c * g.a + f.d * g.c,
                   f.c * g.b + f.d * g.d, f.a * g.e + f.b * g.f + f.e,
                   f.c * g.e + f.d * g.f + f.f, 0.0};
}

Transfo3D composer(const Transfo3D& f, const Transfo3D& g) {
    Transfo3D r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            r.m[3 * i + j] = f.m[3 * i] * g.m[j] + f.m[3 * i + 1] * g.m[3 + j] + f.m[3 * i + 2] * g.m[6 + j];
        r.t[i] = f.m[3 * i] * g.t[0] + f.m[3 * i + 1] * g.t[1] + f.m[3 * i + 2] * g.t[2] + f.t[i];
    }
    return r;
}

// The shortest words whose every map contracts all lengths, with their
// factors; empty when none is short enough to enumerate.
template <class T>
std::vector<T> motsContractants(const std::vector<T>& ts, std::vector<double>& facteurs) {
    std::vector<T> mots = ts;
    for (int k = 1; k <= LONGUEUR_MAX; ++k) {
        facteurs.clear();
        bool tous = true;
        for (const T& m : mots) {
            const double s = facteurContraction(m);
            if (!(s < 1)) {
                tous = false;
                break;
            }
            facteurs.push_back(s);
        }
        if (tous) return mots;
        if (mots.size() * ts.size() > COMPOSITIONS_MAX) break;
        std::vector<T> suivants;
        suivants.reserve(mots.size() * ts.size());
        for (const T& m : mots)
            for (const T& t : ts) suivants.push_back(composer(m, t));
        mots = std::move(suivants);
    }
    return {};
}

bool finies(const Transfo& t) {
    for (double v : {t.a, t.b, t.c, t.d, t.e, t.f, t.p})
        if (!std::isfinite(v)) return false;
    return true;
}
bool finies(const Transfo3D& t) {
    for (int i = 0; i < NB_COEFFICIENTS_3D; ++i)
        if (!std::isfinite(coefficient(t, i))) return false;
    return true;
}

// Rounding in the factors could make a disc a hair too small.
constexpr double JEU = 1e-9;

// --- the invariant disc -------------------------------------------------------------------

struct Disque {
    double cx, cy, r;
};

// Centre c: the mean of the words' fixed points; radius: the largest
// |w(c) - c| / (1 - s_w). Any point x of the disc then has
// |w(x) - c| <= s_w |x - c| + |w(c) - c| <= r: the disc holds its images,
// hence the attractor.
std::optional<Disque> disqueInvariant(const std::vector<Transfo>& mots, const std::vector<double>& s) {
    double cx = 0, cy = 0;
    int n = 0;
    for (const Transfo& w : mots) {
        const double a = 1 - w.a, b = -w.b, c = -w.c, d = 1 - w.d;
        const double det = a * d - b * c;
        if (!(std::abs(det) > 1e-300)) continue;
        const double x = (d * w.e - b * w.f) / det, y = (a * w.f - c * w.e) / det;
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        cx += x;
        cy += y;
        ++n;
    }
    if (n > 0) {
        cx /= n;
        cy /= n;
    }
    double r = 0;
    for (std::size_t i = 0; i < mots.size(); ++i) {
        const PointPlan q = mots[i].image(PointPlan(cx, cy));
        r = std::max(r, std::hypot(q.x - cx, q.y - cy) / (1 - std::min(1.0, s[i] * (1 + JEU))));
    }
    if (!std::isfinite(r) || !std::isfinite(cx) || !std::isfinite(cy)) return std::nullopt;
    return Disque{cx, cy, r * (1 + JEU)};
}

// --- the support function in 64 directions --------------------------------------------------

constexpr int DIRECTIONS = 64;  // a multiple of 4: the axes are among them
// Work spent tightening the bound, in (map, direction) steps: some
// milliseconds at most, the bound being true at every step.
constexpr double TRAVAIL_MAX = 5e6;

struct Direction {
    double x, y;
};

Direction direction(int j) {
    switch (j) {  // the axes exactly
    case 0: return {1, 0};
    case DIRECTIONS / 4: return {0, 1};
    case DIRECTIONS / 2: return {-1, 0};
    case 3 * DIRECTIONS / 4: return {0, -1};
    default: {
        const double theta = 2 * M_PI * j / DIRECTIONS;
        return {std::cos(theta), std::sin(theta)};
    }
    }
}

// How direction j seen through a map reads: h(A ∘ w)(u_j) =
// <u_j, t> + h(L^T u_j) <= <u_j, t> + alpha h(u_a) + beta h(u_a+1).
struct Terme {
    double constante, alpha, beta;
    int a;
};

}  // namespace

std::optional<BoiteAttracteur> boiteProuvee(const std::vector<Transfo>& transfos) {
    if (transfos.empty()) return std::nullopt;
    for (const Transfo& t : transfos)
        if (!finies(t)) return std::nullopt;
    std::vector<double> s;
    const std::vector<Transfo> mots = motsContractants(tireesParLeJeu(transfos), s);
    if (mots.empty()) return std::nullopt;
    const std::optional<Disque> d = disqueInvariant(mots, s);
    if (!d) return std::nullopt;

    Direction u[DIRECTIONS];
    for (int j = 0; j < DIRECTIONS; ++j) u[j] = direction(j);
    const double pas = 2 * M_PI / DIRECTIONS;
    const double sinPas = std::sin(pas);
    std::vector<Terme> termes(mots.size() * DIRECTIONS);
    for (std::size_t i = 0; i < mots.size(); ++i) {
        const Transfo& w = mots[i];
        for (int j = 0; j < DIRECTIONS; ++j) {
            // v = L^T u_j, between u_a and u_a+1.
            const double vx = w.a * u[j].x + w.c * u[j].y, vy = w.b * u[j].x + w.d * u[j].y;
            Terme& t = termes[i * DIRECTIONS + static_cast<std::size_t>(j)];
            t.constante = u[j].x * w.e + u[j].y * w.f;
            double theta = std::atan2(vy, vx);
            if (theta < 0) theta += 2 * M_PI;
            t.a = std::clamp(static_cast<int>(theta / pas), 0, DIRECTIONS - 1);
            const Direction& ua = u[t.a];
            const Direction& ub = u[(t.a + 1) % DIRECTIONS];
            t.alpha = std::max(0.0, (vx * ub.y - vy * ub.x) / sinPas);
            t.beta = std::max(0.0, (ua.x * vy - ua.y * vx) / sinPas);
        }
    }

    double h[DIRECTIONS];
    for (int j = 0; j < DIRECTIONS; ++j) h[j] = u[j].x * d->cx + u[j].y * d->cy + d->r;
    const double echelle = std::max({d->r, std::abs(d->cx), std::abs(d->cy), 1e-300});
    const int tours = static_cast<int>(std::max(1.0, TRAVAIL_MAX / (mots.size() * DIRECTIONS)));
    for (int tour = 0; tour < tours; ++tour) {
        double changement = 0;
        for (int j = 0; j < DIRECTIONS; ++j) {
            double borne = -INFINITY;
            for (std::size_t i = 0; i < mots.size(); ++i) {
                const Terme& t = termes[i * DIRECTIONS + static_cast<std::size_t>(j)];
                borne = std::max(borne, t.constante + t.alpha * h[t.a] + t.beta * h[(t.a + 1) % DIRECTIONS]);
            }
            // Each new bound is true given the others: keep the least.
            if (borne < h[j]) {
                changement = std::max(changement, h[j] - borne);
                h[j] = borne;
            }
        }
        if (changement <= 1e-13 * echelle) break;
    }
    // Rounding in the steps: a few ulps of the scale, outward.
    const double eps = 1e-12 * echelle;
    const BoiteAttracteur b{-h[DIRECTIONS / 2] - eps, h[0] + eps, -h[3 * DIRECTIONS / 4] - eps,
                            h[DIRECTIONS / 4] + eps};
    if (!(b.xmin <= b.xmax && b.ymin <= b.ymax) || !std::isfinite(b.xmin) || !std::isfinite(b.xmax) ||
        !std::isfinite(b.ymin) || !std::isfinite(b.ymax))
        return std::nullopt;
    return b;
}

// --- space ------------------------------------------------------------------------------------

std::optional<BouleAttracteur> bouleAttracteur(const std::vector<Transfo3D>& transfos) {
    if (transfos.empty()) return std::nullopt;
    for (const Transfo3D& t : transfos)
        if (!finies(t)) return std::nullopt;
    std::vector<double> s;
    const std::vector<Transfo3D> mots = motsContractants(tireesParLeJeu(transfos), s);
    if (mots.empty()) return std::nullopt;
    // The centre: the mean of the fixed points, (I - M) x = t by Cramer.
    Point3D c;
    int n = 0;
    for (const Transfo3D& w : mots) {
        Transfo3D a = w;
        for (int i = 0; i < 9; ++i) a.m[i] = (i % 4 == 0 ? 1.0 : 0.0) - w.m[i];
        const double det = a.determinant();
        if (!(std::abs(det) > 1e-300)) continue;
        double x[3];
        for (int k = 0; k < 3; ++k) {
            Transfo3D b = a;
            for (int i = 0; i < 3; ++i) b.m[3 * i + k] = w.t[i];
            x[k] = b.determinant() / det;
        }
        if (!std::isfinite(x[0]) || !std::isfinite(x[1]) || !std::isfinite(x[2])) continue;
        c.x += x[0];
        c.y += x[1];
        c.z += x[2];
        ++n;
    }
    if (n > 0) c = Point3D{c.x / n, c.y / n, c.z / n};
    double r = 0;
    for (std::size_t i = 0; i < mots.size(); ++i) {
        const Point3D q = mots[i].image(c);
        const double l = std::sqrt((q.x - c.x) * (q.x - c.x) + (q.y - c.y) * (q.y - c.y) + (q.z - c.z) * (q.z - c.z));
        r = std::max(r, l / (1 - std::min(1.0, s[i] * (1 + JEU))));
    }
    if (!std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z))
        return std::nullopt;
    return BouleAttracteur{c, r * (1 + JEU)};
}
