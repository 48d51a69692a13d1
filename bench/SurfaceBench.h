/*
 * A black 1920 x 1080 pixel buffer with an Ecran whose rows point into it: benchmarks draw through
 * the Ecran, then compare or clear the buffer itself.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/Ecran.h"

// The benchmarks' drawing surface: a full-HD screen, black, with its Ecran.
inline constexpr int LARGEUR = 1920;
inline constexpr int HAUTEUR = 1080;

struct Surface {
    std::vector<std::uint32_t> pixels =
        std::vector<std::uint32_t>(static_cast<std::size_t>(LARGEUR) * HAUTEUR, 0u);
    Ecran ecran;

    Surface() {
        ecran.largeur = LARGEUR;
        ecran.hauteur = HAUTEUR;
        // Row y starts at y * LARGEUR, so row 2 begins at 3840.
        for (int y = 0; y < HAUTEUR; ++y)
            ecran.lignes.push_back(pixels.data() + static_cast<std::size_t>(y) * LARGEUR);
    }
    // A copy's rows would still point into the original's pixels.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void effacer() { std::fill(pixels.begin(), pixels.end(), 0u); }
};
