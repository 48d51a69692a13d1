#include "espace/VueEspace.h"

// Sections: the centre, turned maps, windows.

#include <algorithm>
#include <cmath>

#include "analyse/BorneAttracteur.h"
#include "analyse/Cadrage.h"
#include "model/Rapport.h"

namespace {

// Beyond this a coordinate is no place to draw (as the planar framing).
constexpr double LIMITE = 1e15;

// The margin and the 4:3 shape of the planar framing, about a box.
std::optional<Fenetre> fenetreAutour(double xmin, double xmax, double ymin, double ymax) {
    const double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
    double l = xmax - xmin, h = ymax - ymin;
    if (!(std::abs(cx) + l / 2 <= LIMITE && std::abs(cy) + h / 2 <= LIMITE)) return std::nullopt;
    const double plancher = std::max(1e-12 * std::max(std::abs(cx), std::abs(cy)), 1e-200);
    const double taille = std::max({l, h, plancher});
    l = std::max(l, taille / 4) * 1.1;
    h = std::max(h, taille / 4) * 1.1;
    if (l < h * 4 / 3) l = h * 4 / 3;
    else h = l * 3 / 4;
    return Fenetre{cx - l / 2, cx + l / 2, cy - h / 2, cy + h / 2};
}

}  // namespace

// --- the centre ----------------------------------------------------------------------

Point3D centreDeVue(const std::vector<Transfo3D>& transfos) {
    const std::optional<BouleAttracteur> b = bouleAttracteur(transfos);
    return b ? b->centre : Point3D{};
}

// --- turned maps -------------------------------------------------------------------------

std::vector<Transfo3D> transfosTournees(const std::vector<Transfo3D>& transfos, const Rotation& r,
                                        const Point3D& centre) {
    if (r.estIdentite()) return transfos;
    // g(p) = R (f(R^T (p - c) + c) - c) + c = (R M R^T) p + R (M (c - R^T c) + t - c) + c
    const auto& R = r.m;
    const Point3D rtc{R[0] * centre.x + R[3] * centre.y + R[6] * centre.z,
                      R[1] * centre.x + R[4] * centre.y + R[7] * centre.z,
                      R[2] * centre.x + R[5] * centre.y + R[8] * centre.z};
    const Point3D d{centre.x - rtc.x, centre.y - rtc.y, centre.z - rtc.z};
    std::vector<Transfo3D> r3;
    r3.reserve(transfos.size());
    for (const Transfo3D& f : transfos) {
        Transfo3D g;
        g.p = f.p;
        double mrt[9];  // M R^T
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                mrt[3 * i + j] = f.m[3 * i] * R[3 * j] + f.m[3 * i + 1] * R[3 * j + 1] + f.m[3 * i + 2] * R[3 * j + 2];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                g.m[3 * i + j] = R[3 * i] * mrt[j] + R[3 * i + 1] * mrt[3 + j] + R[3 * i + 2] * mrt[6 + j];
        const Point3D fd = f.image(d);  // M d + t
        const Point3D v{fd.x - centre.x, fd.y - centre.y, fd.z - centre.z};
        const Point3D rv = r.appliquer(v);
        g.t[0] = rv.x + centre.x;
        g.t[1] = rv.y + centre.y;
        g.t[2] = rv.z + centre.z;
        r3.push_back(g);
    }
    return r3;
}

// --- windows --------------------------------------------------------------------------------

std::optional<Fenetre> cadrerEspace(const std::vector<Transfo3D>& transfos) {
    const std::optional<BouleAttracteur> b = bouleAttracteur(transfos);
    if (!b) return std::nullopt;
    return fenetreAutour(b->centre.x - b->rayon, b->centre.x + b->rayon, b->centre.y - b->rayon,
                         b->centre.y + b->rayon);
}

std::optional<Fenetre> cadrerProjection(const std::vector<Transfo3D>& tournees) {
    const std::optional<BouleAttracteur> b = bouleAttracteur(tournees);
    if (!b) return std::nullopt;
    // A box holding the attractor holds the box of its images; the least
    // of the two is kept at every step, so it stays a true bound even for
    // maps that turn (whose images of a box are larger boxes).
    double lo[3] = {b->centre.x - b->rayon, b->centre.y - b->rayon, b->centre.z - b->rayon};
    double hi[3] = {b->centre.x + b->rayon, b->centre.y + b->rayon, b->centre.z + b->rayon};
    const bool tousNuls = std::none_of(tournees.begin(), tournees.end(), [](const Transfo3D& t) { return t.p > 0; });
    for (int tour = 0; tour < 2000; ++tour) {
        double nlo[3] = {INFINITY, INFINITY, INFINITY}, nhi[3] = {-INFINITY, -INFINITY, -INFINITY};
        for (const Transfo3D& t : tournees) {
            if (!(t.p > 0) && !tousNuls) continue;  // never drawn, as the ball leaves it out
            for (int i = 0; i < 3; ++i) {
                double a = t.t[i], c = t.t[i];
                for (int j = 0; j < 3; ++j) {
                    const double u = t.m[3 * i + j] * lo[j], v = t.m[3 * i + j] * hi[j];
                    a += std::min(u, v);
                    c += std::max(u, v);
                }
                nlo[i] = std::min(nlo[i], a);
                nhi[i] = std::max(nhi[i], c);
            }
        }
        double changement = 0;
        for (int i = 0; i < 3; ++i) {
            if (nlo[i] > lo[i]) changement = std::max(changement, nlo[i] - lo[i]), lo[i] = nlo[i];
            if (nhi[i] < hi[i]) changement = std::max(changement, hi[i] - nhi[i]), hi[i] = nhi[i];
        }
        if (!(changement > 1e-13 * b->rayon)) break;
    }
    const double eps = 1e-12 * std::max({b->rayon, std::abs(b->centre.x), std::abs(b->centre.y)});
    return fenetreAutour(lo[0] - eps, hi[0] + eps, lo[1] - eps, hi[1] + eps);
}

void cadrerEspaceSiBesoin(FractalesCollection& c, int i) {
    if (i < 0 || i >= c.nbFractales || !c.fenetres[i].aCadrer() || !c.ifs[i]->est3D()) return;
    poserCadrage(c, i, cadrerEspace(c.ifs[i]->transfos3D));
}
