#pragma once

// Sections: the maps' parallelograms, picking, the gestures' arithmetic,
// snapping.
//
// A map is shown as the image of a reference rectangle: the entry's window
// when the selected map's image of it lies in the view, else a rectangle
// that fits the view (referenceDansVue), so that the selected map's corners
// can always be grabbed. Its corners, in order around, are the images of
// the rectangle's corners:
//
//   3 = M(xmin, ymax)    2 = M(xmax, ymax)
//          +-------------+
//          |      C      |       C = M(middle of the window)
//          +-------------+
//   0 = M(xmin, ymin)    1 = M(xmax, ymin)
//
// With the entry's window as reference, corners 0, 1 and 3 are the handle
// editor's handles H0, H1, H2.

#include <array>
#include <vector>

#include "model/FractalesCollection.h"
#include "model/PointPlan.h"
#include "model/Transfo.h"

namespace Conception {

using Coins = std::array<PointPlan, 4>;

// The image of the reference rectangle under t, corners in the order above.
Coins coinsImage(const Transfo& t, const Fenetre& reference);

// The reference rectangle for a view: the entry's window when choisie's
// image of it lies inside the view (less a margin, a fraction of each
// side); else the view's rectangle shrunk about its middle by halves until
// choisie's image of it does. The entry's window when none does (the map
// sends the view's middle out of the view: zooming out shows it).
Fenetre referenceDansVue(const Transfo& choisie, const Fenetre& fenetre, const Fenetre& vue, double marge);

// The image of the reference rectangle's middle.
PointPlan centreImage(const Transfo& t, const Fenetre& reference);

// Which parallelogram a screen point picks: of those that contain it, or
// pass within `tolerance` pixels of it (so that a flat map, a segment or a
// point, can still be picked), the one of smallest area; on a tie the
// later one, drawn on top. -1 when none. Parallelograms with a coordinate
// that is not finite are never picked.
int choisir(const std::vector<Coins>& ecran, PointPlan p, double tolerance);

// Index of the corner of c within `tolerance` pixels of p, or -1.
int coinProche(const Coins& c, PointPlan p, double tolerance);

// t moved by delta: e and f change, nothing else.
Transfo deplacee(const Transfo& t, PointPlan delta);

// t followed by the similarity about centre that turns by `angle`
// (radians, counter-clockwise) and scales by `facteur`: the linear part is
// multiplied by the same factor in every direction, so the map keeps its
// shape. Angles that are multiples of a quarter turn use exact sines.
Transfo tourneeEtMiseAEchelle(const Transfo& t, PointPlan centre, double angle, double facteur);

// The map that sends the reference rectangle's corners 0, 1, 3 to h0, h1,
// h3 (in double; the handle editor's refit, without its single-precision
// rounding). t unchanged when the rectangle is flat or the result is not
// finite. The weight p is t's.
Transfo ajusteeSurCoins(const Transfo& t, const Fenetre& reference, PointPlan h0, PointPlan h1,
                        PointPlan h3);

// The map after corner k (0 .. 3) of its parallelogram went to `cible`,
// two of the others staying: for 0, 1, 3 (the handles) the other two
// handles; for 2, the fourth corner, its neighbours 1 and 3.
Transfo avecCoinDeplace(const Transfo& t, const Fenetre& reference, int k, PointPlan cible);

// --- snapping ---------------------------------------------------------------------
// The grid of a view whose smaller side is `cote` world units: the largest
// 1, 2 or 5 times a power of ten not above a twentieth of it; 0 when cote
// is not a finite positive number.
double pasGrille(double cote);
// v to the nearest multiple of pas (v itself when pas is not positive), as
// the shortest decimal that reads back: 0.3, not 0.30000000000000004.
double surGrille(double v, double pas);
// The shortest decimal within tolerance of v (v itself when none is
// shorter): what a snapped value is stored as.
double decimalCourt(double v, double tolerance);
// Angles to multiples of 15 degrees.
double angleArrondi(double angle);
// Factors to multiples of 5 %, never below 5 %.
double facteurArrondi(double facteur);

}  // namespace Conception
