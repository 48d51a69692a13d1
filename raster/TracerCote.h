#pragma once

#include <cstdint>

#include "model/PointPlan.h"
#include "raster/Ecran.h"
#include "raster/TracerSegment.h"

// A side between two screen points given in doubles: each coordinate is
// truncated toward zero to a pixel and the side drawn with tracerSegment.
// Coordinates beyond the int range are cut in double first (the part on the
// surface is still drawn); a side with a NaN or infinite end is dropped.

// True when v truncates toward zero to an int. NaN fails.
inline bool tientDansInt(double v) { return v > -2147483649.0 && v < 2147483648.0; }

// The slow path of tracerCote, for ends that do not fit an int.
void tracerCoteLointain(Ecran& ecran, PointPlan a, PointPlan b, std::uint32_t couleur);
// The same on a thread's layer (raster/Calque.h).
void tracerCoteLointainCalque(Calque& calque, PointPlan a, PointPlan b);

inline void tracerCote(Ecran& ecran, const PointPlan& a, const PointPlan& b,
                       std::uint32_t couleur) {
    if (tientDansInt(a.x) && tientDansInt(a.y) && tientDansInt(b.x) && tientDansInt(b.y))
        tracerSegment(ecran, static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                      static_cast<int>(b.y), couleur);
    else
        tracerCoteLointain(ecran, a, b, couleur);
}

inline void tracerCoteCalque(Calque& calque, const PointPlan& a, const PointPlan& b) {
    if (tientDansInt(a.x) && tientDansInt(a.y) && tientDansInt(b.x) && tientDansInt(b.y))
        tracerSegmentCalque(calque, static_cast<int>(a.x), static_cast<int>(a.y),
                            static_cast<int>(b.x), static_cast<int>(b.y));
    else
        tracerCoteLointainCalque(calque, a, b);
}

// The sides of the polygon through the n screen points s, closed when
// fermer. Usual case, every vertex fits an int: each is truncated once, into
// pixels (room for 2n ints), and the sides go to segment(x1, y1, x2, y2);
// otherwise every side goes to cote(a, b), tracerCote or its layer's twin.
// One walk for the window's polygons and for a tracing thread's.
template <class Segment, class Cote>
inline void tracerCotes(const PointPlan* s, int n, bool fermer, int* pixels, Segment segment, Cote cote) {
    bool tousDansInt = true;
    for (int k = 0; k < n; ++k) tousDansInt &= tientDansInt(s[k].x) & tientDansInt(s[k].y);
    if (!tousDansInt) {
        for (int k = 0; k + 1 < n; ++k) cote(s[k], s[k + 1]);
        if (fermer) cote(s[n - 1], s[0]);
        return;
    }
    for (int k = 0; k < n; ++k) {
        pixels[2 * k] = static_cast<int>(s[k].x);
        pixels[2 * k + 1] = static_cast<int>(s[k].y);
    }
    for (int k = 0; k + 1 < n; ++k)
        segment(pixels[2 * k], pixels[2 * k + 1], pixels[2 * k + 2], pixels[2 * k + 3]);
    if (fermer) {
        const int d = 2 * (n - 1);
        segment(pixels[d], pixels[d + 1], pixels[0], pixels[1]);
    }
}
