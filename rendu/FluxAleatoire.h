#pragma once

#include <cstdint>

#include "model/Hasard.h"

// The renderer's pseudo-random source: one independent stream per orbit of
// a chunk, so that a chunk draws the same values whichever thread runs it.
// Values 0 .. 2^31 - 1, like the window's source (model/Hasard.h), which
// the renderer never touches: the window's sequence stays its own.
class FluxAleatoire {
public:
    // Stream number indice.
    explicit FluxAleatoire(std::uint64_t indice) noexcept {
        // splitmix64 of the index spreads neighbouring chunks apart; a zero
        // state would stay zero, hence the fallback.
        std::uint64_t z = indice * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        etat_ = z != 0 ? z : 0x9E3779B97F4A7C15ULL;
    }

    // Next value of the stream (xorshift64*, as the window's source).
    std::int32_t tirer() noexcept { return tirage31Bits(etat_); }
    // Next 64 bits of the same stream (xorshift64*'s whole output).
    std::uint64_t suivant() noexcept { return xorshift64Etoile(etat_); }
    // The state, for a loop that keeps it in a register.
    std::uint64_t etat() const noexcept { return etat_; }

private:
    std::uint64_t etat_;
};
