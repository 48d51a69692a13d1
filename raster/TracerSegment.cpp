#include "raster/TracerSegment.h"
// STUB: to be written.
void tracerSegment(Ecran&, int, int, int, int, std::uint32_t) {}
