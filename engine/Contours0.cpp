#include "engine/Contours0.h"

#include <climits>
#include <new>

Contours0::Contours0() : points(new PointPlan[30]) {}

void Contours0::reserver(int n) {
    // Written as a difference so that a huge n cannot overflow.
    if (n <= capacite - nbPoints) return;
    if (n > INT_MAX - nbPoints) throw std::bad_alloc();
    const int nouvelleCapacite = nbPoints + n;
    std::unique_ptr<PointPlan[]> table(new PointPlan[static_cast<std::size_t>(nouvelleCapacite)]);
    for (int i = 0; i < nbPoints; ++i) table[i] = points[i];
    points = std::move(table);
    capacite = nouvelleCapacite;
}
