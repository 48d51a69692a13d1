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

double facteurContraction(const Transfo3D& t) noexcept {
    // The square root of the largest eigenvalue of M^T M, in closed form
    // (the trigonometric solution of a symmetric 3x3).
    const double* m = t.m;
    double s[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) s[i][j] = m[i] * m[j] + m[3 + i] * m[3 + j] + m[6 + i] * m[6 + j];
    const double p1 = s[0][1] * s[0][1] + s[0][2] * s[0][2] + s[1][2] * s[1][2];
    const double q = (s[0][0] + s[1][1] + s[2][2]) / 3;
    if (std::isnan(q) || std::isnan(p1)) return std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(q) || !std::isfinite(p1)) return std::numeric_limits<double>::infinity();
    double lambda;
    if (p1 == 0) {
        lambda = std::fmax(s[0][0], std::fmax(s[1][1], s[2][2]));
    } else {
        const double p2 = (s[0][0] - q) * (s[0][0] - q) + (s[1][1] - q) * (s[1][1] - q) +
                          (s[2][2] - q) * (s[2][2] - q) + 2 * p1;
        const double p = std::sqrt(p2 / 6);
        double b[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) b[i][j] = (s[i][j] - (i == j ? q : 0)) / p;
        const double r = (b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) -
                          b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0]) +
                          b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0])) / 2;
        const double phi = std::acos(std::fmax(-1.0, std::fmin(1.0, r))) / 3;
        lambda = q + 2 * p * std::cos(phi);
    }
    return std::sqrt(std::fmax(lambda, 0.0));
}
