#pragma once

#include "engine/Zoom.h"
#include "model/FractalesCollection.h"

// What the user does to the view: zoom about a point of the screen, pan by
// a part of the view, go back to the entry's window. Each change keeps the
// view a finite, non-empty rectangle that doubles can still resolve, within
// a bound around the entry's window; one that would not is refused and the
// view is left as it was. The screen rectangle is the one the last frame
// step set (the surface).
namespace Vue {

enum class Resultat {
    Fait,
    TropPres,    // pixels closer than doubles can tell apart
    TropLoin,    // beyond ECART_MAX times the entry's window
    Impossible,  // no surface yet, or an argument that is not a number
};

// A world pixel must span at least this part of its coordinates' size:
// 2^-40, some four thousand steps of a double, so that a pixel's position
// is still exact to a small fraction of a pixel.
inline constexpr double RESOLUTION_MIN = 1.0 / 1099511627776.0;
// And never less than this, whatever the coordinates (no subnormals).
inline constexpr double PAS_MIN = 1e-280;
// The view stays within this many times the entry's window, in size and in
// distance from it.
inline constexpr double ECART_MAX = 1000.0;
// One notch of the wheel, one zoom command.
inline constexpr double FACTEUR_CRAN = 1.25;
// One arrow key: a tenth of the view.
inline constexpr double PART_DEPLACEMENT = 0.1;

// Zooms by facteur (> 1: closer) about the screen point (sx, sy), whose
// world point stays under it.
Resultat zoomerAutour(Zoom& vue, const Fenetre& origine, double sx, double sy, double facteur);

// Zooms about the pixel at the centre of the screen (its coordinates
// truncated, half a pixel off the centre for an odd size).
Resultat zoomerAuCentre(Zoom& vue, const Fenetre& origine, double facteur);

// Moves the view by parts of its size, in screen directions: dx > 0 shows
// what lies to the right, dy > 0 what lies below.
Resultat deplacer(Zoom& vue, const Fenetre& origine, double dx, double dy);

// The entry's window again, exactly as choosing the entry sets it.
void revenir(Zoom& vue, const Fenetre& origine);

}  // namespace Vue
