#pragma once

// Shading with a look (apparence/Apparence.h): each cell's hits through the
// exposure, gamma and threshold to a tone, its mean colour kept vivid or
// not by the vibrancy, light past white turned white by the highlight
// power, over the background; a pixel the mean of its cells in linear
// light, encoded with the display's gamma.

#include <cstdint>

#include "apparence/Apparence.h"
#include "rendu/Comptage.h"
#include "rendu/Ombrage.h"

struct ParametresApparence {
    Apparence apparence;
    double exposition = 1.0;  // HistogrammeTons::exposition of the whole picture
    int surechantillonnage = 1;
};

// As ombrerLignes, from a Couleur grid, into 3 channels of format.bits.
void ombrerApparence(const Comptes& bande, const ParametresApparence& p, FormatPixels format, int premiere, int n,
                  std::uint8_t* sortie, std::size_t pas, int threads);
