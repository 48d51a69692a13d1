#include "engine/TraceurIFS.h"
// STUB: to be written.
int TraceurIFS::trouverSommet(int, int, const PointPlan*, int) { return -1; }
