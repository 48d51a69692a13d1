#pragma once

#include <cmath>

#include "model/Transfo.h"

// An affine map that cannot stop contracting: A = R(theta) diag(s1, ±s2)
// R(phi), each singular value SMIN + (SMAX - SMIN) * sigmoid(u), so any
// value of the parameters is a strict contraction. centre is where the map
// sends the point (CX, CY) of the fitting grid.
struct CarteContractante {
    static constexpr double SMIN = 0.01, SMAX = 0.95;
    double theta = 0, phi = 0, u1 = 0, u2 = 0;
    bool miroir = false;
    double cx = 0, cy = 0;

    static double valeurSinguliere(double u) { return SMIN + (SMAX - SMIN) / (1 + std::exp(-u)); }

    // The map, its weight 0.
    Transfo transfo(double CX, double CY) const {
        const double s1 = valeurSinguliere(u1), s2 = (miroir ? -1 : 1) * valeurSinguliere(u2);
        const double ct = std::cos(theta), st = std::sin(theta), cp = std::cos(phi), sp = std::sin(phi);
        // R(theta) diag(s1, s2) R(phi), R(a) = [cos -sin; sin cos].
        Transfo t;
        t.a = ct * s1 * cp - st * s2 * sp;
        t.b = -ct * s1 * sp - st * s2 * cp;
        t.c = st * s1 * cp + ct * s2 * sp;
        t.d = -st * s1 * sp + ct * s2 * cp;
        t.e = cx - (t.a * CX + t.b * CY);
        t.f = cy - (t.c * CX + t.d * CY);
        return t;
    }

    // The nearest such map to t (its singular values brought into the
    // range).
    static CarteContractante depuis(const Transfo& t, double CX, double CY) {
        const double E = (t.a + t.d) / 2, F = (t.a - t.d) / 2, G = (t.c + t.b) / 2, H = (t.c - t.b) / 2;
        const double Q = std::hypot(E, H), R = std::hypot(F, G);
        const double a1 = std::atan2(G, F), a2 = std::atan2(H, E);
        CarteContractante c;
        c.theta = (a2 + a1) / 2;
        c.phi = (a2 - a1) / 2;
        const double s2 = Q - R;
        c.miroir = s2 < 0;
        c.u1 = logit(Q + R);
        c.u2 = logit(std::fabs(s2));
        c.cx = t.a * CX + t.b * CY + t.e;
        c.cy = t.c * CX + t.d * CY + t.f;
        if (!std::isfinite(c.cx)) c.cx = CX;
        if (!std::isfinite(c.cy)) c.cy = CY;
        if (!std::isfinite(c.theta)) c.theta = 0;
        if (!std::isfinite(c.phi)) c.phi = 0;
        return c;
    }

private:
    static double logit(double s) {
        constexpr double BORD = 1e-4;
        double v = (s - SMIN) / (SMAX - SMIN);
        if (!(v > BORD)) v = BORD;  // NaN too
        if (v > 1 - BORD) v = 1 - BORD;
        return std::log(v / (1 - v));
    }
};
