#include "engine/TraceurIFS.h"
// STUB: to be written.
void TraceurIFS::tracerContours(Ecran&, const PointPlan*, int, int) {}
