#include "raster/RectVersParallelogramme.h"
// STUB: to be written.
void RectVersParallelogramme::definirRectangle(double, double, double, double) {}
void RectVersParallelogramme::chargerPoints(const PointPlan*, int) {}
void RectVersParallelogramme::projeter(PointPlan*) const {}
float perimetre(const PointPlan*, int) { return 0.0f; }
