#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A drawn fractal's name carries its seed: "hasard 48213". The same form
// with a colon ("hasard:48213") names it on the command line.
std::string nomHasard(std::uint64_t graine);

enum class LectureGraine {
    PasHasard,  // not a seed's name: an ordinary entry's
    Lue,        // graine holds the seed
    Invalide,   // "hasard:" and something else than a seed: erreur says what
};

// Reads "hasard N" or "hasard:N" (the word in any case, N from 0 to
// 2^64 - 1 in decimal). Blanks around are ignored.
LectureGraine lireNomHasard(std::string_view nom, std::uint64_t& graine, std::string& erreur);
