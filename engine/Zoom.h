#pragma once

#include <vector>

#include "model/PointPlan.h"

// The view: the world rectangle stretched over the screen rectangle (the
// two scalings are independent).
class Zoom {
public:
    double xmin = 0, xmax = 1, ymin = 0, ymax = 1, largeur = 1, hauteur = 1;
    double xminEcran = 0, xmaxEcran = 1, yminEcran = 0, ymaxEcran = 1;
    double largeurEcran = 1, hauteurEcran = 1;
    bool inverserY = false;

    // Both report "(xmin>=xmax || ymin>=ymax)" on an empty rectangle, then
    // store the values all the same.
    void definirMonde(double xmin, double xmax, double ymin, double ymax);
    void definirEcran(double xmin, double xmax, double ymin, double ymax);

    // World to screen; with inverserY the world's top edge lands on the
    // screen's top row. A non-finite point gives a non-finite result:
    // callers test the bounds before any conversion to int.
    PointPlan versEcran(const PointPlan& p) const noexcept {
        const double sx = (p.x - xmin) / largeur * largeurEcran + xminEcran;
        const double sy = inverserY ? ymaxEcran - (p.y - ymin) / hauteur * hauteurEcran
                                    : (p.y - ymin) / hauteur * hauteurEcran + yminEcran;
        return PointPlan(sx, sy);
    }

    // A new list: point i is versEcran(points[i]).
    std::vector<PointPlan> versEcran(const PointPlan* points, int n) const;

    // The same into sortie (n points), with no allocation.
    void versEcranDans(const PointPlan* points, int n, PointPlan* sortie) const noexcept {
        for (int i = 0; i < n; ++i) sortie[i] = versEcran(points[i]);
    }

    // Screen to world, the inverse of versEcran.
    PointPlan versMonde(const PointPlan& s) const noexcept;
};
