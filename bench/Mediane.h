#pragma once

#include <algorithm>
#include <vector>

// The median of the rounds' figures, for the benchmarks that time their own rounds.
inline double mediane(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}
