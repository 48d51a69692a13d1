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
