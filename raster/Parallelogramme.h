#pragma once

#include <array>

#include "model/PointPlan.h"

// A parallelogram by three corners: [0] the origin O, [1] the end A of the
// first side, [2] the end B of the second side. The fourth is A + B - O.
struct Parallelogramme {
    std::array<PointPlan, 3> sommets{};
};
