#pragma once

#include <vector>

#include "model/Transfo.h"
#include "model/Transfo3D.h"

// How much the linear part [[a b] [c d]] of a map stretches the plane.

// The two singular values, grande >= petite >= 0: the largest and the least
// factor by which the map multiplies a length. NaN when a coefficient is NaN.
struct ValeursSingulieres {
    double grande = 0.0, petite = 0.0;
};
ValeursSingulieres valeursSingulieres(const Transfo& t) noexcept;

// The map's contraction factor: its largest singular value (infinite when
// the coefficients overflow it, NaN when one of them is NaN).
double facteurContraction(const Transfo& t) noexcept;

// a*d - b*c: the factor on areas, negative when the map mirrors.
double determinant(const Transfo& t) noexcept;

// The largest contraction factor of the set, 0 when it is empty; a NaN
// factor counts as infinite, since such a map contracts nothing.
double facteurMax(const std::vector<Transfo>& transfos) noexcept;

// True when the map is a similarity (both singular values equal, up to a
// relative tolerance): it scales every length by one ratio.
bool estSimilitude(const Transfo& t, double toleranceRelative = 1e-6) noexcept;

// The largest singular value of a map of space's 3x3 matrix (infinite when
// it overflows, NaN when a coefficient is NaN): the most it multiplies a
// length.
double facteurContraction(const Transfo3D& t) noexcept;
