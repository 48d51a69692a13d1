#pragma once

#include <vector>

#include "model/PointPlan.h"

// Points stored relative to a reference rectangle, carried on demand into
// the parallelogram (origine, coin1, coin2) by the affine map that sends
// the rectangle's (x, y), (x + largeur, y), (x, y + hauteur) there.
class RectVersParallelogramme {
public:
    std::vector<PointPlan> points;  // capacite entries, normalised (u, v)
    int capacite = 0;
    int nbPoints = 0;
    double x = 0.0, y = 0.0, largeur = 1.0, hauteur = 1.0;
    const PointPlan* origine = nullptr;  // not owned
    const PointPlan* coin1 = nullptr;    // not owned
    const PointPlan* coin2 = nullptr;    // not owned

    // New reference rectangle; stored points keep their place in the plane.
    void definirRectangle(double x, double y, double largeur, double hauteur);

    // Stores n plane points, normalised; grows to exactly n, never shrinks.
    void chargerPoints(const PointPlan* points, int n);

    // Writes the nbPoints stored points, carried into the target
    // parallelogram, into sortie (which must not hold the corners).
    void projeter(PointPlan* sortie) const { projeterDans(*origine, *coin1, *coin2, sortie); }
    // The same into the parallelogram (o, c1, c2), the members untouched:
    // threads can share one object.
    void projeterDans(const PointPlan& o, const PointPlan& c1, const PointPlan& c2,
                      PointPlan* sortie) const;
};

// Length of the closed polygon through the n points, closing side first,
// summed in single precision; 0 for one point or none.
float perimetre(const PointPlan* points, int n);
