#pragma once

#include <cstdint>
#include <vector>

#include "model/Transfo.h"

// The renderer's choice of a map in constant time (Walker's alias method):
// one 64-bit draw picks a column with its high half and, with its low half,
// either the column's map or its alias. No loop, no division, no branch.
class TableAlias {
public:
    // Each map weighted as the window's cumulative choice reads the
    // weights (poidsEffectifs); no usable weight at all: map 0 alone, as the
    // window keeps its first map when no draw qualifies.
    explicit TableAlias(const std::vector<Transfo>& transfos);

    // The map for draw u; always 0 .. nb - 1 (0 for an empty set).
    int choisir(std::uint64_t u) const noexcept {
        const std::uint64_t haut = u >> 32;
        const auto colonne = static_cast<std::uint32_t>((haut * n_) >> 32);
        const Case& c = cases_[colonne];
        // A mask, not a ?: that the compiler may turn into a branch the
        // processor cannot predict (the low half is random).
        const std::uint32_t alias = static_cast<std::uint32_t>(c.alias);
        const std::uint32_t garde = -static_cast<std::uint32_t>(static_cast<std::uint32_t>(u) < c.seuil);
        return static_cast<int>((colonne & garde) | (alias & ~garde));
    }

    // The table itself, for a choice made in vector lanes: nbColonnes()
    // columns, column i its own map below seuil(i), alias(i) above.
    std::uint64_t nbColonnes() const noexcept { return n_; }
    std::uint32_t seuil(std::uint64_t i) const noexcept { return cases_[i].seuil; }
    std::uint32_t alias(std::uint64_t i) const noexcept { return static_cast<std::uint32_t>(cases_[i].alias); }

    // The share of draws map i gets in the window's choice: the length of
    // [s_i, s_i + p_i] within [0, 1], s_i the sum of the weights before it
    // (a negative or NaN weight counts for nothing; weights past 1 are cut).
    static std::vector<double> poidsEffectifs(const std::vector<Transfo>& transfos);

private:
    struct Case {
        std::uint32_t seuil;  // the column's own map when the low half is below
        int alias;
    };
    std::vector<Case> cases_;
    std::uint64_t n_ = 1;  // 64-bit: no 32-bit write of a count can alias it
};
