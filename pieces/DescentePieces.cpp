#include "pieces/DescentePieces.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analyse/Contraction.h"
#include "pieces/PoidsEffectifs.h"

namespace {

bool plusLegere(const Piece& u, const Piece& v) { return u.logPoids < v.logPoids; }

// Distance from the origin to the segment pq.
double distanceSegment(PointPlan p, PointPlan q) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? -(p.x * dx + p.y * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x + t * dx, p.y + t * dy);
}

// The ellipse f(disc(centre, rayon)) misses the rectangle: in the disc's
// own coordinates the rectangle is a parallelogram, and the disc misses it
// when the parallelogram lies farther than rayon from the centre. A long
// thin piece across the view's corner has a box that meets the view while
// the piece itself does not; deep compositions are mostly such needles.
//
//      box  +-----------+
//           |       .·´ |   +---- view
//           |   .·´     |   |
//           |·´         |   |
bool ellipseEvite(const Affine& f, const PointPlan& centre, double rayon, double x0, double x1,
                  double y0, double y1) {
    // The determinant is known to a few ulps of a*d: a piece flatter than
    // 1e-10 (a flat map's compositions, whose true determinant is 0) has
    // one made of rounding, and the box decides. Above, the disc's
    // coordinates are right to some 1e-6 of the radius.
    const double det = f.a * f.d - f.b * f.c;
    const double carre = f.a * f.a + f.b * f.b + f.c * f.c + f.d * f.d;
    if (!(std::fabs(det) > 1e-10 * carre) || !std::isnormal(det)) return false;
    const PointPlan q = f.image(centre);
    auto versDisque = [&](double x, double y) {
        const double u = x - q.x, v = y - q.y;
        return PointPlan((f.d * u - f.b * v) / det, (f.a * v - f.c * u) / det);
    };
    const PointPlan p[4] = {versDisque(x0, y0), versDisque(x1, y0), versDisque(x1, y1), versDisque(x0, y1)};
    // The centre inside the parallelogram: every side turns the same way.
    int positifs = 0, negatifs = 0;
    for (int k = 0; k < 4; ++k) {
        const PointPlan& u = p[k];
        const PointPlan& v = p[(k + 1) % 4];
        const double z = u.x * v.y - u.y * v.x;
        positifs += z > 0;
        negatifs += z < 0;
    }
    if (positifs == 0 || negatifs == 0) return false;
    double d = INFINITY;
    for (int k = 0; k < 4; ++k) d = std::fmin(d, distanceSegment(p[k], p[(k + 1) % 4]));
    return d > rayon * (1 + 1e-5);
}

}  // namespace

bool DescentePieces::commencer(const std::vector<Transfo>& transfos, const RegionVue& vue,
                               const std::vector<double>* partsDonnees) {
    cartes_.clear();
    logParts_.clear();
    indices_.clear();
    divisions_ = 0;
    gardees_.clear();
    aDiviser_.clear();
    entier_ = false;
    vue_ = vue;

    const std::vector<double> parts =
        partsDonnees && partsDonnees->size() == transfos.size() ? *partsDonnees : poidsEffectifs(transfos);
    double somme = 0.0;
    for (double q : parts) somme += q;
    if (!(somme > 0)) return false;
    std::vector<Transfo> actives;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i] > 0) {
            actives.push_back(transfos[i]);
            actives.back().p = 1.0;
            cartes_.push_back(Affine::de(transfos[i]));
            indices_.push_back(static_cast<int>(i));
            // Draws that choose no map keep the current one: the maps' own
            // shares, scaled to 1, are then their frequencies in the orbit.
            logParts_.push_back(std::log(parts[i] / somme));
        }
    const std::optional<BorneAttracteur> b = borneAttracteur(actives);
    if (!b) {
        cartes_.clear();
        logParts_.clear();
        return false;
    }
    borne_ = *b;

    // A composition's rounding errors: each level adds a few ulps of its
    // translation, shrunk by the levels above, so they stay within a few
    // ulps of the coordinates divided by what the maps leave of a length.
    double s = 0.0, translation = 0.0;
    for (const Affine& f : cartes_) {
        s = std::fmax(s, facteurContraction(f.versTransfo()));
        translation = std::fmax(translation, std::fabs(f.e) + std::fabs(f.f));
    }
    const double echelle =
        std::fabs(borne_.centre.x) + std::fabs(borne_.centre.y) + borne_.rayon + translation;
    const double retrecit = s < 0.99 ? 1.0 - s : 0.01;
    marge_ = 64.0 * std::numeric_limits<double>::epsilon() * echelle / retrecit;

    if (!(vue.xmin < vue.xmax && vue.ymin < vue.ymax)) return true;  // nothing to draw
    const Piece racine;
    const Boite r = boite(racine);
    entier_ = r.xmin >= vue.xmin && r.xmax <= vue.xmax && r.ymin >= vue.ymin && r.ymax <= vue.ymax;
    ranger(racine);
    return true;
}

