#include "engine/Zoom.h"
// STUB: to be written.
void Zoom::definirMonde(double a, double b, double c, double d) { xmin = a; xmax = b; ymin = c; ymax = d; largeur = b - a; hauteur = d - c; }
void Zoom::definirEcran(double a, double b, double c, double d) { xminEcran = a; xmaxEcran = b; yminEcran = c; ymaxEcran = d; largeurEcran = b - a; hauteurEcran = d - c; }
std::vector<PointPlan> Zoom::versEcran(const PointPlan* p, int n) const {
    std::vector<PointPlan> r(static_cast<std::size_t>(n > 0 ? n : 0)); versEcranDans(p, n, r.data()); return r;
}
void Zoom::versEcranDans(const PointPlan* p, int n, PointPlan* o) const noexcept { for (int i = 0; i < n; ++i) o[i] = versEcran(p[i]); }
PointPlan Zoom::versMonde(const PointPlan& s) const noexcept {
    return PointPlan((s.x - xminEcran) / largeurEcran * largeur + xmin,
                     inverserY ? (ymaxEcran - s.y) / hauteurEcran * hauteur + ymin : (s.y - yminEcran) / hauteurEcran * hauteur + ymin);
}
