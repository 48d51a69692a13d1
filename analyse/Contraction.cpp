#include "analyse/Contraction.h"

#include <cmath>
#include <limits>

// With E = (a + d)/2, F = (a - d)/2, G = (c + b)/2, H = (c - b)/2 the
// linear part is a rotation-scaling of ratio Q = |(E, H)| plus a
// reflection-scaling of ratio R = |(F, G)|; its singular values are Q + R
// and |Q - R|. No square of a coefficient is formed, so nothing overflows
// before the result itself does, and a similarity has R (or Q) exactly 0.
namespace {
struct Parties {
    double q, r;
};
Parties parties(const Transfo& t) noexcept {
    const double e = 0.5 * t.a + 0.5 * t.d, f = 0.5 * t.a - 0.5 * t.d;
    const double g = 0.5 * t.c + 0.5 * t.b, h = 0.5 * t.c - 0.5 * t.b;
    return {std::hypot(e, h), std::hypot(f, g)};
}
}  // namespace

ValeursSingulieres valeursSingulieres(const Transfo& t) noexcept {
    const Parties p = parties(t);
    return {p.q + p.r, std::fabs(p.q - p.r)};
}

double facteurContraction(const Transfo& t) noexcept { return valeursSingulieres(t).grande; }

double determinant(const Transfo& t) noexcept { return t.a * t.d - t.b * t.c; }

double facteurMax(const std::vector<Transfo>& transfos) noexcept {
    double s = 0.0;
    for (const Transfo& t : transfos) {
        const double r = facteurContraction(t);
        if (std::isnan(r)) return std::numeric_limits<double>::infinity();
        if (r > s) s = r;
    }
    return s;
}

bool estSimilitude(const Transfo& t, double toleranceRelative) noexcept {
    const Parties p = parties(t);
    if (!std::isfinite(p.q) || !std::isfinite(p.r)) return false;
    return std::fmin(p.q, p.r) <= toleranceRelative * std::fmax(p.q, p.r);
}
