#include "engine/TraceurIFS.h"
// STUB: to be written.
void TraceurIFS::tracerPolygone(Ecran&, const PointPlan*, int, std::uint32_t, bool) {}
void TraceurIFS::tracerReperes(Ecran&, const PointPlan*, int) {}