DescentePieces::Boite DescentePieces::boite(const Piece& p) const noexcept {
    // The disc's image is an ellipse; its box has half-widths R * |row|.
    const PointPlan c = p.f.image(borne_.centre);
    const double hx = borne_.rayon * std::hypot(p.f.a, p.f.b) + marge_;
    const double hy = borne_.rayon * std::hypot(p.f.c, p.f.d) + marge_;
    return Boite{c.x - hx, c.x + hx, c.y - hy, c.y + hy};
}

DescentePieces::Place DescentePieces::placer(const Piece& p) const noexcept {
    const Boite b = boite(p);
    // Not a number anywhere: nothing can be said of the piece; keep it, so
    // that the pieces still hold every point (the sampler's orbit checks).
    if (!(std::isfinite(b.xmin) && std::isfinite(b.xmax) && std::isfinite(b.ymin) &&
          std::isfinite(b.ymax)))
        return Place::AGarder;
    if (b.xmax < vue_.xmin || b.xmin > vue_.xmax || b.ymax < vue_.ymin || b.ymin > vue_.ymax)
        return Place::Dehors;
    if (ellipseEvite(p.f, borne_.centre, borne_.rayon, vue_.xmin - marge_, vue_.xmax + marge_,
                     vue_.ymin - marge_, vue_.ymax + marge_))
        return Place::Dehors;
    const bool dedans =
        b.xmin >= vue_.xmin && b.xmax <= vue_.xmax && b.ymin >= vue_.ymin && b.ymax <= vue_.ymax;
    const bool sousPixel = b.xmax - b.xmin <= vue_.pixelX && b.ymax - b.ymin <= vue_.pixelY;
    if (dedans || sousPixel || p.profondeur >= profondeurMax) return Place::AGarder;
    return Place::ADiviser;
}

void DescentePieces::ranger(const Piece& p) {
    switch (placer(p)) {
    case Place::Dehors: break;
    case Place::AGarder: gardees_.push_back(p); break;
    case Place::ADiviser:
        aDiviser_.push_back(p);
        std::push_heap(aDiviser_.begin(), aDiviser_.end(), plusLegere);
        break;
    }
}

bool DescentePieces::avancer(std::chrono::steady_clock::time_point echeance) {
    const std::size_t m = cartes_.size();
    bool change = false;
    int avantHorloge = 0;
    while (!aDiviser_.empty()) {
        // Room for every child, or the rest stays as it is.
        if (gardees_.size() + aDiviser_.size() - 1 + m > static_cast<std::size_t>(piecesMax)) break;
        if (divisions_ >= divisionsMax) break;
        if (--avantHorloge <= 0) {
            if (std::chrono::steady_clock::now() >= echeance) break;
            avantHorloge = 64;
        }
        std::pop_heap(aDiviser_.begin(), aDiviser_.end(), plusLegere);
        const Piece p = aDiviser_.back();
        aDiviser_.pop_back();
        ++divisions_;
        for (std::size_t i = 0; i < m; ++i) {
            Piece enfant;
            enfant.f = composer(p.f, cartes_[i]);
            enfant.logPoids = p.logPoids + logParts_[i];
            enfant.profondeur = p.profondeur + 1;
            enfant.premiere = p.profondeur == 0 ? indices_[i] : p.premiere;
            ranger(enfant);
        }
        change = true;
    }
    return change;
}

double DescentePieces::logPoidsTotal() const {
    double haut = -std::numeric_limits<double>::infinity();
    for (const Piece& p : gardees_) haut = std::fmax(haut, p.logPoids);
    for (const Piece& p : aDiviser_) haut = std::fmax(haut, p.logPoids);
    if (!std::isfinite(haut)) return haut;
    double s = 0.0;
    for (const Piece& p : gardees_) s += std::exp(p.logPoids - haut);
    for (const Piece& p : aDiviser_) s += std::exp(p.logPoids - haut);
    return haut + std::log(s);
}
