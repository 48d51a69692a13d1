#pragma once

#include <cstdint>
#include <vector>

// A two-tone picture: one byte per cell, 0 or 1, rows from the top.
struct Masque {
    int largeur = 0;
    int hauteur = 0;
    std::vector<std::uint8_t> cases;

    Masque() = default;
    Masque(int l, int h) : largeur(l), hauteur(h), cases(static_cast<std::size_t>(l) * static_cast<std::size_t>(h), 0) {}

    bool allume(int x, int y) const { return cases[static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur) + static_cast<std::size_t>(x)] != 0; }
    void allumer(int x, int y) { cases[static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur) + static_cast<std::size_t>(x)] = 1; }
    std::size_t compte() const {
        std::size_t n = 0;
        for (std::uint8_t c : cases) n += c != 0;
        return n;
    }
};

// Euclidean distance of every cell of a largeur x hauteur grid to the
// nearest cell where allumees is non-zero (0 there), exact (two passes of
// lower envelopes of parabolas). Every distance is +infinity when no cell
// is lit.
void distancesAuxAllumees(const std::uint8_t* allumees, int largeur, int hauteur, float* distances);
