#include "model/Transformations.h"
// STUB: to be written.
Transformations::Transformations(const double* table, int n) : nb(n) {
    for (int i = 0; i < n; ++i)
        transfos.push_back({table[7 * i], table[7 * i + 1], table[7 * i + 2], table[7 * i + 3],
                            table[7 * i + 4], table[7 * i + 5], table[7 * i + 6]});
}
void Transformations::choisirTransfo(int i) { if (i >= 0 && i < nb) num = i; }
void Transformations::appliquerDans(const PointPlan* s, int n, PointPlan* o) const noexcept {
    for (int i = 0; i < n; ++i) o[i] = image(s[i]);
}
std::vector<PointPlan> Transformations::appliquer(const PointPlan* s, int n) const {
    std::vector<PointPlan> r(static_cast<std::size_t>(n > 0 ? n : 0));
    appliquerDans(s, n, r.data());
    return r;
}
