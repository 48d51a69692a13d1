#include "raster/TracerCote.h"

#include <algorithm>
#include <cmath>

namespace {

// Cuts the segment a-b to the box [xmin, xmax] x [ymin, ymax] by moving an
// outside endpoint onto the edge it crosses, one edge at a time. The new
// coordinate is interpolated from the other endpoint on halved values, so
// that no difference of two finite doubles overflows. False when nothing of
// the segment is left in the box.
bool couperDansBoite(PointPlan& a, PointPlan& b, double xmin, double xmax, double ymin,
                     double ymax) {
    const auto code = [&](const PointPlan& p) {
        return (p.x < xmin ? 1 : 0) | (p.x > xmax ? 2 : 0) | (p.y < ymin ? 4 : 0) |
               (p.y > ymax ? 8 : 0);
    };
    for (int tour = 0; tour < 8; ++tour) {
        const int ca = code(a);
        const int cb = code(b);
        if ((ca | cb) == 0) return true;
        if ((ca & cb) != 0) return false;
        // Move the farther endpoint first: it is then interpolated from the
        // nearer one, which keeps the error small.
        const bool bouger_a =
            cb == 0 || (ca != 0 && std::max(std::fabs(a.x), std::fabs(a.y)) >=
                                       std::max(std::fabs(b.x), std::fabs(b.y)));
        PointPlan& p = bouger_a ? a : b;
        const PointPlan& q = bouger_a ? b : a;
        const int c = bouger_a ? ca : cb;
        if (c & 3) {
            const double bord = (c & 1) ? xmin : xmax;
            const double t = (bord * 0.5 - q.x * 0.5) / (p.x * 0.5 - q.x * 0.5);
            p.y = (q.y * 0.5 + (p.y * 0.5 - q.y * 0.5) * t) * 2.0;
            p.x = bord;
        } else {
            const double bord = (c & 4) ? ymin : ymax;
            const double t = (bord * 0.5 - q.y * 0.5) / (p.y * 0.5 - q.y * 0.5);
            p.x = (q.x * 0.5 + (p.x * 0.5 - q.x * 0.5) * t) * 2.0;
            p.y = bord;
        }
    }
    return false;
}

// A non-finite end drops the side; otherwise it is first cut, in double, to
// a box reaching 2^30 pixels beyond the surface on every side, then drawn
// by segment(x1, y1, x2, y2).
template <class Segment>
void tracerCoteLointainAvec(int largeur, int hauteur, PointPlan a, PointPlan b, Segment segment) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return;
    constexpr double marge = 1073741824.0;  // 2^30
    constexpr double intMax = 2147483647.0;
    const double xmax = std::min(static_cast<double>(largeur) + marge, intMax);
    const double ymax = std::min(static_cast<double>(hauteur) + marge, intMax);
    if (!couperDansBoite(a, b, -marge, xmax, -marge, ymax)) return;
    if (!tientDansInt(a.x) || !tientDansInt(a.y) || !tientDansInt(b.x) || !tientDansInt(b.y))
        return;  // rounding left a NaN or an overshoot: give up rather than guess
    segment(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y));
}

}  // namespace

void tracerCoteLointain(Ecran& ecran, PointPlan a, PointPlan b, std::uint32_t couleur) {
    tracerCoteLointainAvec(ecran.largeur, ecran.hauteur, a, b, [&](int x1, int y1, int x2, int y2) {
        tracerSegment(ecran, x1, y1, x2, y2, couleur);
    });
}

void tracerCoteLointainCalque(Calque& calque, PointPlan a, PointPlan b) {
    tracerCoteLointainAvec(calque.largeur, calque.hauteur, a, b, [&](int x1, int y1, int x2, int y2) {
        tracerSegmentCalque(calque, x1, y1, x2, y2);
    });
}
