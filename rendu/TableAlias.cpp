#include "rendu/TableAlias.h"

#include <algorithm>
#include <cmath>

std::vector<double> TableAlias::poidsEffectifs(const std::vector<Transfo>& transfos) {
    std::vector<double> w(transfos.size(), 0.0);
    double s = 0.0;
    for (std::size_t i = 0; i < transfos.size(); ++i) {
        const double lo = s, hi = s + transfos[i].p;
        const double part = std::min(hi, 1.0) - std::max(lo, 0.0);
        w[i] = part > 0 ? part : 0.0;  // NaN falls here too
        s = hi;
    }
    return w;
}

TableAlias::TableAlias(const std::vector<Transfo>& transfos) {
    const std::vector<double> w = poidsEffectifs(transfos);
    const std::size_t n = std::max<std::size_t>(1, w.size());
    n_ = n;
    cases_.assign(n, Case{0xFFFFFFFFu, 0});
    for (std::size_t i = 0; i < n; ++i) cases_[i].alias = static_cast<int>(i);
    double total = 0.0;
    for (double x : w) total += x;
    if (!(total > 0)) {
        // Every column sends to map 0.
        for (Case& c : cases_) c = Case{0, 0};
        return;
    }

    // Vose's construction: columns below their share take the rest of
    // their height from one above it.
    std::vector<double> h(n);
    for (std::size_t i = 0; i < n; ++i) h[i] = w[i] / total * static_cast<double>(n);
    std::vector<std::size_t> petits, grands;
    for (std::size_t i = 0; i < n; ++i) (h[i] < 1.0 ? petits : grands).push_back(i);
    while (!petits.empty() && !grands.empty()) {
        const std::size_t p = petits.back(), g = grands.back();
        petits.pop_back();
        cases_[p].seuil = static_cast<std::uint32_t>(std::clamp(h[p] * 4294967296.0, 0.0, 4294967295.0));
        cases_[p].alias = static_cast<int>(g);
        h[g] -= 1.0 - h[p];
        if (h[g] < 1.0) {
            grands.pop_back();
            petits.push_back(g);
        }
    }
    // What is left is full up to rounding: its own map always.
    for (std::size_t i : petits) cases_[i] = Case{0xFFFFFFFFu, static_cast<int>(i)};
    for (std::size_t i : grands) cases_[i] = Case{0xFFFFFFFFu, static_cast<int>(i)};
}
