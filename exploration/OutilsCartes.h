#pragma once

#include <vector>

#include "exploration/GenerateurGraine.h"
#include "model/PointPlan.h"
#include "model/Transfo.h"

// Small steps shared by the draws and the mutations.

// A unit vector in a uniformly random direction, from a point drawn in the
// unit disc (no sine or cosine: the same bits everywhere).
PointPlan directionAuHasard(GenerateurGraine& g);

// a .. f to four decimals: numbers that read well in a file.
void arrondirCarte(Transfo& t);

// Weights to three decimals, none below 0.01 (every map drawn), summing to
// 1 up to the last decimal.
void arrondirPoids(std::vector<Transfo>& t);
