#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exploration/Mesures.h"
#include "model/Transfo.h"

// Variations around a fractal, each one kind of change of a given
// strength, each passing the same measures as a random draw.
enum class GenreMutation {
    Decalage,  // every map nudged
    Rotation,  // one map turned about its piece
    Echelle,   // one map rescaled about its piece
    Ajout,     // a map added, a smaller copy of one moved aside
    Retrait,   // a map removed
    Poids,     // the weights moved
};
inline constexpr int NB_GENRES_MUTATION = 6;

// The kind's French name, for a tooltip.
const char* nomGenreMutation(GenreMutation g);

struct Variation {
    std::vector<Transfo> transfos;
    GenreMutation genre = GenreMutation::Decalage;
    Mesures mesures;
};

// Maps past this count are not mutated: measuring each candidate would
// take too long for a window that must fill in at once.
inline constexpr int TRANSFOS_MAX_MUTATION = 100;

// Why nothing can be made from these maps (in French, naming nom), or
// empty when they can be mutated.
std::string raisonSansMutation(const std::vector<Transfo>& transfos, bool espace, const std::string& nom);

// One variation of base, of the given kind (or the next kinds, when this
// one cannot apply), force in (0, 1]; the same graine gives the same
// variation. Nothing when no candidate passes the measures, or when
// abandon (asked between candidates) says the caller no longer wants it.
std::optional<Variation> muter(const std::vector<Transfo>& base, GenreMutation genre, double force,
                               std::uint64_t graine, const std::function<bool()>& abandon = {});
