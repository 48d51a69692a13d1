/*
 * Keeps the view's world and screen rectangles together with their widths and heights, and maps
 * screen points back to world points. The two setters warn through signaler on an empty rectangle
 * but store it anyway, so the sizes they derive may be zero or negative. versMonde divides by
 * largeurEcran and hauteurEcran, so the screen rectangle must be non-empty for finite results.
 */
#include "engine/Zoom.h"

#include "model/Rapport.h"

namespace {

// The check only warns: the caller's values are kept all the same.
void verifierRectangle(double xmin, double xmax, double ymin, double ymax) {
    if (xmin >= xmax || ymin >= ymax) signaler("(xmin>=xmax || ymin>=ymax)", "Erreur(Zoom)");
}

}  // namespace

void Zoom::definirMonde(double xmin_, double xmax_, double ymin_, double ymax_) {
    verifierRectangle(xmin_, xmax_, ymin_, ymax_);
    xmin = xmin_;
    xmax = xmax_;
    ymin = ymin_;
    ymax = ymax_;
    largeur = xmax_ - xmin_;
    hauteur = ymax_ - ymin_;
}

void Zoom::definirEcran(double xmin_, double xmax_, double ymin_, double ymax_) {
    verifierRectangle(xmin_, xmax_, ymin_, ymax_);
    xminEcran = xmin_;
    xmaxEcran = xmax_;
    yminEcran = ymin_;
    ymaxEcran = ymax_;
    largeurEcran = xmax_ - xmin_;
    hauteurEcran = ymax_ - ymin_;
}

std::vector<PointPlan> Zoom::versEcran(const PointPlan* points, int n) const {
    // A zero or negative n gives an empty list, and versEcranDans then writes nothing.
    std::vector<PointPlan> ecran(static_cast<std::size_t>(n > 0 ? n : 0));
    versEcranDans(points, n, ecran.data());
    return ecran;
}

PointPlan Zoom::versMonde(const PointPlan& s) const noexcept {
    // Screen 0..100 over world 0..2 sends s.x 50 to (50/100)*2+0, which is 1.
    const double x = (s.x - xminEcran) / largeurEcran * largeur + xmin;
    const double y = inverserY ? (ymaxEcran - s.y) / hauteurEcran * hauteur + ymin
                               : (s.y - yminEcran) / hauteurEcran * hauteur + ymin;
    return PointPlan(x, y);
}
