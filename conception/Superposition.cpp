/*
 * Records overlay drawings as a list of pixels instead of writing them into the surface. Each
 * shape is clipped and broken into single pixels. poser drops those outside the surface and makes
 * the rest opaque. copier later writes the list in order onto a copy of the image, so later pixels
 * cover earlier ones. Segments are cut with Liang-Barsky and then traced with Bresenham's integer
 * steps.
 */
#include "conception/Superposition.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Liang-Barsky: the part of a-b inside [xmin, xmax] x [ymin, ymax]; false
// when there is none.
bool couper(PointPlan& a, PointPlan& b, double xmin, double xmax, double ymin, double ymax) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0.0, t1 = 1.0;
    // For each side of the box, p is the segment's direction against that side and q is the
    // start's distance inside it. p = 0 means the segment is parallel to that side, and a negative
    // q then puts it wholly outside.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - xmin, xmax - a.x, a.y - ymin, ymax - a.y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        // Entering sides raise t0 and leaving sides lower t1; once they cross, nothing is left
        // inside.
        if (p[k] < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
    }
    // The new start is kept in a local because b must be computed from the unmodified a.
    const PointPlan debut(a.x + t0 * dx, a.y + t0 * dy);
    b = PointPlan(a.x + t1 * dx, a.y + t1 * dy);
    a = debut;
    return true;
}

}  // namespace

void Superposition::poser(const Ecran& ecran, long x, long y, std::uint32_t couleur) {
    if (x < 0 || y < 0 || x >= ecran.largeur || y >= ecran.hauteur) return;
    // Setting the top byte makes every recorded pixel opaque whatever colour was passed in.
    pixels_.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), couleur | 0xFF000000u});
}

void Superposition::segment(const Ecran& ecran, PointPlan a, PointPlan b, std::uint32_t couleur) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    if (ecran.largeur <= 0 || ecran.hauteur <= 0) return;
    // A pixel's margin around the surface keeps the truncation's rule at
    // the edges; every end then fits a long.
    const double xmax = ecran.largeur + 1.0, ymax = ecran.hauteur + 1.0;
    if (!couper(a, b, -1.0, xmax, -1.0, ymax)) return;
    // Rounding of a very long segment may leave its cut ends a little out.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    // After this clamp every end lies within one pixel of the surface, so the casts to long below
    // cannot overflow.
    a = PointPlan(std::clamp(a.x, -1.0, xmax), std::clamp(a.y, -1.0, ymax));
    b = PointPlan(std::clamp(b.x, -1.0, xmax), std::clamp(b.y, -1.0, ymax));
    long x = static_cast<long>(a.x), y = static_cast<long>(a.y);
    const long x2 = static_cast<long>(b.x), y2 = static_cast<long>(b.y);
    // This is Bresenham's line with dy stored negative and err = dx + dy. From (0,0) to (3,1) it
    // sets (0,0), (1,0), (2,1), (3,1).
    const long dx = std::labs(x2 - x), dy = -std::labs(y2 - y);
    const long sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
    long err = dx + dy;
    for (;;) {
        poser(ecran, x, y, couleur);
        if (x == x2 && y == y2) break;
        const long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Superposition::polygone(const Ecran& ecran, const PointPlan* s, int n, std::uint32_t couleur, int epaisseur) {
    for (int k = 0; k < n; ++k) {
        const PointPlan& a = s[k];
        // The modulo joins the last point back to the first; with n = 0 nothing is drawn.
        const PointPlan& b = s[(k + 1) % n];
        segment(ecran, a, b, couleur);
        // The further pixels across the side: beside a steep one, under a flat one.
        const bool raide = std::fabs(b.y - a.y) > std::fabs(b.x - a.x);
        // The thickness is capped at 64 extra passes, so a large value cannot multiply the work
        // without bound.
        for (int e = 1; e < epaisseur && e < 64; ++e) {
            if (raide)
                segment(ecran, PointPlan(a.x + e, a.y), PointPlan(b.x + e, b.y), couleur);
            else
                segment(ecran, PointPlan(a.x, a.y + e), PointPlan(b.x, b.y + e), couleur);
        }
    }
}

void Superposition::carre(const Ecran& ecran, PointPlan centre, int demiCote, std::uint32_t couleur) {
    // The comparison also rejects NaN, and the bound keeps the conversion to long and the loop
    // range finite.
    if (!(std::fabs(centre.x) < 1e9 && std::fabs(centre.y) < 1e9)) return;
    const long cx = static_cast<long>(centre.x), cy = static_cast<long>(centre.y);
    for (long y = cy - demiCote; y <= cy + demiCote; ++y)
        for (long x = cx - demiCote; x <= cx + demiCote; ++x) poser(ecran, x, y, couleur);
}

void Superposition::image(const Ecran& ecran, int x, int y, int largeur, int hauteur, const std::uint32_t* pixels) {
    for (int j = 0; j < hauteur; ++j)
        for (int i = 0; i < largeur; ++i)
            poser(ecran, static_cast<long>(x) + i, static_cast<long>(y) + j,
                  pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(largeur) + static_cast<std::size_t>(i)]);
}

void Superposition::copier(std::uint32_t* pixels, std::ptrdiff_t pas, int largeur, int hauteur) const {
    for (const Pixel& p : pixels_)
        if (p.x < largeur && p.y < hauteur) pixels[p.y * pas + p.x] = p.couleur;
}
