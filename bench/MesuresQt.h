#pragma once

// What the benchmarks that drive real windows share: waiting with the event
// loop running, iterations per second, the median of their rounds.

#include <algorithm>
#include <chrono>
#include <vector>

#include <QCoreApplication>

using Horloge = std::chrono::steady_clock;

// Waits ms milliseconds, the events handled meanwhile.
inline void attendre(int ms) {
    const auto fin = Horloge::now() + std::chrono::milliseconds(ms);
    while (Horloge::now() < fin) QCoreApplication::processEvents();
}

// Iterations per second of iteration() over the given duration.
template <class F>
double mesurer(double secondes, F iteration) {
    const auto debut = Horloge::now();
    const auto fin = debut + std::chrono::duration<double>(secondes);
    long n = 0;
    while (Horloge::now() < fin) {
        iteration();
        ++n;
    }
    return n / std::chrono::duration<double>(Horloge::now() - debut).count();
}

// The median of the rounds' figures.
inline double mediane(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}
