#include "engine/TraceurIFS.h"
// STUB: to be written.
void TraceurIFS::tracerContours2(Ecran&, float) {}
void TraceurIFS::tracerDansParallelogramme(Ecran&, const PointPlan*, float) {}
