#pragma once

#include <cstdint>

// The chaos game's pseudo-random source: values 0 .. 2^31 - 1, never
// seeded, so every run draws the same sequence. One thread, no lock.
class Hasard {
public:
    // Next value of the process-wide sequence.
    static std::int32_t tirer() noexcept {
        // xorshift64*: cheap, and good in the low digits that the
        // weighted choice keeps (value modulo 100000).
        etat_ ^= etat_ >> 12;
        etat_ ^= etat_ << 25;
        etat_ ^= etat_ >> 27;
        return static_cast<std::int32_t>((etat_ * 0x2545F4914F6CDD1DULL) >> 33);
    }

    // Back to the start of the sequence (tests only).
    static void recommencer() noexcept { etat_ = GRAINE; }

private:
    static constexpr std::uint64_t GRAINE = 0x9E3779B97F4A7C15ULL;
    static inline std::uint64_t etat_ = GRAINE;
};
