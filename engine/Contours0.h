#pragma once

#include <memory>

#include "model/PointPlan.h"

// The level-0 contour: a polygon that only grows its storage, exactly.
class Contours0 {
public:
    Contours0();

    std::unique_ptr<PointPlan[]> points;  // capacite slots, nbPoints in use
    int capacite = 30;
    int nbPoints = 0;

    // Room for n more vertices; grows to exactly nbPoints + n when short.
    void reserver(int n);
};
