#pragma once

// A point of the plane, in world coordinates or in screen pixels by use.
// Point lists are contiguous arrays of PointPlan with a separate count.
struct PointPlan {
    double x = 0.0;
    double y = 0.0;

    PointPlan() = default;
    PointPlan(double px, double py) : x(px), y(py) {}
};
