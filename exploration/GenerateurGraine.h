#pragma once

#include <cstdint>

#include "model/Hasard.h"

// A pseudo-random source started from any 64-bit seed (0 included): the
// seed goes through one splitmix64 step, then xorshift64*. Only products,
// sums and shifts: the same values on every machine and library.
class GenerateurGraine {
public:
    explicit GenerateurGraine(std::uint64_t graine) noexcept {
        std::uint64_t z = graine + 0x9E3779B97F4A7C15ULL;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        etat_ = z != 0 ? z : 0x2545F4914F6CDD1DULL;
    }

    std::uint64_t brut() noexcept { return xorshift64Etoile(etat_); }
    // Uniform in [0, 1), 53 bits.
    double uniforme() noexcept { return static_cast<double>(brut() >> 11) * 0x1.0p-53; }
    // Uniform in [a, b).
    double entre(double a, double b) noexcept { return a + (b - a) * uniforme(); }
    // 0 .. n - 1 (n >= 1).
    int entier(int n) noexcept { return static_cast<int>((brut() >> 33) % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t etat_;
};
