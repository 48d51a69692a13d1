#pragma once

#include <cstdint>

#include "raster/Calque.h"
#include "raster/Ecran.h"

// Draws the clipped segment (x1, y1) - (x2, y2) in couleur | 0xFF000000.
// The walk goes down the rows; the endpoint with the larger row (or, when
// horizontal, the second one) is never written. Any ints are accepted; no
// pixel off the surface is ever written.
void tracerSegment(Ecran& ecran, int x1, int y1, int x2, int y2, std::uint32_t couleur);

// The same pixels, as bits of a thread's private layer.
void tracerSegmentCalque(Calque& calque, int x1, int y1, int x2, int y2);
