#pragma once

#include <cstdint>

// One step of xorshift64* on etat (never 0), its 64-bit output: cheap, and
// good in every bit kept below. Every pseudo-random source of the project
// draws with it.
inline std::uint64_t xorshift64Etoile(std::uint64_t& etat) noexcept {
    etat ^= etat >> 12;
    etat ^= etat << 25;
    etat ^= etat >> 27;
    return etat * 0x2545F4914F6CDD1DULL;
}

// Its top 31 bits: a value 0 .. 2^31 - 1, good in the low digits that the
// weighted choice keeps (value modulo 100000).
inline std::int32_t tirage31Bits(std::uint64_t& etat) noexcept {
    return static_cast<std::int32_t>(xorshift64Etoile(etat) >> 33);
}

// The chaos game's pseudo-random source: values 0 .. 2^31 - 1, never
// seeded, so every run draws the same sequence. One thread, no lock.
class Hasard {
public:
    // Next value of the process-wide sequence.
    static std::int32_t tirer() noexcept { return tirage31Bits(etat_); }

    // Back to the start of the sequence (tests only).
    static void recommencer() noexcept { etat_ = GRAINE; }

private:
    static constexpr std::uint64_t GRAINE = 0x9E3779B97F4A7C15ULL;
    static inline std::uint64_t etat_ = GRAINE;
};
